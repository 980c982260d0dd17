# Fonts, icons and flags from the npm packages pinned in package-lock.json (installed by
# scripts/setup), and the application's own images: made or copied into data/ of the build tree,
# where the application loads them at run time, and installed beside the program the same way.
#
# Every font ships as plain TrueType, so that nothing is unpacked at start: the interface fonts
# are converted from their web fonts, and the icon fonts hold only the icons the QML names
# (cmake/subset_icon_font.py). Both steps run Debian's python3 with fontTools and brotli.

set(TAVRANE_NODE_MODULES ${CMAKE_SOURCE_DIR}/node_modules CACHE PATH
  "The npm packages of package-lock.json, as installed by scripts/setup")
set(_node_modules ${TAVRANE_NODE_MODULES})
foreach(_package vazirmatn material-symbols roboto-fontface flag-icons)
  if(NOT EXISTS ${_node_modules}/${_package}/package.json)
    message(FATAL_ERROR "The npm package ${_package} is missing from ${_node_modules}: run scripts/setup")
  endif()
endforeach()

function(_tavrane_has_font_tools result interpreter)
  execute_process(COMMAND ${interpreter} -c "import brotli, fontTools.subset, fontTools.varLib.instancer"
    RESULT_VARIABLE _failed OUTPUT_QUIET ERROR_QUIET)
  if(_failed)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
find_program(TAVRANE_FONT_PYTHON NAMES python3 VALIDATOR _tavrane_has_font_tools
  DOC "A python3 that has fontTools and brotli (Debian: python3-fonttools, python3-brotli)")
if(NOT TAVRANE_FONT_PYTHON)
  message(FATAL_ERROR "No python3 with fontTools and brotli was found: run scripts/setup")
endif()

set(_fonts_dir ${TAVRANE_DATA_DIR}/fonts)
set(_made "")

# The interface fonts: Vazirmatn for right-to-left languages (TrueType already), Roboto for the
# others in the weights the interface uses (converted from WOFF2).
foreach(_weight Regular Medium SemiBold Bold ExtraBold Black)
  set(_source ${_node_modules}/vazirmatn/fonts/ttf/Vazirmatn-${_weight}.ttf)
  add_custom_command(OUTPUT ${_fonts_dir}/Vazirmatn-${_weight}.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_source} ${_fonts_dir}/Vazirmatn-${_weight}.ttf
    DEPENDS ${_source} VERBATIM)
  list(APPEND _made ${_fonts_dir}/Vazirmatn-${_weight}.ttf)
endforeach()
foreach(_weight Regular Medium Bold Black)
  set(_source ${_node_modules}/roboto-fontface/fonts/roboto/Roboto-${_weight}.woff2)
  add_custom_command(OUTPUT ${_fonts_dir}/Roboto-${_weight}.ttf
    COMMAND ${TAVRANE_FONT_PYTHON} -m fontTools.ttLib.woff2 decompress -q -o ${_fonts_dir}/Roboto-${_weight}.ttf ${_source}
    DEPENDS ${_source} VERBATIM)
  list(APPEND _made ${_fonts_dir}/Roboto-${_weight}.ttf)
endforeach()

# The icon fonts: every icon of the full font is indexed once; each change of the QML maps the
# icon names it uses to their code points (failing on a name the font lacks); the fonts are made
# again only when that map changes.
set(_icon_script ${CMAKE_SOURCE_DIR}/cmake/subset_icon_font.py)
set(_icon_source ${_node_modules}/material-symbols/material-symbols-rounded.woff2)
set(_icon_index ${CMAKE_CURRENT_BINARY_DIR}/material_symbols_index.txt)
set(_icon_map ${_fonts_dir}/MaterialSymbolsRounded.codepoints)
set(_computed_icons ${CMAKE_SOURCE_DIR}/app/controls/computed_icon_names.txt)
file(GLOB_RECURSE _qml_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.qml)
add_custom_command(OUTPUT ${_icon_index}
  COMMAND ${TAVRANE_FONT_PYTHON} ${_icon_script} index --font ${_icon_source} --output ${_icon_index}
  DEPENDS ${_icon_script} ${_icon_source} VERBATIM)
add_custom_command(OUTPUT ${_icon_map}
  COMMAND ${TAVRANE_FONT_PYTHON} ${_icon_script} scan --qml ${CMAKE_SOURCE_DIR}/app --extra ${_computed_icons}
    --index ${_icon_index} --output ${_icon_map}
  DEPENDS ${_icon_script} ${_icon_index} ${_computed_icons} ${_qml_files}
  COMMENT "Finding the icons the QML names" VERBATIM)
add_custom_command(OUTPUT ${_fonts_dir}/MaterialSymbolsRounded.ttf ${_fonts_dir}/MaterialSymbolsRoundedFilled.ttf
  COMMAND ${TAVRANE_FONT_PYTHON} ${_icon_script} fonts --font ${_icon_source} --map ${_icon_map}
    --output ${_fonts_dir}/MaterialSymbolsRounded.ttf --filled-output ${_fonts_dir}/MaterialSymbolsRoundedFilled.ttf
  DEPENDS ${_icon_script} ${_icon_source} ${_icon_map}
  COMMENT "Making the icon fonts" VERBATIM)
list(APPEND _made ${_icon_map} ${_fonts_dir}/MaterialSymbolsRounded.ttf ${_fonts_dir}/MaterialSymbolsRoundedFilled.ttf)
install(FILES ${_made} DESTINATION data/fonts)

file(GLOB _flag_files ${_node_modules}/flag-icons/flags/4x3/*.svg)
file(GLOB _branding_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/branding/*)
function(_tavrane_copy_assets files destination)
  foreach(_file ${files})
    get_filename_component(_name ${_file} NAME)
    set(_target_file ${TAVRANE_DATA_DIR}/${destination}/${_name})
    add_custom_command(OUTPUT ${_target_file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_file} ${_target_file}
      DEPENDS ${_file} VERBATIM)
    list(APPEND _made ${_target_file})
  endforeach()
  set(_made ${_made} PARENT_SCOPE)
  install(FILES ${files} DESTINATION data/${destination})
endfunction()
_tavrane_copy_assets("${_flag_files}" flags)
_tavrane_copy_assets("${_branding_files}" branding)
add_custom_target(tavrane_assets ALL DEPENDS ${_made})

# The program's icon (window, tray, desktop notifications), drawn into data/tools/icon.ico.
add_subdirectory(${CMAKE_SOURCE_DIR}/cmake/app_icon ${CMAKE_BINARY_DIR}/app_icon)
add_dependencies(tavrane_assets tavrane_app_icon)
install(FILES ${TAVRANE_APP_ICON_FILE} DESTINATION data/tools)
