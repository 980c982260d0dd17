# The icon font script runs under the interpreter the build found for it.
target_compile_definitions(${_target} PRIVATE TAVRANE_FONT_PYTHON="${TAVRANE_FONT_PYTHON}")
