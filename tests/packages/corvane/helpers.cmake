# The plug-in's tests talk to a notification server of their own on a private, bare session bus
# (the one of tests/platform), so nothing reaches the developer's desktop.
find_program(TAVRANE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
set_property(TARGET ${_target} PROPERTY CROSSCOMPILING_EMULATOR
  ${TAVRANE_DBUS_RUN_SESSION} --config-file=${CMAKE_SOURCE_DIR}/tests/platform/test_session_bus.conf --)
