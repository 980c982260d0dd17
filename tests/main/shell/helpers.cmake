# The shell's tests talk to a notification server of their own on a private, bare session bus
# (the one of tests/platform) and load the shell's dialogs with the QML harness of tests/main.
tavrane_private_session_bus(${_target})
target_sources(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/main/qml_harness_fixture.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/main)
add_dependencies(${_target} tavrane_app_plugin)
# The dialogs' pictures need a real X server: run them once more under Xvfb.
tavrane_xvfb_test(main/shell/ShellDialogScreenshots.UnderXvfb ${_target} "ShellDialogScreenshots.*" 120)
