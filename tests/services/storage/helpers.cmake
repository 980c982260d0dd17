tavrane_failed_open(${_target})
