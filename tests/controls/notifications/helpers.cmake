# The banners are loaded as the program loads them, through the QML harness of tests/main.
tavrane_page_window(${_target})
# Turning assistive technology on, as a screen reader does, takes the platform's own switch.
target_link_libraries(${_target} PRIVATE Qt6::GuiPrivate)

# The banner pictures need a real X server: their suite runs under Xvfb only.
tavrane_xvfb_only_test(controls/notifications/NotificationScreenshots.UnderXvfb ${_target}
  "NotificationScreenshots.*" 60)
