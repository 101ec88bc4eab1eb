#!/usr/bin/env python3
"""The layer check on small trees of its own: what it lets through and each fault it names."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.environ.get('VERIFIE_COUCHES') or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'graphe', 'verifie_couches.py')
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))
import verifie_couches  # noqa: E402


def readme(rangs):
    lignes = ['# Fake', '', '## Layout', '', '| folder | namespace | uses | what |', '|---|---|---|---|']
    lignes += [f'| {d} | `n` | {u} | something |' for d, u in rangs]
    lignes += ['', '## Next', '', '| not | the | layout | table |', '|---|---|---|---|', '| x/ | y | → z | w |']
    return '\n'.join(lignes) + '\n'


class Arbre:
    """A tree in a temporary folder: files given as {path: text}."""

    def __init__(self, rangs, fichiers):
        self.dossier = tempfile.TemporaryDirectory()
        self.racine = self.dossier.name
        self.ecrit('README.md', readme(rangs))
        for chemin, texte in fichiers.items():
            self.ecrit(chemin, texte)

    def ecrit(self, chemin, texte):
        complet = os.path.join(self.racine, chemin)
        os.makedirs(os.path.dirname(complet), exist_ok=True)
        with open(complet, 'w', encoding='utf-8') as f:
            f.write(texte)

    def fautes(self):
        return verifie_couches.verifie(self.racine)


# b is a library a uses; c is one nobody uses yet.
BASE = {
    'a/include/quorvane/a/a.h': '#pragma once\n#include "quorvane/b/b.h"\n',
    'a/src/a.cpp': '#include "quorvane/a/a.h"\n#include "interne.h"\n#include <vector>\n#include "genere.h"\n',
    'a/src/interne.h': '#pragma once\n',
    'b/include/quorvane/b/b.h': '#pragma once\n',
    'b/src/b.cpp': '#include "quorvane/b/b.h"\n',
    'b/src/prive.h': '#pragma once\n',
    'c/src/c.cpp': '#include "quorvane/b/b.h"\n',
    'tests/a/a_test.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/c/c.h"\n',
}
RANGS = [('a/', '→ b'), ('b/', 'Qt Core'), ('c/', '→ b (a note, a)'), ('tests/', '→ the folder tested')]

# Pages p/ (with p/widgets/) and q/ on the window w/; q may use p (a lock p shares, verrou.h).
PAGES = {
    'w/include/quorvane/w/classe_page.h': '#pragma once\nnamespace w {\nclass classe_page : public QWidget {\n};\n}\n',
    'p/include/quorvane/p/csp_p.h': '#pragma once\n#include "quorvane/w/classe_page.h"\n'
                                    'class csp_p : public w::classe_page, public autre {\n};\n',
    'p/include/quorvane/p/verrou.h': '#pragma once\nclass verrou;\nclass csp_p;\n',
    'p/src/p.cpp': '#include "quorvane/p/csp_p.h"\n',
    'p/widgets/src/liste.cpp': '#include "quorvane/p/csp_p.h"\n#include "quorvane/w/classe_page.h"\n',
    'q/include/quorvane/q/cp_q.h': '#pragma once\n#include <quorvane/w/classe_page.h>\n'
                                   'struct cp_q final : w::classe_page {\n};\n',
    'q/src/q.cpp': '#include "quorvane/q/cp_q.h"\n#include "quorvane/p/verrou.h"\n',
}
RANGS_PAGES = RANGS + [('w/', 'Qt Widgets'), ('p/', '→ w; widgets/ → w'), ('q/', '→ p, w')]
# b, c and a link what they include.
LIENS = {
    'a/CMakeLists.txt': 'quorvane_library(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_b Qt6::Core)\n',
    'b/CMakeLists.txt': 'quorvane_library(lib_b MOTEUR DIR ${CMAKE_CURRENT_SOURCE_DIR}\n  LIBS Qt6::Core)\n',
    'c/CMakeLists.txt': 'quorvane_library(lib_c DIR ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE_LIBS lib_b)\n',
}


class LayerCheck(unittest.TestCase):
    def arbre(self, rangs, fichiers):
        a = Arbre(rangs, fichiers)
        self.addCleanup(a.dossier.cleanup)
        return a

    def test_tree_that_keeps_to_its_table_passes(self):
        self.assertEqual(self.arbre(RANGS, BASE).fautes(), [])

    def test_each_fault_is_named(self):
        cas = [
            # (what is changed, the fault expected)
            ('an edge the table does not list',
             {'b/src/b.cpp': '#include "quorvane/a/a.h"\n'},
             RANGS, 'edge b -> a not in the README'),
            ('a private header of another folder',
             {'c/src/c.cpp': '#include "quorvane/b/b.h"\n#include "../../b/src/prive.h"\n'},
             RANGS, 'a private header of b/'),
            ('an edge listed that no include uses',
             {}, [('a/', '→ b, c')] + RANGS[1:], 'README lists a -> c, which no include uses'),
            ('a cycle in the table',
             {'b/src/b.cpp': '#include "quorvane/a/a.h"\n'},
             [('a/', '→ b'), ('b/', '→ a')] + RANGS[2:], 'cycle in the README\'s Layout table: a -> b -> a'),
            ('a folder the table does not name',
             {'d/src/d.cpp': '#include "quorvane/b/b.h"\n'}, RANGS, 'folder d/ is not in the README'),
            ('a folder named that is not in the tree',
             {}, [('a/', '→ b, e')] + RANGS[1:], 'a uses e, which is no folder of the tree'),
            ('a sub-folder edge its segment does not list',
             {'a/page/src/p.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/c/c.h"\n',
              'c/include/quorvane/c/c.h': '#pragma once\n'},
             [('a/', '→ b; page/ → b')] + RANGS[1:], 'edge a/page -> c not in the README'),
            ('libraries that link each other',
             {'a/CMakeLists.txt': 'quorvane_library(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR}\n  LIBS lib_b Qt6::Core)\n',
              'b/CMakeLists.txt': '# b\nquorvane_library(lib_b DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS Qt6::Core\n'
                                  '  PRIVATE_LIBS lib_a)\n'},
             RANGS, 'cycle in the links of quorvane_library: lib_a -> lib_b -> lib_a'),
            ('an edge the table does not list, in angle brackets',
             {'b/src/b.cpp': '#include <quorvane/a/a.h>\n'},
             RANGS, 'edge b -> a not in the README'),
            ('a sub-folder that includes its folder while its folder uses it',
             {'a/src/a.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/a/page/p.h"\n',
              'a/page/include/quorvane/a/page/p.h': '#pragma once\n',
              'a/page/src/p.cpp': '#include "quorvane/a/page/p.h"\n#include "quorvane/a/a.h"\n'
                                  '#include "quorvane/b/b.h"\n'},
             [('a/', '→ b, a/page; page/ → b')] + RANGS[1:],
             ['edge a/page -> a not in the README', 'cycle in the includes: a -> a/page -> a']),
            ('a folder the table names inside a library keeps to its own row',
             {'a/outil/outil.cpp': '#include "quorvane/b/b.h"\n'},
             RANGS + [('a/outil/', 'Qt Gui')], 'edge a/outil -> b not in the README'),
            ('a page that includes another page\'s class header',
             {**PAGES, 'q/src/q.cpp': '#include "quorvane/p/csp_p.h"\n'},
             RANGS_PAGES, 'q/src/q.cpp: reaches p/include/quorvane/p/csp_p.h, the class of the page p/'),
            ('a page that reaches another page\'s class through a header of that page',
             {**PAGES, 'p/include/quorvane/p/verrou.h': '#pragma once\n#include <quorvane/p/csp_p.h>\n'},
             RANGS_PAGES, 'q/src/q.cpp: reaches p/include/quorvane/p/csp_p.h, the class of the page p/ '
                          '(through p/include/quorvane/p/verrou.h)'),
            ('a library that links one its includes do not reach',
             {**LIENS, 'a/CMakeLists.txt': 'quorvane_library(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR} LIBS lib_b lib_c)\n'},
             RANGS, 'lib_a links lib_c, but no include of a/ reaches c/'),
            ('a library that includes one it does not link',
             {**LIENS, 'c/CMakeLists.txt': 'quorvane_library(lib_c DIR ${CMAKE_CURRENT_SOURCE_DIR})\n'},
             RANGS, 'c/ includes b/, but lib_c does not link lib_b'),
        ]
        for quoi, changes, rangs, attendues in cas:
            with self.subTest(quoi):
                fautes = self.arbre(rangs, {**BASE, **changes}).fautes()
                for attendue in [attendues] if isinstance(attendues, str) else attendues:
                    self.assertTrue(any(attendue in f for f in fautes), fautes)

    def test_links_written_by_target_link_libraries_are_checked_against_includes(self):
        # Links a library gets outside quorvane_library, in any scope, on the library or on the
        # objects of an engine library, count as its links.
        faux = [
            # (what is changed, the faults expected)
            ('a private link',
             {'a/CMakeLists.txt': LIENS['a/CMakeLists.txt'] + 'target_link_libraries(lib_a PRIVATE lib_c)\n'},
             ['lib_a links lib_c, but no include of a/ reaches c/']),
            ('a public link after another scope',
             {'a/CMakeLists.txt': LIENS['a/CMakeLists.txt'] + 'target_link_libraries(lib_a\n'
                                  '  INTERFACE Qt6::Core PUBLIC lib_c)\n'},
             ['lib_a links lib_c, but no include of a/ reaches c/']),
            ('an interface link written in another folder',
             {'c/CMakeLists.txt': LIENS['c/CMakeLists.txt'] + 'target_link_libraries(lib_a INTERFACE lib_c)\n'},
             ['lib_a links lib_c, but no include of a/ reaches c/']),
            ('a link of an engine library\'s objects that closes a cycle',
             {'b/CMakeLists.txt': LIENS['b/CMakeLists.txt'] + 'target_link_libraries(lib_b_objets PRIVATE lib_c)\n'},
             ['lib_b links lib_c, but no include of b/ reaches c/',
              'cycle in the links of quorvane_library: lib_b -> lib_c -> lib_b']),
        ]
        for quoi, changes, attendues in faux:
            with self.subTest(quoi):
                fautes = self.arbre(RANGS, {**BASE, **LIENS, **changes}).fautes()
                for attendue in attendues:
                    self.assertTrue(any(attendue in f for f in fautes), fautes)
        # A library that links what it includes only there keeps to the rule.
        lie = {'c/CMakeLists.txt': 'quorvane_library(lib_c DIR ${CMAKE_CURRENT_SOURCE_DIR})\n'
                                   'target_link_libraries(lib_c PRIVATE lib_b)\n'}
        self.assertEqual(self.arbre(RANGS, {**BASE, **LIENS, **lie}).fautes(), [])

    def test_generator_expression_in_a_library_s_links_is_a_fault(self):
        cas = [
            ('in quorvane_library',
             {'a/CMakeLists.txt': 'quorvane_library(lib_a DIR ${CMAKE_CURRENT_SOURCE_DIR}\n'
                                  '  LIBS lib_b $<$<BOOL:${AVEC_C}>:lib_c>)\n'},
             'lib_a links $<$<BOOL:${AVEC_C}>:lib_c>, a generator expression'),
            ('in target_link_libraries',
             {'c/CMakeLists.txt': 'quorvane_library(lib_c DIR ${CMAKE_CURRENT_SOURCE_DIR})\n'
                                  'target_link_libraries(lib_c PRIVATE $<TARGET_NAME_IF_EXISTS:lib_b>)\n'},
             'lib_c links $<TARGET_NAME_IF_EXISTS:lib_b>, a generator expression'),
        ]
        for quoi, changes, attendue in cas:
            with self.subTest(quoi):
                fautes = self.arbre(RANGS, {**BASE, **LIENS, **changes}).fautes()
                self.assertTrue(any(attendue in f for f in fautes), fautes)

    def test_include_path_with_dot_segments_is_resolved_to_its_folder(self):
        cas = [
            ('"./" in angle brackets',
             {'b/src/b.cpp': '#include <quorvane/a/./a.h>\n'}, 'edge b -> a not in the README'),
            ('"../" in quotes',
             {'b/src/b.cpp': '#include "quorvane/b/../a/a.h"\n'}, 'edge b -> a not in the README'),
            ('"../" that leaves an include folder for a private header',
             {'c/src/c.cpp': '#include "quorvane/b/b.h"\n#include <../src/prive.h>\n'},
             'c/src/c.cpp: includes "../src/prive.h", a private header of b/'),
        ]
        for quoi, changes, attendue in cas:
            with self.subTest(quoi):
                fautes = self.arbre(RANGS, {**BASE, **changes}).fautes()
                self.assertTrue(any(attendue in f for f in fautes), fautes)

    def test_sub_folder_may_use_its_folder_and_what_its_segment_lists(self):
        fichiers = {**BASE, 'a/page/src/p.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/b/b.h"\n'}
        self.assertEqual(self.arbre([('a/', '→ b; page/ → b')] + RANGS[1:], fichiers).fautes(), [])

    def test_pages_and_links_that_keep_to_the_rule_pass(self):
        # A page's own sub-folder includes its class; q includes only p's lock; every library
        # links exactly what its includes reach.
        self.assertEqual(self.arbre(RANGS_PAGES, {**BASE, **PAGES, **LIENS}).fautes(), [])

    def test_command_fails_naming_the_edge(self):
        arbre = self.arbre(RANGS, {**BASE, 'b/src/b.cpp': '#include "quorvane/a/a.h"\n'})
        r = subprocess.run([sys.executable, SCRIPT, arbre.racine], capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn('edge b -> a not in the README', r.stderr)
        self.assertIn('b/src/b.cpp', r.stderr)
        propre = self.arbre(RANGS, BASE)
        self.assertEqual(subprocess.run([sys.executable, SCRIPT, propre.racine], capture_output=True).returncode, 0)


if __name__ == '__main__':
    unittest.main()
