# The binding opens jarvel_bridge from beside the program.
target_link_libraries(${_name} PRIVATE jarvel)
tavrane_bridge_beside(${_name})
