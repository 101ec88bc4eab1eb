# Unity builds (QUORVANE_UNITY, which ./test.sh turns on in its sanitizer and fuzzing trees;
# test executables in every tree): the sources of a target are compiled in batches of eight, so
# the Qt and GoogleTest headers are parsed once per batch rather than once per file. Every file
# of a target may share a batch with any other: names kept at file scope (anonymous namespace,
# statics, test rows, fixtures) are unique within their target, and a helper two files need
# lives once in a header of their folder.

# In a batch every file is an included one, so GCC would take each test fixture kept in an
# anonymous namespace for a header's type (-Wsubobject-linkage): that warning is meant for headers.
if(QUORVANE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()
# quorvane_unite_gcc(<target>): the same for one target compiled in batches in any tree.
function(quorvane_unite_gcc cible)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${cible} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
