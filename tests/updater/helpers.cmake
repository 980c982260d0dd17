target_link_libraries(${_target} PRIVATE tavrane_updater_linux)
add_dependencies(${_target} tavrane_updater)
# Stands for the running application in the end-to-end test: hands a package to the installer
# through the application's own update client, which then ends this process.
add_executable(update_client_probe ${CMAKE_CURRENT_LIST_DIR}/update_client_probe.cpp)
target_link_libraries(update_client_probe PRIVATE tavrane_app)
tavrane_warnings(update_client_probe)
add_dependencies(${_target} update_client_probe)
target_compile_definitions(${_target} PRIVATE
  UPDATER_PROGRAM="$<TARGET_FILE:tavrane_updater>"
  UPDATE_CLIENT_PROBE="$<TARGET_FILE:update_client_probe>")
