include(${CMAKE_SOURCE_DIR}/tests/support/bundled_yt_dlp.cmake)
