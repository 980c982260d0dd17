# The YouTube.js script asset: esbuild (pinned in package-lock.json, installed by scripts/setup)
# bundles the bridge code of packages/youtubejs_bridge with the youtubei.js library into one
# script, and the licence texts of the bundled packages are gathered beside it, in
# data/assets/runtime of the build tree as in the installation.

find_program(TAVRANE_NODE node REQUIRED)
set(_bridge_dir ${CMAKE_SOURCE_DIR}/packages/youtubejs_bridge)
set(_node_modules ${CMAKE_SOURCE_DIR}/node_modules)
if(NOT EXISTS ${_node_modules}/youtubei.js/package.json OR NOT EXISTS ${_node_modules}/esbuild/package.json)
  message(FATAL_ERROR "youtubei.js or esbuild is missing from ${_node_modules}: run scripts/setup")
endif()

set(_runtime_assets ${TAVRANE_DATA_DIR}/assets/runtime)
set(_bridge_outputs ${_runtime_assets}/tavrane_youtubejs_bridge.js ${_runtime_assets}/YOUTUBEJS_LICENSES.txt)
file(GLOB _bridge_sources CONFIGURE_DEPENDS ${_bridge_dir}/src/*.js)
add_custom_command(OUTPUT ${_bridge_outputs}
  COMMAND ${TAVRANE_NODE} ${_bridge_dir}/build.mjs ${_node_modules} ${_runtime_assets}
  DEPENDS ${_bridge_dir}/build.mjs ${_bridge_sources} ${CMAKE_SOURCE_DIR}/package-lock.json
  COMMENT "Bundling the YouTube.js script"
  VERBATIM)
add_custom_target(tavrane_youtubejs_bridge ALL DEPENDS ${_bridge_outputs})
install(FILES ${_bridge_outputs} DESTINATION data/assets/runtime)
