include(${CMAKE_SOURCE_DIR}/tests/support/bundled_yt_dlp.cmake)

# A program that holds the download queue with one download under way, as the application does:
# the test kills it with -9 and watches what yt-dlp started.
add_executable(queue_holder ${CMAKE_CURRENT_SOURCE_DIR}/services/downloader/queue_holder_main.cpp)
target_link_libraries(queue_holder PRIVATE tavrane_test_support)
tavrane_warnings(queue_holder)
add_dependencies(${_target} queue_holder)
target_compile_definitions(${_target} PRIVATE QUEUE_HOLDER_PATH="$<TARGET_FILE:queue_holder>")

# The listings of a download's folders are made to fail in the C library's listing functions.
tavrane_failed_listing(${_target})
