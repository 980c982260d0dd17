# Compiler settings shared by every target of our own.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers need these to be cacheable.
  set(_tavrane_launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_tavrane_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_tavrane_launcher})
endif()

# Sources compile in batches of eight (unity builds): a full build, as CI makes it on a fresh
# checkout, takes a third of the time. So names private to a file must not clash with those of
# another file of its target. GCC's subobject-linkage warning misfires on the coroutine frames of
# batched files.
option(TAVRANE_UNITY_BUILD "Compile the sources of each target in batches" ON)
if(TAVRANE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endif()

option(TAVRANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TAVRANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors on our own code only; third-party headers come in as system includes.
function(tavrane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
endfunction()
