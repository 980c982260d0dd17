include(${CMAKE_CURRENT_SOURCE_DIR}/features/support/page_tests.cmake)
# The format chooser is opened with the sample formats of its own tests.
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/format_selection)
# The walk asks each control's accessibility object which actions it answers.
target_link_libraries(${_target} PRIVATE Qt6::QuickPrivate)
# The screen reader's road scripts its link inspection the way the home screen's tests do.
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/home)

# The screen reader's tests run on Xvfb only, on a private session bus with the AT-SPI bus
# launcher and a screen reader turned on, as a desktop with assistive technology runs a program.
find_program(TAVRANE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
add_test(NAME features/screen_walk/ScreenReader.UnderXvfb
  COMMAND ${TAVRANE_ON_XVFB}
    ${TAVRANE_DBUS_RUN_SESSION} --config-file=${CMAKE_CURRENT_SOURCE_DIR}/platform/test_session_bus.conf --
    ${CMAKE_CURRENT_SOURCE_DIR}/support/with_screen_reader
    $<TARGET_FILE:${_target}> --gtest_filter=ScreenReader*)
tavrane_patient_seconds(_timeout 150)
set_tests_properties(features/screen_walk/ScreenReader.UnderXvfb PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
  FAIL_REGULAR_EXPRESSION "${TAVRANE_NO_TEST_RAN}"
  TIMEOUT ${_timeout})
tavrane_xvfb_only(${_target} "ScreenReader*")
