# The YouTube.js resolver opens jarvel_bridge from beside the program and evaluates the script
# asset of the build tree.
add_dependencies(${_target} jarvel_bridge tavrane_youtubejs_bridge)
add_custom_command(TARGET ${_target} POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:jarvel_bridge> $<TARGET_FILE_DIR:${_target}>)
