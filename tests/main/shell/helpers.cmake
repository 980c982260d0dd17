# The shell's tests talk to a notification server of their own on a private, bare session bus
# (the one of tests/platform) and load the shell's dialogs with the QML harness of tests/main.
find_program(TAVRANE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
set_property(TARGET ${_target} PROPERTY CROSSCOMPILING_EMULATOR
  ${TAVRANE_DBUS_RUN_SESSION} --config-file=${CMAKE_SOURCE_DIR}/tests/platform/test_session_bus.conf --)
target_sources(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/main/qml_harness_fixture.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/main)
add_dependencies(${_target} tavrane_app_plugin)
# The dialogs' pictures need a real X server: run them once more under Xvfb.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME main/shell/ShellDialogScreenshots.UnderXvfb
    COMMAND ${TAVRANE_DBUS_RUN_SESSION} --config-file=${CMAKE_SOURCE_DIR}/tests/platform/test_session_bus.conf --
      ${XVFB_RUN} -a -s "-screen 0 1400x900x24" $<TARGET_FILE:${_target}> --gtest_filter=ShellDialogScreenshots.*)
  set_tests_properties(main/shell/ShellDialogScreenshots.UnderXvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    TIMEOUT 120)
endif()
