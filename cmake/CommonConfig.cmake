# Language level, warnings and Qt defines shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

option(WEXIL_WARNINGS_AS_ERRORS "Treat warnings of the program's own libraries as errors" ON)

# Every target, the tests included.
add_library(wexil_common INTERFACE)
target_compile_options(wexil_common INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wno-missing-field-initializers>
  $<$<COMPILE_LANG_AND_ID:CXX,MSVC>:/utf-8 /W4 /permissive->
  $<$<COMPILE_LANG_AND_ID:C,MSVC>:/utf-8>)
target_compile_definitions(wexil_common INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_DISABLE_DEPRECATED_BEFORE=0x060000)

# The program's own libraries and executable (linked PRIVATE, so the tests do not inherit it):
# pedantic, shadowing and narrowing warnings, and warnings as errors. -Wsign-conversion stays off: Qt's signed sizes against the C libraries' unsigned ones
# would need a cast on every call without catching faults.
add_library(wexil_strict INTERFACE)
target_compile_options(wexil_strict INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wpedantic -Wshadow -Wconversion>
  $<$<AND:$<BOOL:${WEXIL_WARNINGS_AS_ERRORS}>,$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>>:-Werror>
  $<$<AND:$<BOOL:${WEXIL_WARNINGS_AS_ERRORS}>,$<COMPILE_LANG_AND_ID:CXX,MSVC>>:/WX>)
# No implicit QString from char*, for every library but the structure upgrade's tables of
# statements (schema/), which are written as plain literals.
add_library(wexil_no_ascii_cast INTERFACE)
target_compile_definitions(wexil_no_ascii_cast INTERFACE QT_NO_CAST_FROM_ASCII)

# Precompiled Qt headers (-DWEXIL_PCH=ON): one header per group of targets whose compile flags
# match (the program's libraries, its window libraries, the tests); the first target of a group
# builds it and the others reuse it. Off by default: switching it either way recompiles everything
# and misses every object the compiler cache holds, and on the Debian 12 machines measured a whole
# cold build with it took about twice the CPU time (the headers' debug information is large, and
# every compilation maps it in).
option(WEXIL_PCH "Precompile the Qt headers" OFF)
function(wexil_pch target group)
  if(NOT WEXIL_PCH)
    return()
  endif()
  get_property(_owner GLOBAL PROPERTY WEXIL_PCH_OWNER_${group})
  if(_owner)
    target_precompile_headers(${target} REUSE_FROM ${_owner})
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${group}.h)
    set_property(GLOBAL PROPERTY WEXIL_PCH_OWNER_${group} ${target})
  endif()
endfunction()

# The compiler cache, when installed (tools/build shares it between checkouts). With precompiled
# headers it needs the sloppiness that lets it cache compilations which use them.
find_program(WEXIL_CCACHE ccache)
if(WEXIL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_launcher ${WEXIL_CCACHE})
  if(WEXIL_PCH)
    set(_launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${WEXIL_CCACHE})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
