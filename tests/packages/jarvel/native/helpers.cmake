# The raw C interface is tested by linking the bridge directly; the plug-in library is opened
# the way a host opens it.
target_link_libraries(${_target} PRIVATE jarvel_bridge ${CMAKE_DL_LIBS})
target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/packages/jarvel/native/plugin)
add_dependencies(${_target} jarvel_plugin)
target_compile_definitions(${_target} PRIVATE
  JARVEL_BRIDGE_FILE="$<TARGET_FILE:jarvel_bridge>"
  JARVEL_PLUGIN_FILE="$<TARGET_FILE:jarvel_plugin>")
