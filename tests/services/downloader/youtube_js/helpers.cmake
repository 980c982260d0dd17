# The YouTube.js resolver opens jarvel_bridge from beside the program and evaluates the script
# asset of the build tree.
add_dependencies(${_target} tavrane_youtubejs_bridge)
tavrane_bridge_beside(${_target})
