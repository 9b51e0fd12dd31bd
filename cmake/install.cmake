# Installed library, header, CMake package (dogpop::dogpop) and pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS dogpop EXPORT dogpopTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT dogpopTargets NAMESPACE dogpop::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/dogpop)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/dogpopConfig.cmake.in
  ${PROJECT_BINARY_DIR}/dogpopConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/dogpop)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dogpopConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dogpopConfig.cmake
              ${PROJECT_BINARY_DIR}/dogpopConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/dogpop)

# The pkg-config file finds the prefix from where it lies, so an install
# with --prefix elsewhere (or a moved tree) still points at itself.
file(RELATIVE_PATH DOGPOP_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" DOGPOP_PC_TO_PREFIX "${DOGPOP_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/dogpop.pc.in ${PROJECT_BINARY_DIR}/dogpop.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dogpop.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
