include(${CMAKE_CURRENT_SOURCE_DIR}/features/support/page_tests.cmake)
# The format chooser is opened with the sample formats of its own tests.
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/format_selection)
