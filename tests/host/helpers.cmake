target_link_libraries(${_target} PRIVATE X11 tavrane_host)
if(TARGET Tavrane)
  add_dependencies(${_target} Tavrane)
endif()
