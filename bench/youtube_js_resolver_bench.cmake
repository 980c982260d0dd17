# The resolver opens jarvel_bridge from beside the program and evaluates the build tree's script.
add_dependencies(${_name} tavrane_youtubejs_bridge)
tavrane_bridge_beside(${_name})
