# The installation and the Debian package.
#
# Layout under the prefix, which the programs find from their own location
# (platform/folders.cpp, platform/library.cpp):
#   bin/vozaviv, bin/zelbar       the programs
#   lib/<arch>/speech-dispatcher-modules/sd_zelbar   the speech-dispatcher module
#   lib/zelbar/libmbrola.so       the synthesizer library the engine loads
#   share/zelbar/                 the data root: voices and shipped settings
#   share/doc/zelbar/             the READMEs
#   share/man/man1/               vozaviv.1, zelbar.1
#   share/applications/, share/icons/hicolor/scalable/apps/   the menu entry
# The library folder is lib/zelbar whatever the platform's usual library
# folder is: it is private to the programs, not for other programs to link.

include(GNUInstallDirs)

install(TARGETS vozaviv zelbar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS mbrola LIBRARY DESTINATION lib/zelbar)

# The speech-dispatcher output module, where speech-dispatcher 0.11 looks
# for modules by itself (Debian's multiarch library folder when there is
# one), and its configuration in the data root, for an AddModule line or a
# copy in /etc/speech-dispatcher/modules. The module finds the data root and
# lib/zelbar from there (platform/system/folders.cpp).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(zelbar_speechd_modules lib/${CMAKE_LIBRARY_ARCHITECTURE}/speech-dispatcher-modules)
else()
  set(zelbar_speechd_modules lib/speech-dispatcher-modules)
endif()
install(TARGETS sd_zelbar RUNTIME DESTINATION ${zelbar_speechd_modules})
install(FILES ${ZELBAR_SPEECHD_CONFIG} DESTINATION ${CMAKE_INSTALL_DATADIR}/zelbar/speech-dispatcher)

# The data root as the build rendered it.
install(DIRECTORY ${ZELBAR_DATA_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zelbar)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelbar)
install(FILES voices/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelbar
  RENAME README.voices.md)
install(FILES docs/vozaviv.1 docs/zelbar.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/vozaviv.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The menu entry names the program by its full path, known only when the
# installation runs (cmake --install --prefix may name another prefix than
# the configured one), so it is written then, from docs/vozaviv.desktop.in.
install(CODE "
  set(zelbar_desktop_template [[${PROJECT_SOURCE_DIR}/docs/vozaviv.desktop.in]])
  set(zelbar_bindir [[${CMAKE_INSTALL_BINDIR}]])
  set(zelbar_datadir [[${CMAKE_INSTALL_DATADIR}]])
  set(zelbar_stage_dir [[${CMAKE_BINARY_DIR}]])
  include([[${PROJECT_SOURCE_DIR}/cmake/desktop_entry.cmake]])
")

# cpack -G DEB in the build folder: vozaviv_VERSION_ARCH.deb.
set(CPACK_PACKAGE_NAME vozaviv)
set(CPACK_PACKAGE_VENDOR "vozaviv")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "talking fortune teller in Brazilian Portuguese, with its own speech stack")
set(CPACK_PACKAGE_DESCRIPTION "vozaviv opens an 80 x 25 text console in a window, \
shows and speaks random fortunes in Brazilian Portuguese and puts the text on \
the clipboard. It is made for blind and low-vision users: a braille chord \
keyboard, a magnifier and tones come with the console. It speaks with its own \
Portuguese text-to-speech engine, a built-in diphone voice, espeak-ng or \
speech-dispatcher. The zelbar tool shows each stage of the speech stack.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install into the staging folder with DESTDIR, so that the prefix the menu
# entry names is the package's own (/usr), not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "vozaviv developers <vozaviv@localhost>"
  CACHE STRING "The Debian package's maintainer")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the programs link come from the binaries; what they run or
# load by name is listed here: the font the window falls back to, the
# clipboard helpers that keep the text after the program ends, espeak-ng's
# voices (TIPOSAPI 5) and the desktop's speech service (other TIPOSAPI).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "xclip | wl-clipboard, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
