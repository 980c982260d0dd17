include(${CMAKE_CURRENT_SOURCE_DIR}/features/support/page_tests.cmake)
# The end-to-end run reuses the download engine's real-tool fixture.
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/services/downloader)
