# The page tests load the application's QML module the way tests/main does, with its harness.
target_sources(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main/qml_harness_fixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/recording_file_manager.h)
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main)
add_dependencies(${_target} tavrane_app_plugin)
# The folder flows talk to the desktop's file manager over D-Bus: each run gets a private, bare
# session bus of its own.
find_program(TAVRANE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
set_property(TARGET ${_target} PROPERTY CROSSCOMPILING_EMULATOR
  ${TAVRANE_DBUS_RUN_SESSION} --config-file=${CMAKE_CURRENT_SOURCE_DIR}/platform/test_session_bus.conf --)
# The screen's pictures need a real X server: run them once more under Xvfb.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME features/settings/SettingsScreenshots.UnderXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x900x24" ${TAVRANE_DBUS_RUN_SESSION}
      --config-file=${CMAKE_CURRENT_SOURCE_DIR}/platform/test_session_bus.conf --
      $<TARGET_FILE:${_target}> --gtest_filter=SettingsScreenshots.*)
  set_tests_properties(features/settings/SettingsScreenshots.UnderXvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    TIMEOUT 180)
endif()
