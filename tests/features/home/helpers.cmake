tavrane_page_tests(SCREENSHOTS HomeScreenshots PARTS 3)
# The thumbnail the chooser shows twice is decoded into Qt's image cache, and two of its cache
# entries (the decoded picture and the texture the render context keeps for it) are left
# unreachable when the window goes; every frame of those allocations is Qt's own.
tavrane_without_leak_check(features/home/HomeEndToEnd.APastedLinkBecomesADownloadedFileAndTheSameChoiceAgainACopy
  features_home_tests "HomeEndToEnd.APastedLinkBecomesADownloadedFileAndTheSameChoiceAgainACopy" 100)
