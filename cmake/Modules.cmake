# One folder is one module and one static library. Modules register their component types in static
# initialisers, so executables link them whole (tw_link_modules).

# -Wnull-dereference is left out: at -O2 GCC 12 reports it inside the standard library's own containers.
function(tw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wimplicit-fallthrough)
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
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# tw_module(<name> [DEPS <targets...>] [PUBLIC_DEPS <targets...>])
# Builds every .cpp of the calling folder into the static library tw_<name>.
function(tw_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(tw_${name} STATIC ${sources} ${headers})
    target_include_directories(tw_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tw_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
    tw_warnings(tw_${name})
    tw_sanitize(tw_${name})
    set_property(GLOBAL APPEND PROPERTY TW_STATIC_MODULES tw_${name})
  else()
    add_library(tw_${name} INTERFACE)
    target_include_directories(tw_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tw_${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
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
# One GoogleTest program per tests/ folder, from every .cpp in it plus the shared harness. DEPS are the
# modules under test (linked whole); ALL links every module.
function(tw_test name)
  cmake_parse_arguments(ARG "ALL" "LABEL" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  tw_warnings(test_${name})
  tw_sanitize(test_${name})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(test_${name} PRIVATE tw_test_support GTest::gtest GTest::gmock Threads::Threads)
  if(ARG_ALL)
    tw_link_modules(test_${name} ALL ${ARG_DEPS})
  else()
    tw_link_modules(test_${name} ${ARG_DEPS})
  endif()
  target_compile_definitions(test_${name} PRIVATE TW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  gtest_discover_tests(test_${name} PROPERTIES LABELS ${ARG_LABEL}
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
