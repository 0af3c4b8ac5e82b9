# `cpack -G DEB` in a build folder makes the Debian package of what `cmake --install` installs
# (docs/packaging.md: building it, and what lintian says of it).
set(CPACK_PACKAGE_NAME trundleworks)
set(CPACK_PACKAGE_VENDOR "The Trundleworks developers")
set(CPACK_PACKAGE_CONTACT "${TW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clockwork ball machine puzzle played with one finger")
# Lines of at most 80 characters, as the control file wants them.
set(CPACK_PACKAGE_DESCRIPTION [[
A ball travels from a coin-operated dispenser through a clockwork machine of
launchers, flippers, magnets, sliders and wave bridges to a goal. The player
never steers it: the whole screen is one button, and tapping, holding and
releasing drive the contraptions, some of them in time with the music.
.
A stopwatch rates each run with gold, silver or bronze, and the best times
are saved. A first launch teaches the three moves in a short tutorial. Played
with a mouse, a touch screen, the Space key or a gamepad.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the data the game loads at run time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
