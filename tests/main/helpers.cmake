# The frame pictures need a real X server: run that suite once more under Xvfb.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME main/FrameScreenshots.UnderXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x900x24" $<TARGET_FILE:${_target}> --gtest_filter=FrameScreenshots.*)
  # Mesa's GL driver, unloaded by the time the leak check runs, keeps a few blocks that no
  # suppression can name; leak checking is left to the offscreen tests of this folder.
  set_tests_properties(main/FrameScreenshots.UnderXvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    TIMEOUT 120)
endif()

# The control tests turn the platform's accessibility on, as a screen reader does.
target_link_libraries(${_target} PRIVATE Qt6::GuiPrivate)
