# The binding opens jarvel_bridge from beside the program.
target_link_libraries(${_name} PRIVATE jarvel)
add_custom_command(TARGET ${_name} POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:jarvel_bridge> $<TARGET_FILE_DIR:${_name}>)
