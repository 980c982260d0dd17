tavrane_page_tests(SESSION_BUS SCREENSHOTS AccountsScreenshots)
# The cookie file dialog runs once more on a real X server, as the user meets it.
tavrane_xvfb_test(${_rel}/ImportFormThroughQtDialog.UnderXvfb ${_target} "ImportFormThroughQtDialog.*" 60)
