# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) writes
# package/corvane_<version>_<arch>.deb there. The libraries it needs are worked out by
# dpkg-shlibdeps from the programs; what they load at run time without linking is named here.

set(CORVANE_PACKAGE_MAINTAINER "Corvane maintainers <maintainers@corvane.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${CORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Breast cancer risk evaluation")
set(CPACK_PACKAGE_DESCRIPTION
  "Corvane estimates a woman's risk of breast cancer within 10 years and up to age 80, beside the
risks of an average woman of her age, and her probabilities of carrying a BRCA1 or BRCA2
mutation, from her personal risk factors and the breast and ovarian cancer history of her
family. It shows a chart of her cumulative risk, a family tree and a one-page report that can be
printed or saved as PDF, and writes the risks of every patient of a file.
.
corvane-cli checks, converts and evaluates patient files without a window.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CORVANE_GUI)
  # Qt's platform plugins (the window and the offscreen report) and the metric twins of the
  # report's fonts are loaded at run time, so dpkg-shlibdeps cannot see them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
endif()

include(CPack)
