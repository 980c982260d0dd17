# Finds the QuickJS engine sources that scripts/fetch-quickjs unpacks into the build cache, running
# that script when they are missing. Sets QUICKJS_SOURCE_DIR and QUICKJS_SOURCES.

get_filename_component(_tavrane_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(_quickjs_marker ${_tavrane_root}/.cache/quickjs/source-dir)

if(NOT EXISTS ${_quickjs_marker})
  message(STATUS "Fetching the QuickJS engine sources (scripts/fetch-quickjs)")
  execute_process(COMMAND ${_tavrane_root}/scripts/fetch-quickjs RESULT_VARIABLE _fetch_result)
  if(NOT _fetch_result EQUAL 0)
    message(FATAL_ERROR "scripts/fetch-quickjs failed; run scripts/setup")
  endif()
endif()

file(STRINGS ${_quickjs_marker} QUICKJS_SOURCE_DIR LIMIT_COUNT 1)
if(NOT EXISTS ${QUICKJS_SOURCE_DIR}/quickjs.h)
  message(FATAL_ERROR "QuickJS sources missing at ${QUICKJS_SOURCE_DIR}; run scripts/fetch-quickjs")
endif()

# The engine's own translation units; the later ones exist only in some versions of the line.
set(QUICKJS_SOURCES ${QUICKJS_SOURCE_DIR}/quickjs.c ${QUICKJS_SOURCE_DIR}/libregexp.c ${QUICKJS_SOURCE_DIR}/libunicode.c)
foreach(_optional dtoa.c cutils.c xsum.c)
  if(EXISTS ${QUICKJS_SOURCE_DIR}/${_optional})
    list(APPEND QUICKJS_SOURCES ${QUICKJS_SOURCE_DIR}/${_optional})
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_quickjs_marker})
