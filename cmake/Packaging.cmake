# The Debian package: `cpack -G DEB` in a build folder writes
# pitwright_VERSION_ARCH.deb with what `cmake --install` puts under /usr (the
# generator's own prefix), its dependencies computed from the programs by
# dpkg-shlibdeps. The settings that are not the Debian generator's hold for
# any package.
set(CPACK_PACKAGE_NAME pitwright)
set(CPACK_PACKAGE_VENDOR "Pitwright developers")
set(PITWRIGHT_MAINTAINER "Pitwright developers <developers@pitwright.org>"
    CACHE STRING "The package's maintainer, as Debian writes one: Name <address>")
set(CPACK_PACKAGE_CONTACT "${PITWRIGHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the team data of the racing simulation GP4")
# The staged files are finished by cmake/finish_package.cmake: the programs
# stripped, lintian's overrides added.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish_package.cmake)
set(CPACK_STRIP_PROGRAM ${CMAKE_STRIP})
set(CPACK_PITWRIGHT_SOURCE_DIR ${CMAKE_SOURCE_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PITWRIGHT_MAINTAINER}")
# An editor of a game's files, not a game: games' programs would belong in
# /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pitwright works on an installed copy of the game GP4, on Linux under Wine or
in any folder: it reads the data tables out of the game executable, the game
state file, the car archive and the team pictures, shows every value, and
writes your changes back into those same files, in place, when you apply
them.

Cameras, cockpit and helmet positions, colours, tyre brands, engines, drivers
and carshapes can be edited, with a 3D preview of the car. Every file is
checked before a byte is written, no file is ever left half-written, and the
originals are kept to be restored.

The package holds the editor window (pitwright) and its command line
(pitwright-cli), which imports, prints, changes and exports a game's set-up
without a window.")

include(CPack)
