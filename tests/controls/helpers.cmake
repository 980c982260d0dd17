# The controls are loaded as the program loads them, through the QML harness of tests/main, and
# their pictures are saved through the page window of tests/features/support.
tavrane_page_window(${_target})
# The control tests turn the platform's accessibility on, as a screen reader does.
target_link_libraries(${_target} PRIVATE Qt6::GuiPrivate)

# The control pictures need a real X server: their suite runs under Xvfb only.
tavrane_xvfb_only_test(controls/ControlScreenshots.UnderXvfb ${_target} "ControlScreenshots.*" 150)
