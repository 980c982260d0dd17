# Fonts, icons and flags from the npm packages pinned in package-lock.json (installed by
# scripts/setup), and the application's own images: copied into data/ of the build tree, where
# the application loads them at run time, and installed beside the program the same way.

set(_node_modules ${CMAKE_SOURCE_DIR}/node_modules)
if(NOT EXISTS ${_node_modules}/vazirmatn/fonts/ttf/Vazirmatn-Regular.ttf)
  message(FATAL_ERROR "The npm packages are missing (${_node_modules}): run scripts/setup")
endif()

set(_font_files "")
foreach(_weight Regular Medium SemiBold Bold ExtraBold Black)
  list(APPEND _font_files ${_node_modules}/vazirmatn/fonts/ttf/Vazirmatn-${_weight}.ttf)
endforeach()
list(APPEND _font_files ${_node_modules}/material-symbols/material-symbols-rounded.woff2)
file(GLOB _flag_files ${_node_modules}/flag-icons/flags/4x3/*.svg)
file(GLOB _branding_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/branding/*)

set(_copied "")
function(_tavrane_copy_assets files destination)
  foreach(_file ${files})
    get_filename_component(_name ${_file} NAME)
    set(_target_file ${TAVRANE_DATA_DIR}/${destination}/${_name})
    add_custom_command(OUTPUT ${_target_file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_file} ${_target_file}
      DEPENDS ${_file} VERBATIM)
    list(APPEND _copied ${_target_file})
  endforeach()
  set(_copied ${_copied} PARENT_SCOPE)
  install(FILES ${files} DESTINATION data/${destination})
endfunction()

_tavrane_copy_assets("${_font_files}" fonts)
_tavrane_copy_assets("${_flag_files}" flags)
_tavrane_copy_assets("${_branding_files}" branding)
add_custom_target(tavrane_assets ALL DEPENDS ${_copied})
