# What `cmake --install` puts under the prefix: the shared library with its soname, the internal
# libraries it loads (the window layer it shares with the libraries above it) in a folder of
# their own, the public headers under include/vesk, a pkg-config file and a CMake package with
# the imported target veskv61::veskv61. The package and pkg-config files find the prefix from
# where they lie, so an install under any --prefix works without reconfiguring.
include(CMakePackageConfigHelpers)
# Every rule here is of the component veskv61, so that a build of that target alone installs
# with `cmake --install BUILD --component veskv61` (the README's C block).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME veskv61)

set(VESK_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/veskv61)
set(VESK_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS veskv61 EXPORT veskv61Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The window layer the engine shares with the libraries above it, and what that layer
# needs where the internal libraries are shared (VESK_INTERNAL_LIBDIR).
set(vesk_installed_internals vesk_platform_win vesk_platform_text vesk_platform_file)
install(TARGETS ${vesk_installed_internals} LIBRARY DESTINATION ${VESK_INTERNAL_LIBDIR})
set_target_properties(veskv61 PROPERTIES INSTALL_RPATH "${VESK_PUBLIC_RPATH}")
set_target_properties(${vesk_installed_internals}
                      PROPERTIES INSTALL_RPATH "${VESK_INTERNAL_RPATH}")
file(GLOB VESK_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/include/vesk/*.h)
# The private header serves the system's own layers; programs keep to the others.
list(FILTER VESK_PUBLIC_HEADERS EXCLUDE REGEX "/vesk_private\\.h$")
install(FILES ${VESK_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesk)

install(EXPORT veskv61Targets NAMESPACE veskv61:: DESTINATION ${VESK_CMAKE_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/veskv61Config.cmake.in
  ${PROJECT_BINARY_DIR}/veskv61Config.cmake INSTALL_DESTINATION ${VESK_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/veskv61ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/veskv61Config.cmake
              ${PROJECT_BINARY_DIR}/veskv61ConfigVersion.cmake
        DESTINATION ${VESK_CMAKE_PACKAGE_DIR})

# The prefix as seen from the pkg-config folder, e.g. "../.." for lib/pkgconfig.
file(RELATIVE_PATH VESK_PKGCONFIG_TO_PREFIX /prefix/${VESK_PKGCONFIG_DIR} /prefix)
string(REGEX REPLACE "/$" "" VESK_PKGCONFIG_TO_PREFIX "${VESK_PKGCONFIG_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/veskv61.pc.in ${PROJECT_BINARY_DIR}/veskv61.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/veskv61.pc DESTINATION ${VESK_PKGCONFIG_DIR})
