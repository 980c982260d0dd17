# The binding opens jarvel_bridge at run time from beside the program, as it does in the
# installation: the test program gets a copy next to it.
target_link_libraries(${_target} PRIVATE jarvel)
tavrane_bridge_beside(${_target})
target_compile_definitions(${_target} PRIVATE JARVEL_BRIDGE_FILE="$<TARGET_FILE:jarvel_bridge>")
