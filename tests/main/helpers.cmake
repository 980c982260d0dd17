# The pictures are saved through the page window of tests/features/support (this folder holds
# the QML harness it builds on).
target_sources(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/features/support/page_window.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/main ${CMAKE_SOURCE_DIR}/tests/features/support)
# The frame pictures need a real X server: run that suite once more under Xvfb.
tavrane_xvfb_test(main/FrameScreenshots.UnderXvfb ${_target} "FrameScreenshots.*" 300)
