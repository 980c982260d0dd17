# These tests talk to desktop services over D-Bus: each run gets a private, bare session bus of
# its own (see test_session_bus.conf), so nothing reaches the developer's desktop and CI needs no
# running bus.
tavrane_private_session_bus(${_target})
