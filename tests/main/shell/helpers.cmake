# The shell's tests talk to a notification server of their own on a private, bare session bus
# (the one of tests/platform) and load the shell's dialogs in the page window of tests/features/support.
tavrane_private_session_bus(${_target})
tavrane_page_window(${_target})
# The dialogs' pictures need a real X server: they run under Xvfb only.
tavrane_xvfb_only_test(main/shell/ShellDialogScreenshots.UnderXvfb ${_target} "ShellDialogScreenshots.*" 60)
