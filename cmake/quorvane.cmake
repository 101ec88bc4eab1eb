# The engine layers (MOTEUR below) are compiled once into one shared library,
# libquorvane_moteur.so, beside the executable: the program, the interface module it loads, the
# tests and the tools all use that one copy, so every engine global lives once in a process.
# Executables find it through a RUNPATH relative to themselves.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Every header compiles alone. The public ones form each library's header set, which CMake
# compiles one by one with what the library gives its users (target
# all_verify_interface_header_sets); the others (src/, tests, benchmarks, tools) are compiled one
# by one with the flags of the target they belong to (target verifie_entetes). Neither is in `all`.
set(CMAKE_VERIFY_INTERFACE_HEADER_SETS ON)
add_custom_target(verifie_entetes)

# quorvane_entetes_seules(<target> <headers...>): a generated unit per header, which includes
# only it, compiled with <target>'s include folders, definitions and options (those its links
# give included).
function(quorvane_entetes_seules cible)
  if(NOT ARGN)
    return()
  endif()
  set(_unites "")
  foreach(_h ${ARGN})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_h})
    string(MAKE_C_IDENTIFIER "${_rel}" _id)
    set(_u ${CMAKE_BINARY_DIR}/entetes_seules/${_id}.cpp)
    file(CONFIGURE OUTPUT ${_u} CONTENT "#include \"${_h}\"\n")
    list(APPEND _unites ${_u})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUORVANE_ENTETES_SEULES ${ARGN})
  add_library(${cible}_entetes_seules OBJECT EXCLUDE_FROM_ALL ${_unites})
  set_target_properties(${cible}_entetes_seules PROPERTIES AUTOMOC OFF UNITY_BUILD OFF
    POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${cible}_entetes_seules PRIVATE
    $<TARGET_PROPERTY:${cible},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${cible}_entetes_seules PRIVATE
    $<TARGET_PROPERTY:${cible},COMPILE_DEFINITIONS>)
  target_compile_options(${cible}_entetes_seules PRIVATE $<TARGET_PROPERTY:${cible},COMPILE_OPTIONS>)
  add_dependencies(verifie_entetes ${cible}_entetes_seules)
endfunction()

# quorvane_entetes_publiques(<target> <scope> <dir>): the headers under <dir>/include as
# <target>'s header set.
function(quorvane_entetes_publiques cible portee dossier)
  file(GLOB_RECURSE _pub CONFIGURE_DEPENDS ${dossier}/include/*.h)
  if(_pub)
    target_sources(${cible} ${portee} FILE_SET HEADERS BASE_DIRS ${dossier}/include FILES ${_pub})
    set_property(GLOBAL APPEND PROPERTY QUORVANE_ENTETES_PUBLIQUES ${_pub})
  endif()
endfunction()

# quorvane_library(name DIR <dir> LIBS <libs...> [PRIVATE_LIBS <libs...>] [MOTEUR])
# A library made of <dir>/src/*.cpp with its public headers in <dir>/include.
# MOTEUR: an engine layer. Its code goes into quorvane_moteur (objects in ${name}_objets); the
# target ${name} still carries the layer's own public headers and links.
function(quorvane_library name)
  cmake_parse_arguments(Q "MOTEUR" "DIR" "LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${Q_DIR}/src/*.cpp)
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${Q_DIR}/src/*.h ${Q_DIR}/include/*.h)
  file(GLOB_RECURSE _prives CONFIGURE_DEPENDS ${Q_DIR}/src/*.h)
  if(NOT _src)
    # Nothing written yet: an empty library that still carries its headers and links.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${Q_DIR}/include)
    target_link_libraries(${name} INTERFACE ${Q_LIBS})
    quorvane_entetes_publiques(${name} INTERFACE ${Q_DIR})
    return()
  endif()
  if(NOT Q_MOTEUR)
    add_library(${name} STATIC ${_src} ${_hdr})
    target_include_directories(${name} PUBLIC ${Q_DIR}/include PRIVATE ${Q_DIR}/src)
    target_link_libraries(${name} PUBLIC ${Q_LIBS} PRIVATE ${Q_PRIVATE_LIBS})
    quorvane_entetes_publiques(${name} PUBLIC ${Q_DIR})
    quorvane_entetes_seules(${name} ${_prives})
    return()
  endif()
  if(NOT TARGET quorvane_moteur)
    add_library(quorvane_moteur SHARED)
    set_target_properties(quorvane_moteur PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    # Calls inside the engine stay direct: nothing outside replaces an engine function.
    target_link_options(quorvane_moteur PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  # Between layers the objects see each other's headers; the links outside the engine go to
  # quorvane_moteur itself.
  set(_liens "")
  set(_externes "")
  foreach(_l ${Q_LIBS})
    if(TARGET ${_l}_objets)
      list(APPEND _liens ${_l}_objets)
    else()
      list(APPEND _liens ${_l})
      list(APPEND _externes ${_l})
    endif()
  endforeach()
  add_library(${name}_objets OBJECT ${_src} ${_hdr})
  set_target_properties(${name}_objets PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # Loaded with the program, never by dlopen alone: its thread-local data takes the program's
  # cheap access model.
  target_compile_options(${name}_objets PRIVATE -fno-semantic-interposition -ftls-model=initial-exec)
  target_include_directories(${name}_objets PUBLIC ${Q_DIR}/include PRIVATE ${Q_DIR}/src)
  target_link_libraries(${name}_objets PUBLIC ${_liens} PRIVATE ${Q_PRIVATE_LIBS})
  target_link_libraries(quorvane_moteur PRIVATE ${name}_objets PUBLIC ${_externes}
    PRIVATE ${Q_PRIVATE_LIBS})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${Q_DIR}/include)
  target_link_libraries(${name} INTERFACE ${Q_LIBS} quorvane_moteur)
  quorvane_entetes_publiques(${name} INTERFACE ${Q_DIR})
  quorvane_entetes_seules(${name}_objets ${_prives})
endfunction()

# quorvane_test(name DIR <dir> LIBS <libs...> [THREADS] [SERIAL])
# One GoogleTest executable from every .cpp of <dir>; run offscreen, in a temporary home.
# THREADS: its tests start threads; they carry the ctest label "threads", which the TSan build
# (QUORVANE_TSAN) runs. There the other test executables are left out of the build and of ctest.
function(quorvane_test name)
  cmake_parse_arguments(Q "THREADS;SERIAL" "DIR" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${Q_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  set(_hors_tsan OFF)
  if(QUORVANE_TSAN AND NOT Q_THREADS)
    set(_hors_tsan ON)
  endif()
  # One variable per property: a list value would be split on its way to ctest.
  set(_proprietes ENVIRONMENT QT_QPA_PLATFORM=offscreen ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
  # SERIAL: its tests drive real programs on a window manager with an operator's time bounds;
  # ctest runs each alone, so that the load of the other tests does not stand in for a fault.
  if(Q_SERIAL)
    list(APPEND _proprietes RUN_SERIAL TRUE)
  endif()
  if(Q_THREADS)
    list(APPEND _proprietes LABELS threads)
    add_dependencies(tests_fils ${name})
  endif()
  find_package(GTest REQUIRED)
  if(_hors_tsan)
    add_executable(${name} EXCLUDE_FROM_ALL ${_src})
  else()
    add_executable(${name} ${_src})
  endif()
  target_link_libraries(${name} PRIVATE ${Q_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A test's sources are compiled in batches in every tree (cmake/unite.cmake); only the
  # program's own sources are compiled alone where the program is built for use.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  quorvane_unite_gcc(${name})
  target_compile_definitions(${name} PRIVATE QUORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    QUORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  file(GLOB _entetes CONFIGURE_DEPENDS ${Q_DIR}/*.h)
  quorvane_entetes_seules(${name} ${_entetes})
  if(NOT _hors_tsan)
    include(GoogleTest)
    # A parameterised test's name ends with its row's name (its name generator), not with
    # what GoogleTest prints for the row.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${_proprietes})
  endif()
endfunction()

# quorvane_programme(name)
# A target that builds everything the running program uses: every target of the source tree
# (executable, modules, font library, set-up tools, and whatever folders add later) except
# those under tests/, bench/ and fuzz/.
function(quorvane_programme name)
  add_custom_target(${name})
  set(_dossiers ${CMAKE_SOURCE_DIR})
  while(_dossiers)
    list(POP_FRONT _dossiers _d)
    get_property(_cibles DIRECTORY ${_d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_c ${_cibles})
      get_target_property(_type ${_c} TYPE)
      get_target_property(_hors_all ${_c} EXCLUDE_FROM_ALL)
      # Checks and groups of tests (outside `all`) are not the program's.
      if(NOT _type STREQUAL "INTERFACE_LIBRARY" AND NOT _c STREQUAL name AND NOT _hors_all)
        add_dependencies(${name} ${_c})
      endif()
    endforeach()
    get_property(_sous DIRECTORY ${_d} PROPERTY SUBDIRECTORIES)
    foreach(_s ${_sous})
      if(NOT _s MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench|fuzz)(/|$)")
        list(APPEND _dossiers ${_s})
      endif()
    endforeach()
  endwhile()
endfunction()

# quorvane_page_inscrite(<target> <namespace::function>): a page library whose function
# registers the page with the main window (ui::inscrit_page). The library is linked into the
# interface module and the capture program, and the module calls the function before it makes
# the main window (see ui/CMakeLists.txt, which writes the calls).
function(quorvane_page_inscrite cible fonction)
  set_property(GLOBAL APPEND PROPERTY QUORVANE_PAGES_CIBLES ${cible})
  set_property(GLOBAL APPEND PROPERTY QUORVANE_PAGES_INSCRIPTIONS ${fonction})
  if(TARGET quorvane_interface)
    target_link_libraries(quorvane_interface PRIVATE ${cible})
  endif()
endfunction()

# quorvane_lie_xcb(<target>): links libxcb (which Qt's X platform uses itself) where it is
# installed, with QUORVANE_XCB set to 1, or 0 without it.
find_library(QUORVANE_XCB_LIB xcb)
find_path(QUORVANE_XCB_INCLUDE xcb/xcb.h)
function(quorvane_lie_xcb cible)
  if(QUORVANE_XCB_LIB AND QUORVANE_XCB_INCLUDE)
    target_link_libraries(${cible} PRIVATE ${QUORVANE_XCB_LIB})
    target_compile_definitions(${cible} PRIVATE QUORVANE_XCB=1)
  else()
    target_compile_definitions(${cible} PRIVATE QUORVANE_XCB=0)
  endif()
endfunction()
