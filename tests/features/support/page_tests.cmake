# A settings sub-page's test program: the page tests with the settings sub-page fixture, whose
# tests named *Screenshots* run once more under Xvfb, in four parts (pictures in four languages).
tavrane_page_tests(SETTINGS_PAGES SCREENSHOTS Screenshots FILTER "*Screenshots*" PARTS 4)
