# The end-to-end run reuses the download engine's real-tool fixture.
tavrane_page_tests(SETTINGS_PAGES SCREENSHOTS Screenshots FILTER "*Screenshots*" INCLUDES services/downloader)
