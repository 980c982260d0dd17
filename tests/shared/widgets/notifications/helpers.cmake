# The banners are loaded as the program loads them, through the QML harness of tests/main.
target_sources(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main/qml_harness_fixture.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main)
# Turning assistive technology on, as a screen reader does, takes the platform's own switch.
target_link_libraries(${_target} PRIVATE Qt6::GuiPrivate)

# The banner pictures need a real X server: run their suite once more under Xvfb.
tavrane_xvfb_test(shared/widgets/notifications/NotificationScreenshots.UnderXvfb ${_target}
  "NotificationScreenshots.*" 120)
