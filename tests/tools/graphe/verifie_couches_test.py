#!/usr/bin/env python3
"""The layer check on small projects of its own, configured and built with CMake and Ninja:
what it lets through and each fault it names."""
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.environ.get('VERIFIE_COUCHES') or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'graphe', 'verifie_couches.py')
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))
import verifie_couches  # noqa: E402

# The project's two kinds of library, over <dir>/src/**.cpp with public headers in <dir>/include:
# a static one, or (MOTEUR) the object library name_objets inside the shared library moteur,
# with the interface library name carrying the headers and the links.
PROJET = r'''cmake_minimum_required(VERSION 3.25)
project(essai LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
function(bibliotheque name)
  cmake_parse_arguments(Q "MOTEUR" "DIR" "LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${Q_DIR}/src/*.cpp)
  if(NOT Q_MOTEUR)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${Q_DIR}/include PRIVATE ${Q_DIR}/src)
    target_link_libraries(${name} PUBLIC ${Q_LIBS} PRIVATE ${Q_PRIVATE_LIBS})
    return()
  endif()
  if(NOT TARGET moteur)
    add_library(moteur SHARED)
  endif()
  add_library(${name}_objets OBJECT ${_src})
  target_include_directories(${name}_objets PUBLIC ${Q_DIR}/include PRIVATE ${Q_DIR}/src)
  target_link_libraries(${name}_objets PUBLIC ${Q_LIBS} PRIVATE ${Q_PRIVATE_LIBS})
  target_link_libraries(moteur PRIVATE ${name}_objets)
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${Q_DIR}/include)
  target_link_libraries(${name} INTERFACE ${Q_LIBS} moteur)
endfunction()
# A header the build writes: no file of ours.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/genere/genere.h CONTENT "#pragma once\n")
include_directories(${CMAKE_BINARY_DIR}/genere)
file(GLOB _listes RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS */CMakeLists.txt */*/CMakeLists.txt)
list(SORT _listes)
foreach(_l ${_listes})
  get_filename_component(_d ${_l} DIRECTORY)
  add_subdirectory(${_d})
endforeach()
'''


def readme(rangs):
    lignes = ['# Fake', '', '## Layout', '', '| folder | namespace | uses | what |', '|---|---|---|---|']
    lignes += [f'| {d} | `n` | {u} | something |' for d, u in rangs]
    lignes += ['', '## Next', '', '| not | the | layout | table |', '|---|---|---|---|', '| x/ | y | → z | w |']
    return '\n'.join(lignes) + '\n'


class Arbre:
    """A project in a temporary folder (files given as {path: text}) and its build folder."""

    def __init__(self, rangs, fichiers, options=()):
        self.dossier = tempfile.TemporaryDirectory()
        self.racine = os.path.join(self.dossier.name, 'source')
        self.construction = os.path.join(self.dossier.name, 'build')
        self.options = list(options)
        self.fichiers = {'CMakeLists.txt': PROJET, 'README.md': readme(rangs), **fichiers}
        for chemin, texte in self.fichiers.items():
            self.ecrit(chemin, texte)

    def ecrit(self, chemin, texte):
        if chemin.endswith('.h'):
            # GCC takes two headers under #pragma once with the same text and time for one file.
            texte += f'// {chemin}\n'
        complet = os.path.join(self.racine, chemin)
        os.makedirs(os.path.dirname(complet), exist_ok=True)
        with open(complet, 'w', encoding='utf-8') as f:
            f.write(texte)

    def configure(self):
        commande = ['cmake', '-S', self.racine, '-B', self.construction, '-G', 'Ninja',
                    '-DCMAKE_BUILD_TYPE=Release'] + self.options
        r = subprocess.run(commande, capture_output=True, text=True)
        if r.returncode:
            raise AssertionError(f'the fixture does not configure:\n{r.stdout}{r.stderr}')

    def construit(self):
        if not os.path.isfile(os.path.join(self.construction, 'CMakeCache.txt')):
            self.configure()
        r = subprocess.run(['cmake', '--build', self.construction], capture_output=True, text=True)
        if r.returncode:
            raise AssertionError(f'the fixture does not build:\n{r.stdout}{r.stderr}')
        return self

    def fautes(self, rangs, changes):
        """The faults of the tree under the table rangs with the files changes, built; the tree
        is then put back as it was (files the change added go, with their empty folders)."""
        changes = {'README.md': readme(rangs), **changes}
        try:
            for chemin, texte in changes.items():
                self.ecrit(chemin, texte)
            self.construit()
            return verifie_couches.verifie(self.construction)
        finally:
            for chemin in changes:
                if chemin in self.fichiers:
                    self.ecrit(chemin, self.fichiers[chemin])
                else:
                    complet = os.path.join(self.racine, chemin)
                    os.remove(complet)
                    try:
                        os.removedirs(os.path.dirname(complet))
                    except OSError:
                        pass   # a folder still in use


def fautes_de(cas):
    """{row: the faults the check finds, or why it could not tell}. cas: [(row, files of the tree,
    CMake options, rows of the table, files changed)]. The rows of one tree and options share
    one project, built once, then changed, built again and put back row after row; a few
    projects go side by side."""
    voies = {}
    for quoi, fichiers, options, rangs, changes in cas:
        voies.setdefault((id(fichiers), options), (fichiers, options, []))[2].append((quoi, rangs, changes))
    # Long lanes split in two, so that they go side by side.
    paires = []
    for fichiers, options, lignes in voies.values():
        moitie = (len(lignes) + 1) // 2 if len(lignes) > 8 else len(lignes)
        paires += [(fichiers, options, lignes[:moitie]), (fichiers, options, lignes[moitie:])]

    def voie(paire):
        fichiers, options, lignes = paire
        if not lignes:
            return {}
        arbre = Arbre(RANGS, fichiers, options)
        resultats = {}
        try:
            arbre.construit()
            for quoi, rangs, changes in lignes:
                try:
                    resultats[quoi] = arbre.fautes(rangs, changes)
                except (AssertionError, verifie_couches.Echec) as e:
                    resultats[quoi] = e
        except AssertionError as e:
            resultats.update({quoi: e for quoi, _, _ in lignes if quoi not in resultats})
        finally:
            arbre.dossier.cleanup()
        return resultats
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, min(4, (os.cpu_count() or 2) // 2))) as ex:
        resultats = {}
        for r in ex.map(voie, paires):
            resultats.update(r)
        return resultats


# d is the engine (an object library), b uses it, a uses b; c uses b; e is used by nobody.
BASE = {
    'a/CMakeLists.txt': 'bibliotheque(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_b)\n',
    'a/include/quorvane/a/a.h': '#pragma once\n#include "quorvane/b/b.h"\n',
    'a/src/a.cpp': '#include "quorvane/a/a.h"\n#include "interne.h"\n#include <cstddef>\n#include "genere.h"\n',
    'a/src/interne.h': '#pragma once\n',
    'b/CMakeLists.txt': 'bibliotheque(lib_b DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_d)\n',
    'b/include/quorvane/b/b.h': '#pragma once\n#include "quorvane/d/d.h"\n',
    'b/src/b.cpp': '#include "quorvane/b/b.h"\n',
    'b/src/prive.h': '#pragma once\n',
    'c/CMakeLists.txt': 'bibliotheque(lib_c DIR ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE_LIBS lib_b)\n',
    'c/src/c.cpp': '#include "quorvane/b/b.h"\n',
    'd/CMakeLists.txt': 'bibliotheque(lib_d MOTEUR DIR ${CMAKE_CURRENT_SOURCE_DIR})\n',
    'd/include/quorvane/d/d.h': '#pragma once\n',
    'd/src/d.cpp': '#include "quorvane/d/d.h"\n',
    'e/CMakeLists.txt': 'bibliotheque(lib_e DIR ${CMAKE_CURRENT_SOURCE_DIR})\n',
    'e/include/quorvane/e/e.h': '#pragma once\n',
    'e/src/e.cpp': '#include "quorvane/e/e.h"\n',
    # An unchecked folder may include anything, a private header too.
    'tests/CMakeLists.txt': 'add_executable(essai_a a/a_test.cpp)\ntarget_link_libraries(essai_a PRIVATE lib_a)\n',
    'tests/a/a_test.cpp': '#include "quorvane/a/a.h"\n#include "../../b/src/prive.h"\nint main() { return 0; }\n',
}
RANGS = [('a/', '→ b'), ('b/', '→ d'), ('c/', '→ b (a note, a)'), ('d/', 'Qt Core'), ('e/', 'Qt Core'),
         ('tests/', '→ the folder tested')]

# Pages p/ (with p/widgets/) and q/ on the window w/; q may use p (a lock p shares, verrou.h).
PAGES = {
    'w/CMakeLists.txt': 'bibliotheque(lib_w DIR ${CMAKE_CURRENT_SOURCE_DIR})\n',
    'w/include/quorvane/w/classe_page.h': '#pragma once\nnamespace w {\nclass classe_page {\npublic:\n'
                                          '    virtual ~classe_page() = default;\n};\n}\n',
    'w/src/w.cpp': '#include "quorvane/w/classe_page.h"\n',
    'p/CMakeLists.txt': 'bibliotheque(lib_p DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_w)\n',
    'p/include/quorvane/p/csp_p.h': '#pragma once\n#include "quorvane/w/classe_page.h"\nclass autre {};\n'
                                    'class csp_p : public w::classe_page, public autre {\n};\n',
    'p/include/quorvane/p/verrou.h': '#pragma once\nclass verrou;\nclass csp_p;\n',
    'p/src/p.cpp': '#include "quorvane/p/csp_p.h"\n',
    'p/widgets/CMakeLists.txt': 'bibliotheque(lib_p_widgets DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_p lib_w)\n',
    'p/widgets/src/liste.cpp': '#include "quorvane/p/csp_p.h"\n#include "quorvane/w/classe_page.h"\n',
    'q/CMakeLists.txt': 'bibliotheque(lib_q DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_p lib_w)\n',
    'q/include/quorvane/q/cp_q.h': '#pragma once\n#include <quorvane/w/classe_page.h>\n'
                                   'struct cp_q final : w::classe_page {\n};\n',
    'q/src/q.cpp': '#include "quorvane/q/cp_q.h"\n#include "quorvane/p/verrou.h"\n',
}
RANGS_PAGES = RANGS + [('w/', 'Qt Widgets'), ('p/', '→ w; widgets/ → w'), ('q/', '→ p, w')]

# The trees the rows change: (files, CMake options).
ARBRE = (BASE, ())
ARBRE_PAGES = ({**BASE, **PAGES}, ())
ARBRE_UNITE = (BASE, ('-DCMAKE_UNITY_BUILD=ON',))
# Built as the sanitizer tree is: clang with ASan reads its ignore list before the source.
ARBRE_ASAN = (BASE, ('-DCMAKE_CXX_COMPILER=clang++', '-DCMAKE_CXX_FLAGS=-fsanitize=address',
                     '-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address',
                     '-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address'))

A = BASE['a/CMakeLists.txt']
# a/page/: a sub-folder library of a/.
PAGE_A = {'a/page/CMakeLists.txt': 'bibliotheque(lib_a_page DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_a lib_b)\n'}
# a sees e's headers without linking it.
A_VOIT_E = A + 'target_include_directories(lib_a PRIVATE ${CMAKE_SOURCE_DIR}/e/include)\n'
MACRO = BASE['a/src/a.cpp'] + '#define ENTETE <quorvane/e/e.h>\n#include ENTETE\n'
CACHE = 'lib_a links lib_e, but no include of a/ reaches e/'
# c compiles a source that lies in e/.
ETRANGERE = BASE['c/CMakeLists.txt'] + 'target_sources(lib_c PRIVATE ${CMAKE_SOURCE_DIR}/e/extra/e2.cpp)\n'

# (what is changed, the tree, the table's rows, the files changed, the faults expected)
FAUTES = [
    # The table.
    ('an edge listed that no include uses', ARBRE, [('a/', '→ b, c')] + RANGS[1:], {},
     ['README lists a -> c, which no include uses']),
    ('a cycle in the table', ARBRE, [('a/', '→ b'), ('b/', '→ a, d')] + RANGS[2:], {},
     ['cycle in the README\'s Layout table: a -> b -> a']),
    ('a folder the table does not name', ARBRE, [r for r in RANGS if r[0] != 'e/'], {},
     ['folder e/ is not in the README']),
    ('a folder named that is not in the tree', ARBRE, [('a/', '→ b, f')] + RANGS[1:], {},
     ['a uses f, which is no folder of the tree']),
    # Includes.
    ('an edge the table does not list', ARBRE, RANGS,
     {'c/src/c.cpp': '#include "quorvane/d/d.h"\n'}, ['edge c -> d not in the README']),
    ('an edge the table does not list, in angle brackets', ARBRE, RANGS,
     {'c/src/c.cpp': '#include <quorvane/d/d.h>\n'},
     ['edge c -> d not in the README\'s Layout table (first by c/src/c.cpp)']),
    ('a private header of another folder', ARBRE, RANGS,
     {'c/src/c.cpp': '#include "quorvane/b/b.h"\n#include "../../b/src/prive.h"\n'},
     ['c/src/c.cpp: includes "../../b/src/prive.h", a private header of b/']),
    ('a sub-folder edge its segment does not list', ARBRE, [('a/', '→ b; page/ → b')] + RANGS[1:],
     {**PAGE_A, 'a/page/src/p.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/d/d.h"\n'},
     ['edge a/page -> d not in the README']),
    ('a sub-folder that includes its folder while its folder uses it', ARBRE,
     [('a/', '→ b, a/page; page/ → b')] + RANGS[1:],
     {**PAGE_A, 'a/CMakeLists.txt': 'bibliotheque(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_b lib_a_page)\n',
      'a/src/a.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/a/page/p.h"\n',
      'a/page/include/quorvane/a/page/p.h': '#pragma once\n',
      'a/page/src/p.cpp': '#include "quorvane/a/page/p.h"\n#include "quorvane/a/a.h"\n#include "quorvane/b/b.h"\n'},
     ['edge a/page -> a not in the README', 'cycle in the includes: a -> a/page -> a']),
    ('a folder the table names inside a library keeps to its own row', ARBRE, RANGS + [('a/outil/', 'Qt Gui')],
     {'a/CMakeLists.txt': A + 'add_executable(outil outil/outil.cpp)\ntarget_link_libraries(outil PRIVATE lib_b)\n',
      'a/outil/outil.cpp': '#include "quorvane/b/b.h"\nint main() { return 0; }\n'},
     ['edge a/outil -> b not in the README']),
    ('"./" in angle brackets', ARBRE, RANGS,
     {'c/src/c.cpp': '#include <quorvane/d/./d.h>\n'}, ['edge c -> d not in the README']),
    ('"../" in quotes', ARBRE, RANGS,
     {'c/src/c.cpp': '#include "quorvane/d/../d/d.h"\n'}, ['edge c -> d not in the README']),
    ('"../" that leaves an include folder for a private header', ARBRE, RANGS,
     {'c/src/c.cpp': '#include "quorvane/b/b.h"\n#include <../src/prive.h>\n'},
     ['c/src/c.cpp: includes "../src/prive.h", a private header of b/']),
    # What a reading of the text alone let through.
    ('an include with a comment before its header', ARBRE, RANGS,
     {'a/src/a.cpp': BASE['a/src/a.cpp'] + '#include /* hidden */ <quorvane/d/d.h>\n'},
     ['edge a -> d not in the README\'s Layout table (first by a/src/a.cpp)']),
    ('an include that names its header through a macro', ARBRE, RANGS,
     {'a/CMakeLists.txt': A_VOIT_E, 'a/src/a.cpp': MACRO},
     ['a/src/a.cpp: #include ENTETE names its header through a macro',
      'edge a -> e not in the README\'s Layout table (first by a/src/a.cpp, which opens '
      'e/include/quorvane/e/e.h by no #include line the check can read)']),
    ('a source in a folder whose name begins with "build"', ARBRE, RANGS,
     {'a/src/build_local/extra.cpp': '#include "quorvane/d/d.h"\n'},
     ['edge a -> d not in the README\'s Layout table (first by a/src/build_local/extra.cpp)']),
    ('an include through a macro in a unity batch', ARBRE_UNITE, RANGS,
     {'a/CMakeLists.txt': A_VOIT_E, 'a/src/a.cpp': MACRO, 'a/src/a2.cpp': '#include "quorvane/a/a.h"\n'},
     ['edge a -> e not in the README\'s Layout table (first by',
      'unity_0_cxx.cxx.o, which opens e/include/quorvane/e/e.h']),
    # Pages.
    ('a page that includes another page\'s class header', ARBRE_PAGES, RANGS_PAGES,
     {'q/src/q.cpp': '#include "quorvane/p/csp_p.h"\n'},
     ['q/src/q.cpp: reaches p/include/quorvane/p/csp_p.h, the class of the page p/']),
    ('a page that reaches another page\'s class through a header of that page', ARBRE_PAGES, RANGS_PAGES,
     {'p/include/quorvane/p/verrou.h': '#pragma once\n#include <quorvane/p/csp_p.h>\n'},
     ['q/src/q.cpp: reaches p/include/quorvane/p/csp_p.h, the class of the page p/ '
      '(through p/include/quorvane/p/verrou.h)']),
    # Links.
    ('libraries that link each other', ARBRE, RANGS,
     {'b/CMakeLists.txt': 'bibliotheque(lib_b DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_d PRIVATE_LIBS lib_a)\n'},
     ['cycle in the links of the libraries: lib_a -> lib_b -> lib_a']),
    ('a library that links one its includes do not reach', ARBRE, RANGS,
     {'a/CMakeLists.txt': 'bibliotheque(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_b lib_e)\n'}, [CACHE]),
    ('a library that includes one it does not link', ARBRE, RANGS,
     {'c/CMakeLists.txt': 'bibliotheque(lib_c DIR ${CMAKE_CURRENT_SOURCE_DIR})\ntarget_include_directories(lib_c '
                          'PRIVATE ${CMAKE_SOURCE_DIR}/b/include ${CMAKE_SOURCE_DIR}/d/include)\n'},
     ['c/ includes b/, but lib_c does not link lib_b']),
    ('a private link', ARBRE, RANGS, {'a/CMakeLists.txt': A + 'target_link_libraries(lib_a PRIVATE lib_e)\n'}, [CACHE]),
    ('a public link after another scope', ARBRE, RANGS,
     {'a/CMakeLists.txt': A + 'target_link_libraries(lib_a\n  INTERFACE lib_b PUBLIC lib_e)\n'}, [CACHE]),
    ('an interface link written in another folder', ARBRE, RANGS,
     {'c/CMakeLists.txt': BASE['c/CMakeLists.txt'] + 'target_link_libraries(lib_a INTERFACE lib_e)\n'}, [CACHE]),
    ('a link of an engine library\'s objects', ARBRE, RANGS,
     {'d/CMakeLists.txt': BASE['d/CMakeLists.txt'] + 'target_link_libraries(lib_d_objets PRIVATE lib_e)\n'},
     ['lib_d links lib_e, but no include of d/ reaches e/']),
    ('a generator expression among a library\'s links, as this build resolves it', ARBRE, RANGS,
     {'a/CMakeLists.txt': 'bibliotheque(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR}\n'
                          '  LIBS lib_b $<$<CONFIG:Release>:lib_e>)\n'}, [CACHE]),
    ('a generator expression in target_link_libraries', ARBRE, RANGS,
     {'c/CMakeLists.txt': BASE['c/CMakeLists.txt'] +
      'target_link_libraries(lib_c PRIVATE $<TARGET_NAME_IF_EXISTS:lib_e>)\n'},
     ['lib_c links lib_e, but no include of c/ reaches e/']),
    # What a reading of the text alone let through.
    ('target_link_libraries in capitals', ARBRE, RANGS,
     {'a/CMakeLists.txt': A + 'TARGET_LINK_LIBRARIES(lib_a PRIVATE lib_e)\n'}, [CACHE]),
    ('a library named in quotes', ARBRE, RANGS,
     {'a/CMakeLists.txt': A + 'target_link_libraries(lib_a PRIVATE "lib_e")\n'}, [CACHE]),
    ('a library named through a variable', ARBRE, RANGS,
     {'a/CMakeLists.txt': A + 'set(AUTRE lib_e)\ntarget_link_libraries(lib_a PRIVATE ${AUTRE})\n'}, [CACHE]),
    ('a link appended to INTERFACE_LINK_LIBRARIES', ARBRE, RANGS,
     {'a/CMakeLists.txt': A + 'set_property(TARGET lib_a APPEND PROPERTY INTERFACE_LINK_LIBRARIES lib_e)\n'},
     [CACHE]),
    ('link_libraries() before the library', ARBRE, RANGS,
     {'a/CMakeLists.txt': 'link_libraries(lib_e)\n' + A}, [CACHE]),
    # A library named by its file, not by its target.
    ('a library\'s file in a link list', ARBRE, RANGS,
     {'a/CMakeLists.txt': A + 'target_link_libraries(lib_a PRIVATE $<TARGET_FILE:lib_e>)\n'}, [CACHE]),
    ('a library\'s file in the link options', ARBRE, RANGS,
     {'a/CMakeLists.txt': A + 'target_link_options(lib_a PRIVATE $<TARGET_FILE:lib_e>)\n'}, [CACHE]),
    ('a library\'s file in the link options of an engine library\'s objects', ARBRE, RANGS,
     {'d/CMakeLists.txt': BASE['d/CMakeLists.txt'] +
      'set_property(TARGET lib_d_objets APPEND PROPERTY LINK_OPTIONS $<TARGET_LINKER_FILE:lib_e>)\n'},
     ['lib_d links lib_e, but no include of d/ reaches e/']),
    # Code compiled into another folder's library.
    ('a library that compiles a source of another folder', ARBRE, RANGS,
     {'c/CMakeLists.txt': ETRANGERE, 'e/extra/e2.cpp': 'int e2() { return 2; }\n'},
     ['lib_c compiles e/extra/e2.cpp, a source of e/, not of its folder c/']),
    ('the links of a library that compiles a source of another folder', ARBRE, RANGS,
     {'c/CMakeLists.txt': ETRANGERE + 'target_link_libraries(lib_c PRIVATE lib_e)\n',
      'e/extra/e2.cpp': 'int e2() { return 2; }\n'},
     ['lib_c compiles e/extra/e2.cpp, a source of e/, not of its folder c/',
      'lib_c links lib_e, but no include of c/ reaches e/']),
]

# Trees that keep to their tables: (what, the tree, the table's rows, the files changed).
PROPRES = [
    ('the base tree', ARBRE, RANGS, {}),
    ('a sub-folder that uses its folder and what its segment lists', ARBRE, [('a/', '→ b; page/ → b')] + RANGS[1:],
     {**PAGE_A, 'a/page/src/p.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/b/b.h"\n'}),
    ('a generator expression that this build resolves to nothing', ARBRE, RANGS,
     {'a/CMakeLists.txt': 'bibliotheque(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR}\n'
                          '  LIBS lib_b $<$<CONFIG:Debug>:lib_e>)\n'}),
    # A page's own sub-folder includes its class; q includes only p's lock; every library
    # links exactly what its includes reach.
    ('pages that keep to the rule', ARBRE_PAGES, RANGS_PAGES, {}),
    ('a unity build', ARBRE_UNITE, RANGS, {'a/src/a2.cpp': '#include "quorvane/a/a.h"\n'}),
    ('a build by clang with a sanitizer', ARBRE_ASAN, RANGS, {}),
]


class LayerCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lignes = [(quoi, arbre, rangs, changes) for quoi, arbre, rangs, changes, _ in FAUTES] + PROPRES
        cls.fautes = fautes_de([(quoi, fichiers, options, rangs, changes)
                                for quoi, (fichiers, options), rangs, changes in lignes])

    def resultat(self, quoi):
        fautes = self.fautes[quoi]
        if isinstance(fautes, Exception):
            self.fail(str(fautes))
        return fautes

    def test_each_fault_is_named(self):
        for quoi, _, _, _, attendues in FAUTES:
            with self.subTest(quoi):
                fautes = self.resultat(quoi)
                for attendue in attendues:
                    self.assertTrue(any(attendue in f for f in fautes), fautes)

    def test_trees_that_keep_to_their_tables_pass(self):
        for quoi, _, _, _ in PROPRES:
            with self.subTest(quoi):
                self.assertEqual(self.resultat(quoi), [])

    def test_command_fails_naming_the_edge_and_asks_for_the_build(self):
        arbre = Arbre(RANGS, {**BASE, 'c/src/c.cpp': '#include "quorvane/d/d.h"\n'})
        self.addCleanup(arbre.dossier.cleanup)

        def commande():
            return subprocess.run([sys.executable, SCRIPT, arbre.construction], capture_output=True, text=True)
        # Configured, not built: the deps log holds nothing yet.
        arbre.configure()
        r = commande()
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertIn('build it first', r.stderr)
        arbre.construit()
        r = commande()
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn('edge c -> d not in the README', r.stderr)
        self.assertIn('c/src/c.cpp', r.stderr)
        # Mended: the build is behind the source until it is built again, then it passes.
        arbre.ecrit('c/src/c.cpp', BASE['c/src/c.cpp'])
        r = commande()
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertIn('is older than', r.stderr)
        arbre.construit()
        r = commande()
        self.assertEqual(r.returncode, 0, r.stderr)


class BrokenReplies(unittest.TestCase):
    def test_replies_an_earlier_configure_left_broken_do_not_fail_the_check(self):
        """Two configures of one build folder at once leave file API replies half written or two
        written into one file, and CMake keeps a reply file whose name it would write again: the
        check reads none of them, and leaves them as they are."""
        arbre = Arbre(RANGS, BASE)
        self.addCleanup(arbre.dossier.cleanup)
        api = os.path.join(arbre.construction, '.cmake', 'api', 'v1')
        # Another client of the folder (an IDE) asks for the same reply.
        os.makedirs(os.path.join(api, 'query', 'client-ide'))
        open(os.path.join(api, 'query', 'client-ide', 'codemodel-v2'), 'w').close()
        arbre.construit()
        reponse = os.path.join(api, 'reply')
        cibles = sorted(f for f in os.listdir(reponse) if f.startswith('target-'))
        self.assertTrue(cibles, os.listdir(reponse))
        for i, nom in enumerate(cibles):
            with open(os.path.join(reponse, nom), 'r+', encoding='utf-8') as f:
                texte = f.read()
                if i % 2:
                    f.write('{"kind": "codemodel"}\n')     # "Extra data"
                else:
                    f.seek(0)
                    f.truncate()
                    f.write(texte[:len(texte) // 2])   # half written
        with open(os.path.join(reponse, 'index-9999-12-31T23-59-59-0000.json'), 'w', encoding='utf-8') as f:
            f.write('{"cmake": {"version": ')
        laisses = {}
        for nom in os.listdir(reponse):
            with open(os.path.join(reponse, nom), 'rb') as f:
                laisses[nom] = f.read()

        r = subprocess.run([sys.executable, SCRIPT, arbre.construction], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        apres = {}
        for nom in os.listdir(reponse):
            with open(os.path.join(reponse, nom), 'rb') as f:
                apres[nom] = f.read()
        self.assertEqual(apres, laisses, 'the check changed the build folder\'s replies')


if __name__ == '__main__':
    unittest.main()
