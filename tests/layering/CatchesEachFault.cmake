# Runs CheckLayers.cmake over the bad tree (tests/layering/bad) and asserts that it reports each
# planted fault, one file a kind, and nothing else: the files of the tree that break no rule
# (the shell's windows tying two folders' windows together, the allowed includes beside each
# fault) stay unreported. Run as:
#   cmake -DCHECK=<CheckLayers.cmake> -DSOURCE_DIR=<bad tree> -DWIDGETS_INCLUDE_DIRS=<a|b|c> -P CatchesEachFault.cmake
cmake_minimum_required(VERSION 3.25)

set(_expected
  "platform/Bad.h: widgets header: #include <QWidget>"
  "decl/Model.cpp: widgets header: #include <QtWidgets/QDialog>"
  "reports/WidgetsHeader.h: widgets header: #include <QPrinter>"
  "paperless/UiHeader.cpp: ui header: #include \"ui/ModalDialog.h\""
  "shortdecl/WindowsFolder.cpp: windows folder: #include \"shortdecl/windows/frmShort.h\""
  "core/Up.cpp: folder above: #include \"shell/MDIForm1.h\""
  "decl/FolderAbove.cpp: folder above: #include \"paperless/SendRun.h\""
  "masterdata/windows/OtherWindows.cpp: other folder's windows: #include \"shortdecl/windows/frmShort.h\"")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DWIDGETS_INCLUDE_DIRS=${WIDGETS_INCLUDE_DIRS} -P ${CHECK}
  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
string(APPEND _out "${_err}")
if(_rc EQUAL 0)
  message(FATAL_ERROR "the check passed the bad tree:\n${_out}")
endif()

string(REPLACE "\n" ";" _lines "${_out}")
set(_reported "")
foreach(l IN LISTS _lines)
  if(l MATCHES "^-- (.+: (widgets header|ui header|windows folder|folder above|other folder's windows): .*)$")
    list(APPEND _reported "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(_missing "")
foreach(e IN LISTS _expected)
  if(NOT e IN_LIST _reported)
    list(APPEND _missing "${e}")
  endif()
endforeach()
set(_extra "")
foreach(r IN LISTS _reported)
  if(NOT r IN_LIST _expected)
    list(APPEND _extra "${r}")
  endif()
endforeach()
list(LENGTH _expected _n)
if(_missing OR _extra OR NOT _out MATCHES "[^0-9]${_n} layering faults")
  string(REPLACE ";" "\n  " _missing "${_missing}")
  string(REPLACE ";" "\n  " _extra "${_extra}")
  message(FATAL_ERROR "not reported:\n  ${_missing}\nreported beyond the planted faults:\n  ${_extra}\noutput:\n${_out}")
endif()
message(STATUS "each planted fault reported")
