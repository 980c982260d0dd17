# The Windows plug-in's channel side runs here over a stand-in for its Windows calls
# (fake_windows_toasts_fixture.cpp); the Windows calls themselves are tried under wine by
# scripts/cross-build-windows-native (corvane_toast_smoke.cpp).
set(_windows_plugin ${CMAKE_SOURCE_DIR}/packages/corvane/plugin/windows)
target_sources(${_target} PRIVATE ${_windows_plugin}/windows_toast_plugin.cpp ${_windows_plugin}/toast_call_error.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_SOURCE_DIR}/packages/corvane/plugin)
