# Installing Mivo as a desktop app: the programs, the assets under share/mivo, the launcher
# entry, icons, metainfo and manual page (packaging/), an uninstall target and the Debian
# package (cmake/Package.cmake). Included once all targets exist.
include(GNUInstallDirs)

# The launcher entry's id; the metainfo, the icons and the window's class carry it too.
set(MIVO_APP_ID "io.github.mivo.Mivo")
set(MIVO_INSTALL_ASSETS_DIR "${CMAKE_INSTALL_DATADIR}/mivo")

# An installed program finds its assets from where it is, so the installed tree works wherever
# it is moved or unpacked; the source tree's assets are only for programs in this build tree.
file(RELATIVE_PATH assets_from_bin "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/mivo")
target_compile_definitions(mivo_engine PRIVATE MIVO_INSTALLED_ASSETS="${assets_from_bin}"
                                               MIVO_BUILD_TREE="${CMAKE_BINARY_DIR}")
target_compile_definitions(mivo_app PRIVATE MIVO_APP_ID="${MIVO_APP_ID}")

install(TARGETS mivo mivo-preview RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${MIVO_ASSETS_DIR}/" DESTINATION "${MIVO_INSTALL_ASSETS_DIR}")

add_subdirectory(packaging)

# Removes what the last install put in place, as its manifest lists it.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)

include(cmake/Package.cmake)
