# The scroll benchmark loads the library page the way the page tests do, with their QML harness.
target_sources(library_scroll_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/main/qml_harness_fixture.cpp)
target_include_directories(library_scroll_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/main)
target_link_libraries(library_scroll_bench PRIVATE Qt6::Quick)
add_dependencies(library_scroll_bench tavrane_app_plugin)
