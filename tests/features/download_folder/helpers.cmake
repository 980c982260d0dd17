tavrane_page_tests(SETTINGS_PAGES SESSION_BUS SCREENSHOTS Screenshots FILTER "*Screenshots*" TIMEOUT 300)
