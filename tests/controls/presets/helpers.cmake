# The preset card and prompt are shown in a page window over the settings sub-page fixture,
# which hands them the run's yt-dlp settings.
tavrane_page_tests(SETTINGS_PAGES)
# Turning assistive technology on, as a screen reader does, takes the platform's own switch.
target_link_libraries(${_target} PRIVATE Qt6::GuiPrivate)
