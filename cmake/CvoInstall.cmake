# What `cmake --install` puts under the prefix for hosts of the object model (the component
# CVO22): the shared library CVO22 in the library folder; its internal libraries, among them
# the automation runtime its interfaces are built on and the object model's own runtime (its
# errors and texts), in the engine's folder of internal libraries (VESK_INTERNAL_LIBDIR); the
# headers under include/cvo22 (cvo/ with the generated enumerations and the message table, and
# the platform/com and platform/win headers they include), a pkg-config file and a CMake
# package with the imported target CVO22::CVO22. Like the engine's, both find the prefix from
# where they lie. The package names the installed files itself: CVO22 loads its internal
# libraries through its run path, and a host links only the two runtimes its headers call.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME CVO22)

set(CVO_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/cvo22)
set(CVO_LIB_DIR ${CMAKE_INSTALL_LIBDIR})
set(CVO_INTERNAL_LIB_DIR ${VESK_INTERNAL_LIBDIR})
set(CVO_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/CVO22)
set(CVO_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# CVO22 loads the internal libraries it is built from; each finds the others beside it. They
# are the shared libraries its link libraries name, followed through (the engine's own install
# brings veskv61 and the layers below it). CVO22 itself lies in the library folder.
set(cvo_installed)
set(cvo_pending CVO22)
while(cvo_pending)
  list(POP_FRONT cvo_pending current)
  if(current IN_LIST cvo_installed OR NOT TARGET ${current})
    continue()
  endif()
  get_target_property(type ${current} TYPE)
  get_target_property(imported ${current} IMPORTED)
  if(imported OR NOT type STREQUAL "SHARED_LIBRARY")
    continue()
  endif()
  list(APPEND cvo_installed ${current})
  get_target_property(links ${current} LINK_LIBRARIES)
  if(links)
    list(APPEND cvo_pending ${links})
  endif()
endwhile()
list(REMOVE_ITEM cvo_installed CVO22 veskv61 vesk_platform_win vesk_platform_text
     vesk_platform_file)
install(TARGETS CVO22 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
set_target_properties(CVO22 PROPERTIES INSTALL_RPATH "${VESK_PUBLIC_RPATH}")
install(TARGETS ${cvo_installed} LIBRARY DESTINATION ${CVO_INTERNAL_LIB_DIR})
set_target_properties(${cvo_installed} PROPERTIES INSTALL_RPATH "${VESK_INTERNAL_RPATH}")

file(GLOB cvo_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/objectmodel/include/cvo/*.h
     ${PROJECT_SOURCE_DIR}/objectmodel/include/cvo/*.def
     ${PROJECT_SOURCE_DIR}/objectmodel/include/cvo/*.inc)
install(FILES ${cvo_public_headers} ${PROJECT_BINARY_DIR}/objectmodel/include/cvo/enums.h
        DESTINATION ${CVO_INCLUDE_DIR}/cvo)
file(GLOB com_public_headers CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/platform/com/include/platform/com/*.h)
install(FILES ${com_public_headers} DESTINATION ${CVO_INCLUDE_DIR}/platform/com)
# The one window-layer header the host-site interface names.
install(FILES ${PROJECT_SOURCE_DIR}/platform/win/include/platform/win/types.h
        DESTINATION ${CVO_INCLUDE_DIR}/platform/win)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CVO22Config.cmake.in
  ${PROJECT_BINARY_DIR}/CVO22Config.cmake INSTALL_DESTINATION ${CVO_CMAKE_PACKAGE_DIR}
  PATH_VARS CVO_INCLUDE_DIR CVO_LIB_DIR CVO_INTERNAL_LIB_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CVO22ConfigVersion.cmake
  VERSION 2.2 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/CVO22Config.cmake ${PROJECT_BINARY_DIR}/CVO22ConfigVersion.cmake
        DESTINATION ${CVO_CMAKE_PACKAGE_DIR})

# The prefix as seen from the pkg-config folder, e.g. "../.." for lib/pkgconfig.
file(RELATIVE_PATH CVO_PKGCONFIG_TO_PREFIX /prefix/${CVO_PKGCONFIG_DIR} /prefix)
string(REGEX REPLACE "/$" "" CVO_PKGCONFIG_TO_PREFIX "${CVO_PKGCONFIG_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/CVO22.pc.in ${PROJECT_BINARY_DIR}/CVO22.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/CVO22.pc DESTINATION ${CVO_PKGCONFIG_DIR})
