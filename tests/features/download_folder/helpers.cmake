tavrane_page_tests(SETTINGS_PAGES SESSION_BUS SCREENSHOTS Screenshots FILTER "*Screenshots*")
# The folder dialog runs once more on a real X server, as the user meets it.
tavrane_xvfb_test(${_rel}/DownloadFolderThroughQtDialog.UnderXvfb ${_target} "DownloadFolderThroughQtDialog.*" 60)
