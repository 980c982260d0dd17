# One test loads the module Tavrane.App in a QML engine: its plug-in must be built too.
add_dependencies(${_target} tavrane_app_plugin)
tavrane_failed_open(${_target})
