tavrane_page_tests(SETTINGS_PAGES SCREENSHOTS Screenshots FILTER "*Screenshots*" PARTS 2)
