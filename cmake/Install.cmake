# The installed tree has the shape of the build tree, bin/ beside lib/, and can be moved as a whole.
# On Windows all that runs is in bin/.
include(CMakePackageConfigHelpers)

set(modules hoskel HXSOCK HXREALT HXBROW RODEZUV qcs qcsutils zezez Tag)
if(WIN32)
  install(FILES ${HOSKEL_RUNTIME_DLLS} DESTINATION bin)
else()
  list(APPEND modules hoskel_platform)
endif()
install(TARGETS ${modules} hoskel-engine EXPORT hoskel
        RUNTIME DESTINATION bin LIBRARY DESTINATION lib ARCHIVE DESTINATION lib
        INCLUDES DESTINATION include)
install(FILES include/hoskel.h DESTINATION include)

install(EXPORT hoskel NAMESPACE hoskel:: FILE hoskel-config.cmake DESTINATION lib/cmake/hoskel)
write_basic_package_version_file(hoskel-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/hoskel-config-version.cmake DESTINATION lib/cmake/hoskel)

configure_file(cmake/hoskel.pc.in hoskel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/hoskel.pc DESTINATION lib/pkgconfig)
