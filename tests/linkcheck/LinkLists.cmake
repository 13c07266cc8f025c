# The link lists CMake gives the logic targets: each target's LINK_LIBRARIES and
# INTERFACE_LINK_LIBRARIES, followed through every target they name, must reach no Qt Widgets or
# PrintSupport, no ui library and no windows library. The linker drops a library none of whose
# symbols is used (--as-needed), so the loader's list (LinksNoWidgets.cmake) alone would pass a
# logic library that names Widgets without using it yet.
#
# Included by tests/CMakeLists.txt: wexil_write_link_faults(<file> <target>...) writes one line
# a target, "<target>: ok" or "<target>: <target> -> ... -> <what it should not reach>", for
# CheckLinkLists.cmake to read.

# The chains from `target` to what a logic target must not reach, in `out`.
function(wexil_link_faults target out)
  set(_queue ${target})
  set(_seen ${target})
  set(_faults "")
  string(MAKE_C_IDENTIFIER "${target}" _key)
  set(_via_${_key} "${target}")
  while(_queue)
    list(POP_FRONT _queue _t)
    string(MAKE_C_IDENTIFIER "${_t}" _tkey)
    set(_libs "")
    get_target_property(_type ${_t} TYPE)
    get_target_property(_imported ${_t} IMPORTED)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY" AND NOT _imported)
      get_target_property(_l ${_t} LINK_LIBRARIES)
      if(_l)
        list(APPEND _libs ${_l})
      endif()
    endif()
    get_target_property(_il ${_t} INTERFACE_LINK_LIBRARIES)
    if(_il)
      list(APPEND _libs ${_il})
    endif()
    foreach(_lib IN LISTS _libs)
      if(_lib MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(_lib "${CMAKE_MATCH_1}")
      endif()
      if(_lib MATCHES "^\\$<")
        continue()  # a condition of the build type or platform: no library of ours
      endif()
      if(TARGET ${_lib})
        get_target_property(_aliased ${_lib} ALIASED_TARGET)
        if(_aliased)
          set(_lib ${_aliased})
        endif()
      endif()
      if(_lib IN_LIST _seen)
        continue()
      endif()
      list(APPEND _seen ${_lib})
      string(MAKE_C_IDENTIFIER "${_lib}" _lkey)
      set(_via_${_lkey} "${_via_${_tkey}} -> ${_lib}")
      if(_lib MATCHES "^Qt[0-9]*::(Widgets|PrintSupport)" OR _lib MATCHES "Qt[0-9]*(Widgets|PrintSupport)"
         OR _lib STREQUAL "wexil_ui" OR _lib MATCHES "_windows$")
        list(APPEND _faults "${_via_${_lkey}}")
      elseif(TARGET ${_lib})
        list(APPEND _queue ${_lib})
      endif()
    endforeach()
  endwhile()
  set(${out} "${_faults}" PARENT_SCOPE)
endfunction()

function(wexil_write_link_faults file)
  set(_text "")
  foreach(_t IN LISTS ARGN)
    if(NOT TARGET ${_t})
      string(APPEND _text "${_t}: no such target\n")
      continue()
    endif()
    wexil_link_faults(${_t} _faults)
    if(_faults)
      foreach(_f IN LISTS _faults)
        string(APPEND _text "${_t}: ${_f}\n")
      endforeach()
    else()
      string(APPEND _text "${_t}: ok\n")
    endif()
  endforeach()
  file(WRITE "${file}" "${_text}")
endfunction()

# The logic targets of the build: every library and executable defined in `dir` and the folders
# under it, less the window side and the check's own planted targets, in `out`. The window side
# is the shared window layer, each folder's windows and their tests (named *_windows), the program
# and the benchmarks of the editor and the lists (all open windows), and the tests of the folders
# that are windows themselves (ui, textlayer) or compose documents as their windows do (layout,
# the printed documents' table). Every other library and executable is a logic target: a new one
# is checked without being named here, and a new window target not named so is reported.
function(wexil_logic_targets dir out)
  set(_window_side wexil_ui WEXIL wexil_bench wexil_bench_lists test_ui test_textlayer test_layout)
  set(_dirs ${dir})
  set(_targets "")
  while(_dirs)
    list(POP_FRONT _dirs _d)
    get_property(_sub DIRECTORY "${_d}" PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_sub})
    get_property(_defined DIRECTORY "${_d}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t IN LISTS _defined)
      get_target_property(_type ${_t} TYPE)
      if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
        continue()  # custom targets: no link list
      endif()
      if(_t MATCHES "_windows$" OR _t IN_LIST _window_side OR _t MATCHES "^linkcheck_planted_")
        continue()
      endif()
      list(APPEND _targets ${_t})
    endforeach()
  endwhile()
  list(SORT _targets)
  set(${out} "${_targets}" PARENT_SCOPE)
endfunction()

# wexil_write_link_faults over the logic targets of the whole build (called when every target
# exists: deferred to the end of the top folder).
function(wexil_write_logic_link_faults file)
  wexil_logic_targets("${PROJECT_SOURCE_DIR}" _targets)
  wexil_write_link_faults("${file}" ${_targets})
endfunction()
