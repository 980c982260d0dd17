include(${CMAKE_CURRENT_SOURCE_DIR}/features/support/page_tests.cmake)
# The format chooser is opened with the sample formats of its own tests.
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/features/format_selection)
# The walk asks each control's accessibility object which actions it answers.
target_link_libraries(${_target} PRIVATE Qt6::QuickPrivate)
