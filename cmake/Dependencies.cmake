# Every dependency is a Debian package installed by scripts/install-deps.sh.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
# Window, GL, images and text (guarded: other rooms may ask for the same package).
foreach(pkg sdl2:SDL2 epoxy:EPOXY stb:STB freetype2:FREETYPE harfbuzz:HARFBUZZ fribidi:FRIBIDI fontconfig:FONTCONFIG icu-uc:ICU)
  string(REPLACE ":" ";" pair ${pkg})
  list(GET pair 0 module)
  list(GET pair 1 prefix)
  if(NOT TARGET PkgConfig::${prefix})
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endforeach()
