tavrane_page_tests(SCREENSHOTS HomeScreenshots PARTS 3)
