# The Debian package, made by `cpack -G DEB` in a build tree (scripts/package):
# tavrin_<version>_amd64.deb with everything cmake/Install.cmake installs under /usr. Its Depends
# come from the binaries (dpkg-shlibdeps); what they load at run time without linking it (Qt's
# Wayland platform, a browser) is recommended or suggested. The binaries are stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Tavrin developers <dev@tavrin.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavrin developers <dev@tavrin.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section is for the games themselves, installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "chromium | firefox-esr | firefox")
# The first line is the synopsis; cpack starts each further line with the blank the control file
# wants, and "." is the empty line between paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "blackjack strategy and card-count assistant for a web game
Tavrin sits beside the browser in which you play a web blackjack game on a
Linux desktop (X11, or Wayland with screen sharing). It finds the browser
window that shows the game, reads the table from the screen's pixels, and
shows the basic-strategy move, or the Hi-Lo count's advice, on a painted panel
of its own. When asked, it plays by itself with synthesised mouse clicks and
stops as soon as you take the mouse.
.
The package holds the program with its menu entry and user guide, and the
command-line tools tavrin-advise, tavrin-history, tavrin-read and
tavrin-studio.")
# The version of the newest changelog entry is the package's; the two must agree.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog _first_entry LIMIT_COUNT 1)
if(NOT _first_entry MATCHES "^tavrin \\(${PROJECT_VERSION}\\)")
  message(FATAL_ERROR "packaging/changelog starts with '${_first_entry}', not version ${PROJECT_VERSION}")
endif()
include(CPack)
