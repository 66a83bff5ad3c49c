# The Debian package (make deb): what make install puts under /usr, with the runtime libraries
# found by dpkg-shlibdeps from the programs themselves and the fonts the UI draws with.
set(CPACK_PACKAGE_NAME "mivo")
set(CPACK_PACKAGE_VENDOR "The Mivo developers")
set(CPACK_PACKAGE_CONTACT "The Mivo developers <feedback@mivo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cartoon-face maker for the desktop")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mivo.github.io/")
# The summary above is the first line of the package's description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Mivo builds a cartoon face layer by layer: pick a sex, choose a part for
each layer (background, body, hair, brows, eyes, nose, mouth, ears, clothes
and more), drag and pinch it into place, and save, export or share the face.
It speaks 13 languages and runs headless from scripts as well.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts are no library that dpkg-shlibdeps could find: the UI font, CJK and Arabic fallbacks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dosis, fonts-noto-cjk, fonts-noto-core")
# Opening links and the folder of a shared picture goes through the desktop's handler; the
# desktop knows face files once shared-mime-info's trigger has read their MIME type.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info")

include(CPack)
