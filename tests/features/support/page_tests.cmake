# The settings sub-pages' test programs load the application's QML module the way tests/main
# does, with its harness and the fixture of this folder; each takes its pictures once more under
# Xvfb (the tests named *Screenshots*).
set(_features_dir ${CMAKE_CURRENT_SOURCE_DIR}/features)
target_sources(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main/qml_harness_fixture.cpp
  ${_features_dir}/support/settings_page_fixture.cpp)
target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/main ${_features_dir}/support)
add_dependencies(${_target} tavrane_app_plugin)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME ${_rel}/Screenshots.UnderXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x900x24" $<TARGET_FILE:${_target}> --gtest_filter=*Screenshots*)
  set_tests_properties(${_rel}/Screenshots.UnderXvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    TIMEOUT 300)
endif()
