# The pictures are saved through the page window of tests/features/support (this folder holds
# the QML harness it builds on).
target_sources(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/features/support/page_window.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/main ${CMAKE_SOURCE_DIR}/tests/features/support)
target_link_libraries(${_target} PRIVATE Qt6::QuickPrivate)
# The frame pictures need a real X server: that suite, and the check of what pictures show, run
# under Xvfb only.
tavrane_xvfb_only_test(main/FrameScreenshots.UnderXvfb ${_target} "FrameScreenshots.*:PictureCheck.*" 150 2)
# An entry whose filter matches no test fails (WILL_FAIL turns the failure into this entry's pass).
tavrane_xvfb_test(main/XvfbEntryOfNoTest.Fails ${_target} "NoSuchSuite.*" 20)
set_tests_properties(main/XvfbEntryOfNoTest.Fails PROPERTIES WILL_FAIL TRUE)
tavrane_failed_open(${_target})
