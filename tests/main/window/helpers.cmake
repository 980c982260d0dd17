# The window is loaded as the program loads it, through the QML harness of tests/main.
tavrane_page_window(${_target})
