# Install step (install(SCRIPT)), run before anything is copied: every folder the installation
# makes is made here first, mode 0755, whatever the installing umask (mkdir masks the mode CMake
# asks with it, so under umask 077 another account could reach nothing installed). Folders that
# exist already are left as they are. Given QUORVANE_DOSSIERS_INSTALLES (folders relative to the
# prefix).
get_filename_component(_quorvane_prefixe "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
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
  endforeach()
endforeach()
