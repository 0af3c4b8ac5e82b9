# Build speed and the hardening a distribution expects, for every target of the project.
include(CheckLinkerFlag)

option(TW_LLD "Link with lld when the compiler can use it (much faster than GNU ld on these programs)" ON)
option(TW_PCH "Precompile the heavy headers (nlohmann/json, GLM, the standard library) once for all targets" ON)

if(TW_LLD)
  check_linker_flag(CXX "-fuse-ld=lld" TW_HAVE_LLD)
  if(TW_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Stack protector and read-only relocations, as Debian builds its packages. Fortified libc calls too in
# the package build: GCC 12 warns falsely (-Warray-bounds) inside std::string with them, which would drown
# the warnings that matter in everyday builds.
option(TW_FORTIFY "Build with _FORTIFY_SOURCE=2 (the package preset does)" OFF)
add_compile_options(-fstack-protector-strong)
if(TW_FORTIFY AND NOT TW_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# One precompiled header for the whole tree: the JSON library alone costs seconds in each of the hundreds
# of sources that reach it through the reflection headers. Targets take it through tw_precompiled().
if(TW_PCH)
  set(pch_source ${PROJECT_BINARY_DIR}/tw_pch.cpp)
  if(NOT EXISTS ${pch_source})
    file(WRITE ${pch_source} "// The owner of the shared precompiled header; compiles to nothing.\n")
  endif()
  add_library(tw_pch OBJECT ${pch_source})
  # The flags of the targets that reuse it (GCC refuses a header precompiled with other -W/-f options).
  tw_warnings(tw_pch)
  tw_sanitize(tw_pch)
  target_precompile_headers(tw_pch PRIVATE
    <algorithm> <filesystem> <functional> <map> <memory> <optional> <string> <string_view>
    <unordered_map> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
endif()

function(tw_precompiled target)
  if(TW_PCH)
    target_precompile_headers(${target} REUSE_FROM tw_pch)
  endif()
endfunction()
