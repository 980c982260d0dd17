include(${CMAKE_SOURCE_DIR}/tests/support/bundled_yt_dlp.cmake)
tavrane_failed_open(${_target})

# The listing of a folder the reset empties is made to fail in the C library's listing functions.
tavrane_failed_listing(${_target})
