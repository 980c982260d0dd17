# A settings sub-page's test program: the page tests with the settings sub-page fixture, whose
# tests named *Screenshots* run once more under Xvfb, in six parts of about a minute each alone
# under the sanitizers, so that none comes near its limit on a loaded machine.
tavrane_page_tests(SETTINGS_PAGES SCREENSHOTS Screenshots FILTER "*Screenshots*" PARTS 6)
