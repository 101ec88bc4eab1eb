# Unity builds (QUORVANE_UNITY, which ./test.sh turns on): the sources of a target are compiled
# in batches of eight, so the Qt and GoogleTest headers are parsed once per batch rather than
# once per file. The targets below have files that define the same names in their anonymous
# namespaces (test rows, helpers); they keep one object per file. A target that no longer
# builds as a batch after a change joins this list, or its files rename what they share.
set(QUORVANE_HORS_UNITE
  quorvane_ui_output
  quorvane_ui_polices
  quorvane_ui_server_fenetres
  quorvane_page_trans_fichier
  test_app
  test_transcription
  test_files
  test_fonts
  test_page_creer_fichier
  test_ui_objectif_options
  test_ui_tabs)

# In a batch every file is an included one, so GCC would take each test fixture kept in an
# anonymous namespace for a header's type (-Wsubobject-linkage): that warning is meant for headers.
if(QUORVANE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

function(quorvane_unite_exclusions)
  foreach(_c ${QUORVANE_HORS_UNITE})
    if(TARGET ${_c})
      set_target_properties(${_c} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()
