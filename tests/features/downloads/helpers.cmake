tavrane_page_tests(SCREENSHOTS LibraryScreenshots PARTS 4)

# The listing of a download folder is made to fail in the C library's listing functions.
tavrane_failed_listing(${_target})
