# The plug-in's tests talk to a notification server of their own on a private, bare session bus
# (the one of tests/platform), so nothing reaches the developer's desktop.
tavrane_private_session_bus(${_target})
