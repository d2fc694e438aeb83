# `cmake --install build --prefix P` lays the program out as a desktop program:
#   P/bin                      tavrin and the command-line tools
#   P/share/doc/tavrin         the user guide and its pictures (Help > Instructions reads it)
#   P/share/tavrin             the default start-up sound
#   P/share/applications       the desktop entry (tavrin.desktop, the program's desktop file name)
#   P/share/icons/hicolor      the program's icon as PNGs of the usual sizes and as an SVG
# The program finds the guide and the sound relative to its own folder (../share/...), so any
# prefix works, and keeps its settings in the user's configuration folder, so the install folder
# may be read-only.
include(GNUInstallDirs)

foreach(_program tavrin tavrin-read tavrin-render tavrin-advise tavrin-art x11probe)
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrin
        FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/res/sounds/Ondrel.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrin)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/tavrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/tavrin-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME tavrin.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/res/icons/tavrin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
