# These tests talk to desktop services over D-Bus: each run gets a private, bare session bus of
# its own (see test_session_bus.conf), so nothing reaches the developer's desktop and CI needs no
# running bus.
find_program(TAVRANE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
set_property(TARGET ${_target} PROPERTY CROSSCOMPILING_EMULATOR
  ${TAVRANE_DBUS_RUN_SESSION} --config-file=${CMAKE_CURRENT_LIST_DIR}/test_session_bus.conf --)
