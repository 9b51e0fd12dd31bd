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

configure_file(${PROJECT_SOURCE_DIR}/cmake/dogpop.pc.in ${PROJECT_BINARY_DIR}/dogpop.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dogpop.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
