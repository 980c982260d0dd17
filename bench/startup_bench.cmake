# The start-up benchmark compares the program with a bare QML window on the same backend, and
# with the least that any window of the application's stack pays.
add_executable(startup_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/support/bare_window_main.cpp)
target_link_libraries(startup_bare_window PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick)
tavrane_warnings(startup_bare_window)
add_executable(startup_stack_floor ${CMAKE_CURRENT_SOURCE_DIR}/support/stack_floor_main.cpp)
target_link_libraries(startup_stack_floor PRIVATE Qt6::Widgets Qt6::Network Qt6::DBus Qt6::Qml Qt6::Quick SQLiteCpp)
tavrane_warnings(startup_stack_floor)
add_dependencies(startup_bench startup_bare_window startup_stack_floor Tavrane)
target_compile_definitions(startup_bench PRIVATE
  TAVRANE_PROGRAM="$<TARGET_FILE:Tavrane>"
  BARE_WINDOW_PROGRAM="$<TARGET_FILE:startup_bare_window>"
  STACK_FLOOR_PROGRAM="$<TARGET_FILE:startup_stack_floor>"
  BUNDLED_TOOLS_FOLDER="${TAVRANE_DATA_DIR}/tools")
# The screen is read from the X server, as a user's eye sees it.
find_package(X11 REQUIRED)
target_sources(startup_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/screen_probe.cpp)
target_link_libraries(startup_bench PRIVATE X11::X11 Qt6::Gui)
