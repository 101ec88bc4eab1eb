# Install step (install(SCRIPT)), run before anything is copied: every folder the installation
# makes is made here first, mode 0755, whatever the installing umask (mkdir masks the mode CMake
# asks with it, so under umask 077 another account could reach nothing installed). Folders that
# exist already are left as they are. Given QUORVANE_DOSSIERS_INSTALLES (folders relative to the
# prefix) and QUORVANE_ICONES_DESSINEES (the build's icon theme folder). For the uninstall
# (cmake/releve_installation.cmake) it leaves QUORVANE_DOSSIERS_FAITS, the folders it made, and
# QUORVANE_CACHES_AVANT, what the desktop tools' folders held before.
get_filename_component(_quorvane_prefixe "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
# The icon theme's folders, as the build drew them.
set(_quorvane_icones)
if(QUORVANE_ICONES_DESSINEES)
  file(GLOB_RECURSE _quorvane_icones LIST_DIRECTORIES true RELATIVE "${QUORVANE_ICONES_DESSINEES}"
    "${QUORVANE_ICONES_DESSINEES}/hicolor/*")
endif()
foreach(_quorvane_i IN LISTS _quorvane_icones)
  if(IS_DIRECTORY "${QUORVANE_ICONES_DESSINEES}/${_quorvane_i}")
    list(APPEND QUORVANE_DOSSIERS_INSTALLES "share/icons/${_quorvane_i}")
  endif()
endforeach()
set(QUORVANE_DOSSIERS_FAITS)
foreach(_quorvane_d IN LISTS QUORVANE_DOSSIERS_INSTALLES)
  # The missing folders from the top down.
  set(_quorvane_manquants)
  set(_quorvane_chemin "$ENV{DESTDIR}${_quorvane_prefixe}/${_quorvane_d}")
  while(NOT EXISTS "${_quorvane_chemin}" AND NOT IS_SYMLINK "${_quorvane_chemin}")
    list(PREPEND _quorvane_manquants "${_quorvane_chemin}")
    get_filename_component(_quorvane_parent "${_quorvane_chemin}" DIRECTORY)
    if(_quorvane_parent STREQUAL _quorvane_chemin)
      break()
    endif()
    set(_quorvane_chemin "${_quorvane_parent}")
  endwhile()
  foreach(_quorvane_m IN LISTS _quorvane_manquants)
    file(MAKE_DIRECTORY "${_quorvane_m}")
    file(CHMOD "${_quorvane_m}" DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    list(APPEND QUORVANE_DOSSIERS_FAITS "${_quorvane_m}")
  endforeach()
endforeach()
set(QUORVANE_CACHES_AVANT)
foreach(_quorvane_d share/mime share/applications share/icons/hicolor)
  file(GLOB _quorvane_entrees LIST_DIRECTORIES true "$ENV{DESTDIR}${_quorvane_prefixe}/${_quorvane_d}/*")
  list(APPEND QUORVANE_CACHES_AVANT ${_quorvane_entrees})
endforeach()
