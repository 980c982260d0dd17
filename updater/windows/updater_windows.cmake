# The Windows installer: plain Win32, no Qt, linked statically so that it runs from a temporary
# copy without any library beside it.
add_executable(tavrane_updater WIN32
  ${CMAKE_CURRENT_LIST_DIR}/updater_main_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/powershell_install.cpp
  ${CMAKE_CURRENT_LIST_DIR}/powershell_install.h
  ${CMAKE_CURRENT_LIST_DIR}/updater.rc)
set_target_properties(tavrane_updater PROPERTIES OUTPUT_NAME updater AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(tavrane_updater PRIVATE tavrane_updater_core shell32 user32)
target_compile_definitions(tavrane_updater PRIVATE UNICODE _UNICODE)
if(MINGW)
  target_link_options(tavrane_updater PRIVATE -municode -static)
endif()
tavrane_warnings(tavrane_updater)
install(TARGETS tavrane_updater RUNTIME DESTINATION .)
