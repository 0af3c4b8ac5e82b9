# What `cmake --install` puts where (GNU layout): the game and the validator in bin/, the content in
# share/trundleworks/ (the game finds it from its own folder, then through XDG_DATA_DIRS), and the files
# a desktop and a package manager look for: the .desktop entry, AppStream metainfo, hicolor icons, man
# pages, the licence.
include(GNUInstallDirs)

set(TW_APP_ID org.trundleworks.Trundleworks)
set(TW_DIST ${PROJECT_SOURCE_DIR}/dist)
set(TW_DIST_BUILD ${PROJECT_BINARY_DIR}/dist)
set(TW_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/trundleworks)
set(TW_PACKAGE_MAINTAINER "The Trundleworks developers <developers@trundleworks.org>"
    CACHE STRING "The maintainer named in the Debian package and its changelog")

# A distribution's games go to games/ (Debian: /usr/games, the package preset); a --prefix install keeps
# bin/, which is on the PATH of ~/.local and /usr/local. The content is found from either.
set(TW_INSTALL_GAMEDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game and its validator go, under the prefix")
install(TARGETS trundleworks trundleworks-validate RUNTIME DESTINATION ${TW_INSTALL_GAMEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trundleworks)

install(FILES ${TW_DIST}/${TW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${TW_DIST}/${TW_APP_ID}.metainfo.xml ${TW_DIST_BUILD}/${TW_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TW_DIST_BUILD}/${TW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the drawing itself, and PNGs of the usual sizes rendered from it at build time.
install(FILES ${TW_DIST}/icons/trundleworks.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(TW_RSVG_CONVERT rsvg-convert)
if(TW_RSVG_CONVERT)
  set(icon_files "")
  foreach(size 16 24 32 48 64 128 256 512)
    set(png ${TW_DIST_BUILD}/icons/${size}x${size}/trundleworks.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DIST_BUILD}/icons/${size}x${size}
                       COMMAND ${TW_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TW_DIST}/icons/trundleworks.svg
                       DEPENDS ${TW_DIST}/icons/trundleworks.svg VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(tw_icons ALL DEPENDS ${icon_files})
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): only the SVG icon will be installed")
endif()

# Man pages and the Debian changelog, compressed as Debian wants them (gzip -9n: no name, no time).
find_program(TW_GZIP gzip REQUIRED)
configure_file(${TW_DIST}/debian/changelog.in ${TW_DIST_BUILD}/changelog @ONLY)
set(compressed "")
foreach(page trundleworks.6:man6 trundleworks-validate.1:man1 changelog:doc)
  string(REPLACE ":" ";" pair ${page})
  list(GET pair 0 name)
  list(GET pair 1 where)
  if(where STREQUAL "doc")
    set(source ${TW_DIST_BUILD}/${name})
    set(destination ${TW_DOCDIR})
  else()
    configure_file(${TW_DIST}/${name} ${TW_DIST_BUILD}/${name} @ONLY)
    set(source ${TW_DIST_BUILD}/${name})
    set(destination ${CMAKE_INSTALL_MANDIR}/${where})
  endif()
  add_custom_command(OUTPUT ${source}.gz
                     COMMAND ${TW_GZIP} -9nf -k ${source}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${source}.gz)
  install(FILES ${source}.gz DESTINATION ${destination})
endforeach()
add_custom_target(tw_compressed_docs ALL DEPENDS ${compressed})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${TW_DIST}/debian/copyright DESTINATION ${TW_DOCDIR})
