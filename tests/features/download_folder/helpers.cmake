include(${CMAKE_CURRENT_SOURCE_DIR}/features/support/page_tests.cmake)
# Opening a folder talks to the desktop's file manager over D-Bus: each run gets the private,
# bare session bus of the platform tests, with their recording file manager.
target_sources(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform/recording_file_manager.h)
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/platform)
find_program(TAVRANE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
set_property(TARGET ${_target} PROPERTY CROSSCOMPILING_EMULATOR
  ${TAVRANE_DBUS_RUN_SESSION} --config-file=${CMAKE_CURRENT_SOURCE_DIR}/platform/test_session_bus.conf --)
