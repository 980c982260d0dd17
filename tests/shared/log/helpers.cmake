# A program that logs many records and returns from main at once: the test checks that a normal
# exit writes every one of them.
add_executable(log_exit_writer ${CMAKE_CURRENT_SOURCE_DIR}/shared/log/log_exit_writer_main.cpp)
target_link_libraries(log_exit_writer PRIVATE tavrane_app)
tavrane_warnings(log_exit_writer)
add_dependencies(${_target} log_exit_writer)
target_compile_definitions(${_target} PRIVATE LOG_EXIT_WRITER_PATH="$<TARGET_FILE:log_exit_writer>")
