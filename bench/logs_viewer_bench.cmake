# The log viewer's opening is measured on the page itself, loaded from the application's QML
# module the way the program loads it.
target_sources(logs_viewer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/main/qml_harness_fixture.cpp)
target_include_directories(logs_viewer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/main)
add_dependencies(logs_viewer_bench tavrane_app_plugin)
