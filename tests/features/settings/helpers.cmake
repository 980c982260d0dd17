tavrane_page_tests(SESSION_BUS SCREENSHOTS SettingsScreenshots TIMEOUT 100 PARTS 3)
# The flows through Qt's own file dialog run once more on a real X server, as the user meets them.
tavrane_xvfb_test(${_rel}/SettingsTransferThroughQtDialog.UnderXvfb ${_target} "SettingsTransferThroughQtDialog.*" 60)
