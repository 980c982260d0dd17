# Lists the tests of every test program given (cmake -P parameters_print_by_name.cmake <program>...)
# and fails when one prints a test's parameter as the bytes of its value ("GetParam() = 4-byte
# object <05-00 00-00>"), which GoogleTest falls back to when it finds no printer for the type:
# every parameter prints by its name. A program that cannot be listed fails the check too.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(_failed "")
math(EXPR _last "${CMAKE_ARGC} - 1")
foreach(_index RANGE 3 ${_last})
  set(_program "${CMAKE_ARGV${_index}}")
  execute_process(COMMAND ${_program} --gtest_list_tests
    RESULT_VARIABLE _result OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors TIMEOUT 120)
  get_filename_component(_name ${_program} NAME)
  if(NOT _result EQUAL 0)
    message(SEND_ERROR "${_name} could not be listed (${_result}): ${_errors}")
    continue()
  endif()
  string(REGEX MATCHALL "[^\n]*GetParam\\(\\) = [0-9]+-byte object[^\n]*" _bytes "${_listing}")
  foreach(_line ${_bytes})
    message(SEND_ERROR "${_name}: a parameter prints as bytes:${_line}")
  endforeach()
endforeach()
