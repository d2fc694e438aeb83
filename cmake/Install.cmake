# `cmake --install build --prefix P` lays the program out as a desktop program:
#   P/bin                      tavrin and the command-line tools a user runs
#   P/share/doc/tavrin         the user guide and its pictures (Help > Instructions reads it), the
#                              copyright and the changelog
#   P/share/man/man1           a manual page for the program and each tool, compressed
#   P/share/tavrin             the default start-up sound
#   P/share/applications       the desktop entry (tavrin.desktop, the program's desktop file name)
#   P/share/icons/hicolor      the program's icon as PNGs of the usual sizes and as an SVG
#   P/share/metainfo           the AppStream description software centres show
# The program finds the guide and the sound relative to its own folder (../share/...), so any
# prefix works, and keeps its settings in the user's configuration folder, so the install folder
# may be read-only. tavrin-art, tavrin-render and x11probe stay in build/bin: the first two work on
# the source tree (they draw the project's art and the practice table's skins), the last is a
# developer's probe of the X server.
include(GNUInstallDirs)

# The tools installed, each with the NAME line of its manual page (made from its --help).
set(TAVRIN_INSTALLED_TOOLS
  "tavrin-advise|the blackjack advisor on the command line"
  "tavrin-history|summaries and CSV exports of Tavrin's hand history"
  "tavrin-read|read a game-area capture as Tavrin's reader does"
  "tavrin-studio|teach Tavrin a table: learn, check and cut template packs from frames")

set(_pages_dir ${PROJECT_BINARY_DIR}/packaging)
set(_compressed)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/tavrin)
# _tavrin_gzip(FILE): FILE.gz beside FILE (a file of the build tree), compressed the way Debian
# wants it: -9, no name or time stamp, so the same input gives the same bytes.
function(_tavrin_gzip file)
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
endfunction()

if(TARGET tavrin)
  install(TARGETS tavrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/tavrin.1.in ${_pages_dir}/tavrin.1 @ONLY)
  _tavrin_gzip(${_pages_dir}/tavrin.1)
  list(APPEND _compressed ${_pages_dir}/tavrin.1.gz)
endif()
foreach(_entry IN LISTS TAVRIN_INSTALLED_TOOLS)
  string(REPLACE "|" ";" _entry "${_entry}")
  list(GET _entry 0 _tool)
  list(GET _entry 1 _summary)
  if(NOT TARGET ${_tool})
    continue()
  endif()
  install(TARGETS ${_tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_custom_command(OUTPUT ${_pages_dir}/${_tool}.1
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${_tool}> -DNAME=${_tool} -DSUMMARY=${_summary}
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${_pages_dir}/${_tool}.1
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${_tool} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
  _tavrin_gzip(${_pages_dir}/${_tool}.1)
  list(APPEND _compressed ${_pages_dir}/${_tool}.1.gz)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${_pages_dir}/changelog COPYONLY)
_tavrin_gzip(${_pages_dir}/changelog)
set(_changelog ${_pages_dir}/changelog.gz)
# Part of the default build, so that an install after `cmake --build` finds them made.
add_custom_target(tavrin_install_docs ALL DEPENDS ${_compressed} ${_changelog})
install(FILES ${_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_changelog} ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${_docdir})

install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${_docdir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${_docdir}
        FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/res/sounds/Ondrel.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrin)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/tavrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tavrin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.tavrin.Tavrin.metainfo.xml)
foreach(_size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/tavrin-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME tavrin.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/res/icons/tavrin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
