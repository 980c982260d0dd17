# The page tests load the application's QML module the way tests/main does, with its harness.
target_sources(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main/qml_harness_fixture.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main)
add_dependencies(${_target} tavrane_app_plugin)
# The screen's pictures need a real X server: run them once more under Xvfb.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME features/downloads/LibraryScreenshots.UnderXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x900x24" $<TARGET_FILE:${_target}> --gtest_filter=LibraryScreenshots.*)
  set_tests_properties(features/downloads/LibraryScreenshots.UnderXvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    TIMEOUT 120)
endif()
