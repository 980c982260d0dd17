# The binding opens jarvel_bridge at run time from beside the program, as it does in the
# installation: the test program gets a copy next to it.
target_link_libraries(${_target} PRIVATE jarvel)
add_dependencies(${_target} jarvel_bridge)
add_custom_command(TARGET ${_target} POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:jarvel_bridge> $<TARGET_FILE_DIR:${_target}>)
target_compile_definitions(${_target} PRIVATE JARVEL_BRIDGE_FILE="$<TARGET_FILE:jarvel_bridge>")
