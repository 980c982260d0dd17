include(${CMAKE_CURRENT_SOURCE_DIR}/features/support/page_tests.cmake)
