# tavrane_page_tests([SCREENSHOTS <suite> [FILTER <gtest filter>] [TIMEOUT <seconds>] [PARTS <n>]]
#                    [SETTINGS_PAGES] [SESSION_BUS] [INCLUDES <folders below tests/>...])
#
# Called from a feature folder's helpers.cmake: its test program shows pages, so it loads the
# application's QML module the way tests/main does, with its harness and the page window of
# tests/features/support.
#   SCREENSHOTS     the tests that take pictures need a real X server: they run under Xvfb only,
#                   as the test <folder>/<suite>.UnderXvfb (filter <suite>.* unless FILTER says
#                   otherwise; 150 seconds on an idle machine unless TIMEOUT says otherwise), and
#                   not among the offscreen tests; a long suite runs as PARTS entries.
#   SETTINGS_PAGES  the program uses the settings sub-page fixture (SettingsPageFixture).
#   SESSION_BUS     each run gets the private, bare session bus of the platform tests, with their
#                   recording file manager (opening a folder talks to the file manager over D-Bus).
#   INCLUDES        more folders below tests/ to include from.
# It reads the program and folder (_target, _rel) from the folder's scope.
set(TAVRANE_PAGE_TESTS_SUPPORT ${CMAKE_CURRENT_LIST_DIR})

function(tavrane_page_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "SETTINGS_PAGES;SESSION_BUS" "SCREENSHOTS;FILTER;TIMEOUT;PARTS" "INCLUDES")
  set(_tests ${CMAKE_CURRENT_SOURCE_DIR})
  tavrane_page_window(${_target})
  if(arg_SETTINGS_PAGES)
    target_sources(${_target} PRIVATE ${TAVRANE_PAGE_TESTS_SUPPORT}/settings_page_fixture.cpp)
  endif()
  foreach(_folder ${arg_INCLUDES})
    target_include_directories(${_target} PRIVATE ${_tests}/${_folder})
  endforeach()

  if(arg_SESSION_BUS)
    target_sources(${_target} PRIVATE ${_tests}/platform/recording_file_manager.h)
    target_include_directories(${_target} PRIVATE ${_tests}/platform)
    tavrane_private_session_bus(${_target})
  endif()

  if(arg_SCREENSHOTS)
    if(NOT arg_FILTER)
      set(arg_FILTER "${arg_SCREENSHOTS}.*")
    endif()
    # A picture suite takes about a minute alone under the sanitizers.
    if(NOT arg_TIMEOUT)
      set(arg_TIMEOUT 150)
    endif()
    if(NOT arg_PARTS)
      set(arg_PARTS 1)
    endif()
    tavrane_xvfb_only_test(${_rel}/${arg_SCREENSHOTS}.UnderXvfb ${_target} "${arg_FILTER}" ${arg_TIMEOUT} ${arg_PARTS})
  endif()
endfunction()
