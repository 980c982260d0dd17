# The banners are loaded as the program loads them, through the QML harness of tests/main.
target_sources(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main/qml_harness_fixture.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main)
# Turning assistive technology on, as a screen reader does, takes the platform's own switch.
target_link_libraries(${_target} PRIVATE Qt6::GuiPrivate)

# The banner pictures need a real X server: run their suite once more under Xvfb.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME shared/widgets/notifications/NotificationScreenshots.UnderXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x900x24" $<TARGET_FILE:${_target}> --gtest_filter=NotificationScreenshots.*)
  # Mesa's GL driver keeps a few blocks no suppression can name; leaks are checked offscreen.
  set_tests_properties(shared/widgets/notifications/NotificationScreenshots.UnderXvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    TIMEOUT 120)
endif()
