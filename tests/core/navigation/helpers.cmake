# The scroll views that follow the keyboard are tried in real windows, through the QML harness of
# tests/main.
tavrane_page_window(${_target})
