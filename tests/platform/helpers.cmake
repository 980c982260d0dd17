# These tests talk to desktop services over D-Bus: each run gets a private, bare session bus of
# its own (see test_session_bus.conf), so nothing reaches the developer's desktop and CI needs no
# running bus.
tavrane_private_session_bus(${_target})

# A program that starts a tool as the application does and waits: the test kills it with -9 and
# watches the tool.
add_executable(tool_parent ${CMAKE_CURRENT_SOURCE_DIR}/platform/tool_parent_main.cpp)
target_link_libraries(tool_parent PRIVATE tavrane_app)
tavrane_warnings(tool_parent)
add_dependencies(${_target} tool_parent)
target_compile_definitions(${_target} PRIVATE TOOL_PARENT_PATH="$<TARGET_FILE:tool_parent>")
tavrane_failed_open(${_target})

# The folder listing's failures are planted in the C library's listing functions.
tavrane_failed_listing(${_target})
