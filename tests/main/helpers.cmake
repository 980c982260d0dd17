# The frame pictures need a real X server: run that suite once more under Xvfb.
tavrane_xvfb_test(main/FrameScreenshots.UnderXvfb ${_target} "FrameScreenshots.*" 120)
