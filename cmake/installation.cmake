# `cmake --install`: the program, its engine library and modules, the font library, the desktop
# entry, the state-file type and the application icon.
#   <prefix>/bin/quorvane
#   <prefix>/lib/quorvane/        libquorvane_moteur.so, libquorvane_interface.so, libquorvane_graphique.so
#   <prefix>/share/quorvane/      library_A.bin and .Quorvane_6_server.bin, the computer-wide
#                                 origin server settings (the program looks in ../share/quorvane
#                                 beside bin/); a source install's desinstalle.sh and the record
#                                 of what it removes, installation.txt
#   <prefix>/share/applications/quorvane.desktop
#   <prefix>/share/mime/packages/quorvane.xml
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/quorvane.png
# The program loads its modules from ../lib/quorvane beside itself (app/src/processus.cpp), so
# the library folder is fixed, whatever CMAKE_INSTALL_LIBDIR says.
if(QUORVANE_FUZZ OR QUORVANE_TSAN)
  return()
endif()
set(QUORVANE_DOSSIER_LIB lib/quorvane)

# Folders and files get the modes below whatever the installing umask: folders 0755 (made first,
# cmake/dossiers_installation.cmake), the program 0755, every other file 0644 (the libraries
# too: set on each file as it is copied), and the caches the desktop tools write are made under
# umask 022.
set(_dossiers bin ${QUORVANE_DOSSIER_LIB} share/quorvane share/applications share/mime/packages)
if(QUORVANE_ICONES)
  list(APPEND _dossiers share/icons)
endif()
install(CODE "set(QUORVANE_DOSSIERS_INSTALLES \"${_dossiers}\")
set(QUORVANE_ICONES_DESSINEES \"${QUORVANE_ICONES}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/dossiers_installation.cmake)

if(TARGET quorvane)
  set_target_properties(quorvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${QUORVANE_DOSSIER_LIB}")
  install(TARGETS quorvane RUNTIME DESTINATION bin)
endif()
foreach(_t quorvane_moteur quorvane_interface quorvane_graphique)
  if(TARGET ${_t})
    set_target_properties(${_t} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${_t} LIBRARY DESTINATION ${QUORVANE_DOSSIER_LIB}
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
if(TARGET bibliotheque_polices)
  install(FILES ${CMAKE_BINARY_DIR}/data/library_A.bin DESTINATION share/quorvane)
endif()
# The origin server settings an account without settings of its own starts from: those ./run.sh
# leaves, written by the same deployment tool. Kept out of data/, where the build tree's program
# would find them: that program starts from the account's own deployment only.
set(_origine ${CMAKE_BINARY_DIR}/reglages_origine/.Quorvane_6_server.bin)
add_custom_command(OUTPUT ${_origine}
  COMMAND ${CMAKE_COMMAND} -E env ${QUORVANE_ENV_OUTILS} $<TARGET_FILE:deploie_reglages_origine> ${_origine}
  DEPENDS deploie_reglages_origine
  COMMENT "Writing the installation's origin server settings"
  VERBATIM)
add_custom_target(reglages_origine_installation ALL DEPENDS ${_origine})
if(TARGET programme)
  add_dependencies(programme reglages_origine_installation)
endif()
# Whatever stands in their place (a link, a folder, a file of another account's or changed but
# of the same length and time, which an install would leave as up to date) is removed first: an
# install always leaves them as built, the installing account's.
install(CODE [[file(REMOVE_RECURSE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/quorvane/.Quorvane_6_server.bin")]])
install(FILES ${_origine} DESTINATION share/quorvane
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The desktop entry names the installed program by its absolute path in the final prefix (the
# desktop drops an entry whose program is not on its PATH): written at install time, when the
# prefix is known (`cmake --install --prefix`), never the DESTDIR staging folder.
install(CODE "set(QUORVANE_ENTREE_BUREAU \"${CMAKE_SOURCE_DIR}/desktop/quorvane.desktop\")
set(QUORVANE_ENTREE_BUREAU_ECRITE \"${CMAKE_BINARY_DIR}/installation\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/entree_bureau.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quorvane-mime.xml DESTINATION share/mime/packages
  RENAME quorvane.xml)
if(QUORVANE_ICONES)
  install(DIRECTORY ${QUORVANE_ICONES}/hicolor DESTINATION share/icons)
endif()

# A source install (no DESTDIR) is known to the desktop at once: the MIME, desktop-entry and icon
# caches of the prefix are brought up to date with the tools found. A staged install (DESTDIR)
# leaves them to the package's own triggers.
install(CODE [[
  function(quorvane_met_a_jour_cache outil dossier)
    unset(_quorvane_outil)
    find_program(_quorvane_outil NAMES ${outil} NO_CACHE)
    if(NOT _quorvane_outil OR NOT IS_DIRECTORY "${dossier}")
      return()
    endif()
    message(STATUS "Updating: ${dossier}")
    # What it writes is for every account to read, whatever the installing umask.
    execute_process(COMMAND /bin/sh -c "umask 022 && exec \"$0\" \"$@\"" "${_quorvane_outil}" ${ARGN} "${dossier}"
      RESULT_VARIABLE _r OUTPUT_QUIET)
    if(NOT _r EQUAL 0)
      message(WARNING "${outil} ${dossier} failed (${_r}); run it again by hand.")
    endif()
  endfunction()
  if("$ENV{DESTDIR}" STREQUAL "")
    quorvane_met_a_jour_cache(update-mime-database "${CMAKE_INSTALL_PREFIX}/share/mime")
    quorvane_met_a_jour_cache(update-desktop-database "${CMAKE_INSTALL_PREFIX}/share/applications")
    # Any prefix: its hicolor folder may have no index.theme of its own.
    quorvane_met_a_jour_cache(gtk-update-icon-cache "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor" -q -f -t)
  endif()
]])
# Last: the uninstall script and the record of what it removes (a source install only).
install(CODE "set(QUORVANE_DESINSTALLE \"${CMAKE_SOURCE_DIR}/cmake/desinstalle.sh\")
set(QUORVANE_RELEVE_ECRIT \"${CMAKE_BINARY_DIR}/installation\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/releve_installation.cmake)
