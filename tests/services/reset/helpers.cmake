include(${CMAKE_SOURCE_DIR}/tests/support/bundled_yt_dlp.cmake)
tavrane_failed_open(${_target})
