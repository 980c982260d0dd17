# For a test program that installs the build's bundled yt-dlp as the program's first start does:
# the copy is made before the program, and "bundled_yt_dlp.h" names it and its recorded version.
add_dependencies(${_target} tavrane_bundled_yt_dlp)
configure_file(${CMAKE_SOURCE_DIR}/tests/support/bundled_yt_dlp.h.in
  ${CMAKE_BINARY_DIR}/tests/generated/bundled_yt_dlp.h @ONLY)
target_include_directories(${_target} PRIVATE ${CMAKE_BINARY_DIR}/tests/generated)
