# One folder is one module and one static library. Modules register their component types in static
# initialisers, so executables link them whole (tw_link_modules).

# -Wnull-dereference is left out: at -O2 GCC 12 reports it inside the standard library's own containers.
# Every target of the project passes here, so it also takes the shared precompiled header.
function(tw_warnings target)
  if(NOT target STREQUAL "tw_pch")
    tw_precompiled(${target})
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wimplicit-fallthrough)
  if(TW_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A file-local type inside a batch sits in an included file, which GCC takes for a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(TW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(tw_sanitize target)
  if(TW_FUZZ)
    # Coverage for libFuzzer, and the sanitizers that turn silent faults into findings.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
  elseif(TW_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    # Not position-independent: the sanitizers' metadata would need a quarter of each test program in
    # run-time relocations.
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -no-pie)
  endif()
endfunction()

# tw_module(<name> [DEPS <targets...>] [PUBLIC_DEPS <targets...>])
# Builds every .cpp of the calling folder into one static library, named for its side of the house:
# tw_engine_<name> under src/platform/, tw_game_<name> elsewhere (so tw_engine_ui and tw_game_ui).
function(tw_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/src/platform/")
    set(target tw_engine_${name})
  else()
    set(target tw_game_${name})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
    tw_warnings(${target})
    tw_sanitize(${target})
    set_property(GLOBAL APPEND PROPERTY TW_STATIC_MODULES ${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  endif()
endfunction()

# tw_link_modules(<target> [ALL] <modules...>)
# Links the given modules whole (ALL: every module defined so far, for the game binary and the content
# tests), so that their component types register themselves. Each archive appears once in the whole part;
# the normal links after it bring the modules' own dependencies and find every member already loaded.
function(tw_link_modules target)
  cmake_parse_arguments(ARG "ALL" "" "" ${ARGN})
  set(mods ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_ALL)
    get_property(all GLOBAL PROPERTY TW_STATIC_MODULES)
    list(APPEND mods ${all})
  endif()
  list(REMOVE_DUPLICATES mods)
  set(files "")
  foreach(lib ${mods})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND files "$<TARGET_FILE:${lib}>")
    endif()
  endforeach()
  if(files)
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  endif()
  target_link_libraries(${target} PRIVATE ${mods})
endfunction()

# tw_test(<name> LABEL <label> [ALL] [DEPS <modules...>])
# The tests of one tests/ folder, from every .cpp in it plus the shared harness. DEPS are the modules under
# test (linked whole). A folder's tests are the program test_<name>; with ALL (every module linked) they
# are instead the object library test_<name>, and all such folders of one label share the one program
# test_all_<label> (tw_test_programs), so that the whole game is linked a few times, not once per folder.
# Either way test_<name> takes the folder's own definitions, libraries and dependencies.
function(tw_test name)
  cmake_parse_arguments(ARG "ALL" "LABEL" "DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_ALL)
    add_library(test_${name} OBJECT ${sources})
  else()
    add_executable(test_${name} ${sources})
  endif()
  tw_warnings(test_${name})
  tw_sanitize(test_${name})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(test_${name} PRIVATE tw_test_support GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(test_${name} PRIVATE TW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_ALL)
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY TW_TEST_PROGRAM_LABELS ${ARG_LABEL})
    set_property(GLOBAL APPEND PROPERTY TW_TEST_PROGRAM_${ARG_LABEL} test_${name})
    set_property(GLOBAL APPEND PROPERTY TW_TEST_PROGRAM_${ARG_LABEL}_DEPS ${ARG_DEPS})
    return()
  endif()
  tw_link_modules(test_${name} ${ARG_DEPS})
  gtest_discover_tests(test_${name} PROPERTIES LABELS ${ARG_LABEL}
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# After every tests/ folder: one program per label of the folders that link every module.
function(tw_test_programs)
  get_property(labels GLOBAL PROPERTY TW_TEST_PROGRAM_LABELS)
  if(labels)
    list(REMOVE_DUPLICATES labels)
  endif()
  foreach(label ${labels})
    get_property(parts GLOBAL PROPERTY TW_TEST_PROGRAM_${label})
    get_property(deps GLOBAL PROPERTY TW_TEST_PROGRAM_${label}_DEPS)
    set(program test_all_${label})
    set(source ${PROJECT_BINARY_DIR}/${program}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// The tests of the folders linked in; main() is the harness's.\n")
    endif()
    add_executable(${program} ${source})
    tw_warnings(${program})
    tw_sanitize(${program})
    target_link_libraries(${program} PRIVATE ${parts} tw_test_support GTest::gtest GTest::gmock Threads::Threads)
    tw_link_modules(${program} ALL ${deps})
    gtest_discover_tests(${program} PROPERTIES LABELS ${label}
                         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
