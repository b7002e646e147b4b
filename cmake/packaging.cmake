# The Debian package: `cpack -G DEB` in a build folder writes
# twoport-bench_<version>_<arch>.deb with everything the install rules put in
# place, under /usr.
set(TWOPORT_PACKAGE_MAINTAINER "twoport-bench maintainers <maintainers@twoportbench.org>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME twoport-bench)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TWOPORT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual laboratory bench for a two-port network exercise")
# CPack copies these lines into the Description field as they stand: under
# 80 columns, a blank line for a paragraph break.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A virtual bench for the laboratory exercise «Исследование четырехполюсника»:\n"
  "a passive T-shaped two-port (series R1 and L1, shunt R2, series C1) at\n"
  "314 rad/s, fed by an autotransformer through an ammeter, a voltmeter and a\n"
  "wattmeter and loaded by a rheostat. The student sets the elements, the\n"
  "voltage and the load, closes the switches and reads U1, I1, U2, I2 and P.\n"
  "\n"
  "twoport-bench is the bench window (in Russian or English); twoport-readings\n"
  "prints the same readings on the command line, for answer keys and scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the fields' context menus, the standard buttons) in the
# program's language; dpkg-shlibdeps adds the libraries to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# dpkg-shlibdeps cannot see a font: the window is laid out in Tahoma's
# metrics, which fonts-wine supplies where Tahoma itself is not installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)

# What Debian asks of every package: the copyright file in the machine-readable
# format, and the changelog (a native package's changelog.gz), compressed
# without a name or time stamp so that the same sources give the same bytes.
set(TWOPORT_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
find_program(TWOPORT_PACKAGE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND ${TWOPORT_PACKAGE_GZIP} -9 -n -k -f ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(twoport-package-changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${TWOPORT_PACKAGE_DOCDIR})

include(CPack)
