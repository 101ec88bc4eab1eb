# Install step (install(SCRIPT)): the desktop entry with the installed program's absolute path,
# quoted and escaped as an Exec key needs it. Given QUORVANE_ENTREE_BUREAU (the source entry)
# and QUORVANE_ENTREE_BUREAU_ECRITE (a folder where the written entry is made before it is
# installed).
set(_quorvane_programme "${CMAKE_INSTALL_PREFIX}/bin/quorvane")
get_filename_component(_quorvane_programme "${_quorvane_programme}" ABSOLUTE)
# A path with a reserved character is quoted, and inside the quotes " ` $ and \ are escaped with
# a backslash.
set(_quorvane_exec "${_quorvane_programme}")
if(_quorvane_exec MATCHES "[] \t\n\"'\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" _quorvane_exec "${_quorvane_exec}")
  foreach(_quorvane_c "\"" "`" "$")
    string(REPLACE "${_quorvane_c}" "\\${_quorvane_c}" _quorvane_exec "${_quorvane_exec}")
  endforeach()
  set(_quorvane_exec "\"${_quorvane_exec}\"")
endif()
# Then the key's own escapes: a backslash doubled, a percent sign doubled.
string(REPLACE "\\" "\\\\" _quorvane_exec "${_quorvane_exec}")
string(REPLACE "%" "%%" _quorvane_exec "${_quorvane_exec}")

file(READ "${QUORVANE_ENTREE_BUREAU}" _quorvane_entree)
set(_quorvane_ligne "\nExec=quorvane %f\n")
string(FIND "${_quorvane_entree}" "${_quorvane_ligne}" _quorvane_position)
if(_quorvane_position LESS 0)
  message(FATAL_ERROR "${QUORVANE_ENTREE_BUREAU}: no line \"Exec=quorvane %f\"")
endif()
string(REPLACE "${_quorvane_ligne}" "\nExec=${_quorvane_exec} %f\n" _quorvane_entree "${_quorvane_entree}")
# A folder of this install's own: installs of one build may run side by side.
string(RANDOM LENGTH 12 _quorvane_unique)
set(_quorvane_dossier "${QUORVANE_ENTREE_BUREAU_ECRITE}/${_quorvane_unique}")
file(WRITE "${_quorvane_dossier}/quorvane.desktop" "${_quorvane_entree}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
  FILES "${_quorvane_dossier}/quorvane.desktop")
file(REMOVE_RECURSE "${_quorvane_dossier}")
