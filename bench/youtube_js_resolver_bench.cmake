# The resolver opens jarvel_bridge from beside the program and evaluates the build tree's script.
add_dependencies(${_name} jarvel_bridge tavrane_youtubejs_bridge)
add_custom_command(TARGET ${_name} POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:jarvel_bridge> $<TARGET_FILE_DIR:${_name}>)
