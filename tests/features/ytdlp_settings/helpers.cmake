# The end-to-end run reuses the download engine's real-tool fixture.
tavrane_page_tests(SETTINGS_PAGES SCREENSHOTS Screenshots FILTER "*Screenshots*" TIMEOUT 300 INCLUDES services/downloader)
# Turning assistive technology on, as a screen reader does, takes the platform's own switch.
target_link_libraries(${_target} PRIVATE Qt6::GuiPrivate)
