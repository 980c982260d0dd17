# A program that writes a running download's status and then its progress until it is killed:
# the test kills it and reads what the file kept.
add_executable(progress_writer ${CMAKE_CURRENT_SOURCE_DIR}/services/database/progress_writer_main.cpp)
target_link_libraries(progress_writer PRIVATE tavrane_app)
tavrane_warnings(progress_writer)
add_dependencies(${_target} progress_writer)
target_compile_definitions(${_target} PRIVATE PROGRESS_WRITER_PATH="$<TARGET_FILE:progress_writer>")
