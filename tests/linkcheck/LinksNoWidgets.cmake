# Checks that a built executable runs without Qt Widgets and Qt PrintSupport: neither library is
# among what the dynamic loader loads for it (ldd). Run as:
#   cmake -DEXE=<executable> -P LinksNoWidgets.cmake
cmake_minimum_required(VERSION 3.25)

find_program(_ldd ldd REQUIRED)
execute_process(COMMAND ${_ldd} ${EXE} OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ldd ${EXE} failed: ${_err}")
endif()
if(NOT _out MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd ${EXE} lists no Qt library at all:\n${_out}")
endif()
string(REGEX MATCHALL "libQt6(Widgets|PrintSupport)[^ \t\n]*" _found "${_out}")
if(_found)
  list(REMOVE_DUPLICATES _found)
  message(FATAL_ERROR "${EXE} links ${_found}")
endif()
message(STATUS "${EXE} links no Widgets")
