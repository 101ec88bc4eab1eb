# `cmake --install`: the program, its engine library and modules, the font library, the desktop
# entry, the state-file type and the application icon.
#   <prefix>/bin/quorvane
#   <prefix>/lib/quorvane/        libquorvane_moteur.so, libquorvane_interface.so, libquorvane_graphique.so
#   <prefix>/share/quorvane/      library_A.bin (the program looks in ../share/quorvane beside bin/)
#   <prefix>/share/applications/quorvane.desktop
#   <prefix>/share/mime/packages/quorvane.xml
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/quorvane.png
# The program loads its modules from ../lib/quorvane beside itself (app/src/processus.cpp), so
# the library folder is fixed, whatever CMAKE_INSTALL_LIBDIR says.
if(QUORVANE_FUZZ OR QUORVANE_TSAN)
  return()
endif()
set(QUORVANE_DOSSIER_LIB lib/quorvane)

if(TARGET quorvane)
  set_target_properties(quorvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${QUORVANE_DOSSIER_LIB}")
  install(TARGETS quorvane RUNTIME DESTINATION bin)
endif()
foreach(_t quorvane_moteur quorvane_interface quorvane_graphique)
  if(TARGET ${_t})
    set_target_properties(${_t} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${_t} LIBRARY DESTINATION ${QUORVANE_DOSSIER_LIB})
  endif()
endforeach()
if(TARGET bibliotheque_polices)
  install(FILES ${CMAKE_BINARY_DIR}/data/library_A.bin DESTINATION share/quorvane)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quorvane.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quorvane-mime.xml DESTINATION share/mime/packages
  RENAME quorvane.xml)
if(QUORVANE_ICONES)
  install(DIRECTORY ${QUORVANE_ICONES}/hicolor DESTINATION share/icons)
endif()
