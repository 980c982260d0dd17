# These tests talk to desktop services over D-Bus: each run gets a private session bus of its
# own, so nothing reaches the developer's desktop and CI needs no running bus.
find_program(TAVRANE_DBUS_RUN_SESSION dbus-run-session REQUIRED)
set_property(TARGET ${_target} PROPERTY CROSSCOMPILING_EMULATOR ${TAVRANE_DBUS_RUN_SESSION} --)
