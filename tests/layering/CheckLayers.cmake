# Checks that every folder's includes point down the layers.
#
# A folder's logic (every file of <folder>/ outside <folder>/windows/) includes only its own
# folder and the logic folders below it (the lists below), no "ui/" header, nothing of a
# "windows/" folder and no header of QtWidgets or QtPrintSupport. The windows of a folder
# (<folder>/windows/) may include ui/, their own windows and the logic their folder's logic may
# include; another folder's windows are reached only through the shell, whose windows may
# include any folder's windows.
#
# Each fault is one line "<file>: <kind>: <include line>", the kinds being
#   widgets header | ui header | windows folder | folder above | other folder's windows
# and the run ends with "<n> layering faults". Run as:
#   cmake -DSOURCE_DIR=<tree> -DWIDGETS_INCLUDE_DIRS=<a|b|c> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" _dirs "${WIDGETS_INCLUDE_DIRS}")
set(_widget_dirs "")
foreach(d IN LISTS _dirs)
  if(d MATCHES "/Qt(Widgets|PrintSupport)/?$")
    list(APPEND _widget_dirs "${d}")
  endif()
endforeach()
if(NOT _widget_dirs)
  message(FATAL_ERROR "No QtWidgets include folder among: ${WIDGETS_INCLUDE_DIRS}")
endif()

# The logic folders a folder's logic may include, lowest layers first (its windows may include
# the same). ui is the shared window layer: it may include Widgets headers.
set(_allowed_platform platform)
set(_allowed_core platform core)
set(_allowed_schema platform core schema)
set(_allowed_decl platform core decl)
set(_allowed_ui platform core ui)
set(_allowed_shortdecl platform core decl shortdecl)
set(_allowed_reports platform core decl reports)
set(_allowed_decprint platform core decl reports decprint)
set(_allowed_containerdocs platform core decl reports containerdocs)
set(_allowed_paperless platform core decl reports decprint paperless)
set(_allowed_refdownload platform core refdownload)
set(_allowed_masterdata platform core masterdata)
set(_allowed_shell platform core schema decl shell)
set(_folders platform core schema decl ui shortdecl reports decprint containerdocs paperless
             refdownload masterdata shell)
set(_window_layers ui)
# Folders whose windows are not split out yet (none left): their files are checked as windows of
# the folder.
set(_not_split_yet "")

set(_faults 0)
macro(_fault kind)
  message(STATUS "${_rel}: ${kind}: ${line}")
  math(EXPR _faults "${_faults} + 1")
endmacro()

foreach(folder IN LISTS _folders)
  file(GLOB_RECURSE _files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(f IN LISTS _files)
    file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${f}")
    set(_windows FALSE)
    if(_rel MATCHES "^${folder}/windows/" OR folder IN_LIST _window_layers OR folder IN_LIST _not_split_yet)
      set(_windows TRUE)
    endif()
    file(STRINGS "${f}" _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS _lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/([^\"]*)\"")
        set(_to "${CMAKE_MATCH_1}")
        set(_rest "${CMAKE_MATCH_2}")
        set(_to_windows FALSE)
        if(_rest MATCHES "^windows/")
          set(_to_windows TRUE)
        endif()
        if(NOT _windows)
          if(_to STREQUAL "ui")
            _fault("ui header")
          elseif(_to_windows)
            _fault("windows folder")
          elseif(NOT _to IN_LIST _allowed_${folder})
            _fault("folder above")
          endif()
        elseif(_to_windows)
          if(NOT _to STREQUAL folder AND NOT folder STREQUAL "shell")
            _fault("other folder's windows")
          endif()
        elseif(NOT _to IN_LIST _allowed_${folder} AND NOT _to STREQUAL "ui" AND NOT folder STREQUAL "shell")
          _fault("folder above")
        endif()
      elseif(NOT _windows AND line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(_h "${CMAKE_MATCH_1}")
        set(_bad FALSE)
        if(_h MATCHES "^Qt(Widgets|PrintSupport)(/|$)")
          set(_bad TRUE)
        elseif(NOT _h MATCHES "/")
          foreach(d IN LISTS _widget_dirs)
            if(EXISTS "${d}/${_h}")
              set(_bad TRUE)
            endif()
          endforeach()
        endif()
        if(_bad)
          _fault("widgets header")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults GREATER 0)
  message(FATAL_ERROR "${_faults} layering faults")
endif()
message(STATUS "layers hold")
