# The bundled yt-dlp: the installation's copy that the first start puts in place as the managed
# one (data/tools/yt-dlp). Made from the current yt_dlp package that scripts/fetch-yt-dlp unpacks
# into the build cache (running that script when it is missing) into one zip application that the
# system's python3 runs (cmake/make_yt_dlp_zipapp.py). The package's version is recorded in
# TAVRANE_BUNDLED_YT_DLP_VERSION and told at configure time: it is the version the tool card and
# the log show once the copy is installed.

get_filename_component(_tavrane_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(_yt_dlp_marker ${_tavrane_root}/.cache/yt-dlp/python-dir)

if(NOT EXISTS ${_yt_dlp_marker})
  message(STATUS "Fetching the yt-dlp package (scripts/fetch-yt-dlp)")
  execute_process(COMMAND ${_tavrane_root}/scripts/fetch-yt-dlp RESULT_VARIABLE _fetch_result)
  if(NOT _fetch_result EQUAL 0)
    message(FATAL_ERROR "scripts/fetch-yt-dlp failed; run scripts/setup")
  endif()
endif()

file(STRINGS ${_yt_dlp_marker} _yt_dlp_python_subdir LIMIT_COUNT 1)
get_filename_component(_yt_dlp_python_dir ${_yt_dlp_python_subdir} ABSOLUTE BASE_DIR ${_tavrane_root}/.cache/yt-dlp)
set(_yt_dlp_version_file ${_yt_dlp_python_dir}/yt_dlp/version.py)
if(NOT EXISTS ${_yt_dlp_version_file})
  message(FATAL_ERROR "The yt-dlp package is missing at ${_yt_dlp_python_dir}; run scripts/fetch-yt-dlp")
endif()
file(STRINGS ${_yt_dlp_version_file} _yt_dlp_version_line REGEX "^__version__ = ")
string(REGEX REPLACE "^__version__ = '([^']+)'.*" "\\1" _yt_dlp_version "${_yt_dlp_version_line}")
set(TAVRANE_BUNDLED_YT_DLP_VERSION ${_yt_dlp_version} CACHE INTERNAL "The version of the bundled yt-dlp")
message(STATUS "Bundled yt-dlp: ${TAVRANE_BUNDLED_YT_DLP_VERSION}")

# The interpreter the zip application names: its modules are compiled for it.
set(TAVRANE_SYSTEM_PYTHON /usr/bin/python3 CACHE FILEPATH "The system's python3, which runs the bundled yt-dlp")
file(GLOB_RECURSE _yt_dlp_sources CONFIGURE_DEPENDS ${_yt_dlp_python_dir}/yt_dlp/*.py)
set(TAVRANE_BUNDLED_YT_DLP ${TAVRANE_DATA_DIR}/tools/yt-dlp CACHE INTERNAL "The bundled yt-dlp in the build tree")
add_custom_command(OUTPUT ${TAVRANE_BUNDLED_YT_DLP}
  COMMAND ${TAVRANE_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/make_yt_dlp_zipapp.py ${_yt_dlp_python_dir}
    ${TAVRANE_BUNDLED_YT_DLP}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/make_yt_dlp_zipapp.py ${_yt_dlp_sources} ${_yt_dlp_marker}
  COMMENT "Making the bundled yt-dlp ${TAVRANE_BUNDLED_YT_DLP_VERSION}"
  VERBATIM)
add_custom_target(tavrane_bundled_yt_dlp ALL DEPENDS ${TAVRANE_BUNDLED_YT_DLP})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_yt_dlp_marker} ${_yt_dlp_version_file})
install(PROGRAMS ${TAVRANE_BUNDLED_YT_DLP} DESTINATION data/tools)
