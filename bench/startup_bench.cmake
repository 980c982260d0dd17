# The start-up benchmark compares the program with a bare QML window on the same backend.
add_executable(startup_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/support/bare_window_main.cpp)
target_link_libraries(startup_bare_window PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick)
tavrane_warnings(startup_bare_window)
add_dependencies(startup_bench startup_bare_window Tavrane)
target_compile_definitions(startup_bench PRIVATE
  TAVRANE_PROGRAM="$<TARGET_FILE:Tavrane>"
  BARE_WINDOW_PROGRAM="$<TARGET_FILE:startup_bare_window>"
  BUNDLED_TOOLS_FOLDER="${TAVRANE_DATA_DIR}/tools")
# The screen is read from the X server, as a user's eye sees it.
find_package(X11 REQUIRED)
target_sources(startup_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/screen_probe.cpp)
target_link_libraries(startup_bench PRIVATE X11::X11 Qt6::Gui)
