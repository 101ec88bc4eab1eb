# Install step (install(SCRIPT)), run last by a source install (no DESTDIR: a package removes its
# own files): installs the uninstall script (cmake/desinstalle.sh) and, beside it, what it
# removes, share/quorvane/installation.txt, one "<kind> <path>" a line:
#   prefixe  the prefix
#   fichier  a file the install put there
#   dossier  a folder it made
#   fait     an entry a desktop tool's run made in its folder (a cache, the MIME database's files)
# An earlier install's record into the prefix is kept in it: what that one made, this one found.
# Given QUORVANE_DESINSTALLE (the script), QUORVANE_RELEVE_ECRIT (a folder where the record is
# written before it is installed) and what cmake/dossiers_installation.cmake left.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
get_filename_component(_quorvane_prefixe "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(_quorvane_dossier_installe "${_quorvane_prefixe}/share/quorvane")
set(_quorvane_releve "${_quorvane_dossier_installe}/installation.txt")
set(_quorvane_lignes "prefixe ${_quorvane_prefixe}")
if(EXISTS "${_quorvane_releve}")
  file(STRINGS "${_quorvane_releve}" _quorvane_anciennes)
  foreach(_quorvane_l IN LISTS _quorvane_anciennes)
    if(_quorvane_l MATCHES "^(fichier|dossier|fait) ")
      list(APPEND _quorvane_lignes "${_quorvane_l}")
    endif()
  endforeach()
endif()
foreach(_quorvane_d IN LISTS QUORVANE_DOSSIERS_FAITS)
  list(APPEND _quorvane_lignes "dossier ${_quorvane_d}")
endforeach()
foreach(_quorvane_d share/mime share/applications share/icons/hicolor)
  file(GLOB _quorvane_entrees LIST_DIRECTORIES true "${_quorvane_prefixe}/${_quorvane_d}/*")
  foreach(_quorvane_e IN LISTS _quorvane_entrees)
    # Neither there before nor installed nor made by the install (the install script runs
    # under CMake's old policies: no IN_LIST).
    list(FIND QUORVANE_CACHES_AVANT "${_quorvane_e}" _quorvane_avant)
    list(FIND CMAKE_INSTALL_MANIFEST_FILES "${_quorvane_e}" _quorvane_installe)
    list(FIND QUORVANE_DOSSIERS_FAITS "${_quorvane_e}" _quorvane_dossier)
    if(_quorvane_avant EQUAL -1 AND _quorvane_installe EQUAL -1 AND _quorvane_dossier EQUAL -1)
      list(APPEND _quorvane_lignes "fait ${_quorvane_e}")
    endif()
  endforeach()
endforeach()
foreach(_quorvane_f IN LISTS CMAKE_INSTALL_MANIFEST_FILES ITEMS "${_quorvane_dossier_installe}/desinstalle.sh" "${_quorvane_releve}")
  list(APPEND _quorvane_lignes "fichier ${_quorvane_f}")
endforeach()
list(REMOVE_DUPLICATES _quorvane_lignes)
string(REPLACE ";" "\n" _quorvane_texte "${_quorvane_lignes}")
# A folder of this install's own: installs of one build may run side by side.
string(RANDOM LENGTH 12 _quorvane_unique)
set(_quorvane_ecrit "${QUORVANE_RELEVE_ECRIT}/${_quorvane_unique}")
file(WRITE "${_quorvane_ecrit}/installation.txt" "${_quorvane_texte}\n")
file(INSTALL DESTINATION "${_quorvane_dossier_installe}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES "${QUORVANE_DESINSTALLE}" "${_quorvane_ecrit}/installation.txt")
# Its time is the install's end, to the nanosecond (the copy keeps whole seconds): the uninstall
# tells by it another program's files put there since.
file(TOUCH "${_quorvane_releve}")
file(REMOVE_RECURSE "${_quorvane_ecrit}")
