# The Debian packages: `cpack -G DEB` in the build folder (scripts/package.sh) writes, in
# package/ there, corvane_<version>_<arch>.deb with the programs and, when the Python module is
# built, python3-corvane_<version>_<arch>.deb with the module (the install component python). The
# libraries each needs are worked out by dpkg-shlibdeps; what they load at run time without
# linking is named here. Both carry the licence terms and the changelog in /usr/share/doc.

set(CORVANE_PACKAGE_MAINTAINER "Corvane maintainers <maintainers@corvane.invalid>"
  CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${CORVANE_PACKAGE_MAINTAINER}")
# Files and folders as Debian wants them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL corvane)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE corvane)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each description's first line is the package's synopsis; the lines after it stay within 80
# columns in the control file.
set(CPACK_DEBIAN_CORVANE_PACKAGE_NAME corvane)
set(CPACK_DEBIAN_CORVANE_PACKAGE_SECTION science)
set(CPACK_DEBIAN_CORVANE_DESCRIPTION "breast cancer risk evaluation
Corvane estimates a woman's risk of breast cancer within 10 years and up to
age 80, beside the risks of an average woman of her age, and her
probabilities of carrying a BRCA1 or BRCA2 mutation, from her personal risk
factors and the breast and ovarian cancer history of her family. It shows a
chart of her cumulative risk, a family tree and a one-page report that can be
printed or saved as PDF, and writes the risks of every patient of a file.
.
corvane-cli checks, converts and evaluates patient files without a window,
and imports and exports CanRisk, BOADICEA and PED pedigree files.")
if(CORVANE_GUI)
  # Qt's platform plugins (the window and the offscreen report) and the metric twins of the
  # report's fonts are loaded at run time, so dpkg-shlibdeps cannot see them.
  set(CPACK_DEBIAN_CORVANE_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
endif()

if(CORVANE_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-corvane)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The extension module is built for this one Python version; pandas carries its tables, and
  # Dask only its corvane.dask helper.
  set(python_version ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR})
  math(EXPR python_next_minor "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${python_version}), python3 (<< ${Python_VERSION_MAJOR}.${python_next_minor}), python3-pandas")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
  # Byte-compiled at install and cleaned at removal, as Debian's Python packages are.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/python3-corvane/postinst ${PROJECT_SOURCE_DIR}/packaging/python3-corvane/prerm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "breast cancer risk evaluation for Python
The module corvane gives Python the engine of Corvane: the risks of breast
cancer within 10 years and up to age 80 and the BRCA1 and BRCA2 carrier
probabilities of every woman of a patient file, as a pandas table, computed
in parallel; one woman's full results; patient files read into pandas tables
and written back; and, with Dask, runs over many patient files.")
endif()

# The licence terms in Debian's machine-readable format and the changelog, in each package's
# documentation folder.
set(corvane_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${corvane_changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Changelog"
  VERBATIM)
add_custom_target(corvane_changelog ALL DEPENDS ${corvane_changelog})
install(FILES packaging/copyright ${corvane_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane
  COMPONENT corvane)
if(CORVANE_PYTHON)
  install(FILES packaging/copyright ${corvane_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-corvane
    COMPONENT python EXCLUDE_FROM_ALL)
endif()

include(CPack)
