# Unity builds (QUORVANE_UNITY, which ./test.sh turns on): the sources of a target are compiled
# in batches of eight, so the Qt and GoogleTest headers are parsed once per batch rather than
# once per file. The files below define a name that another file of their target also defines
# in its anonymous namespace (test rows, helpers): each is compiled on its own. A file that
# stops a batch from building after a change joins this list, or renames what it shares.
set(QUORVANE_HORS_UNITE
  "quorvane_ui_output ui/output/src/fenetres_sortie.cpp"
  "quorvane_ui_polices ui/pages/polices/src/csp_polices_manu.cpp"
  "quorvane_ui_server_fenetres ui/server/fenetres/src/w_serveur_erreur_simple.cpp
     ui/server/fenetres/src/w_serveur_erreurs_liste.cpp
     ui/server/fenetres/src/w_serveur_ligne_commande.cpp ui/server/fenetres/src/w_serveur_seul.cpp"
  "quorvane_page_trans_fichier ui/pages/trans_fichier/src/w_previsu_table.cpp")

# In a batch every file is an included one, so GCC would take each test fixture kept in an
# anonymous namespace for a header's type (-Wsubobject-linkage): that warning is meant for headers.
if(QUORVANE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

function(quorvane_unite_exclusions)
  foreach(_ligne ${QUORVANE_HORS_UNITE})
    separate_arguments(_mots UNIX_COMMAND "${_ligne}")
    list(POP_FRONT _mots _cible)
    if(NOT TARGET ${_cible})
      continue()
    endif()
    foreach(_f ${_mots})
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${_f} TARGET_DIRECTORY ${_cible}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endforeach()
endfunction()
