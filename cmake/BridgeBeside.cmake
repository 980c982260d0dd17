# tavrane_bridge_beside(<program target>): the script engine's bridge copied beside a program that
# opens it from its own folder, as the installed program does. The copy is a build step of its own
# on the bridge's file, one for each folder, so that a rebuilt bridge reaches every such folder
# even when no program there is linked again.
function(tavrane_bridge_beside target)
  get_target_property(_folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT _folder)
    get_target_property(_folder ${target} BINARY_DIR)
  endif()
  string(MD5 _key "${_folder}")
  set(_copy_target tavrane_bridge_beside_${_key})
  if(NOT TARGET ${_copy_target})
    set(_copy ${_folder}/jarvel_bridge${CMAKE_SHARED_LIBRARY_SUFFIX})
    add_custom_command(OUTPUT ${_copy}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:jarvel_bridge> ${_copy}
      DEPENDS jarvel_bridge
      VERBATIM)
    add_custom_target(${_copy_target} DEPENDS ${_copy})
  endif()
  add_dependencies(${target} ${_copy_target})
endfunction()
