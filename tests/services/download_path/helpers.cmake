tavrane_failed_open(${_target})
tavrane_failed_listing(${_target})
