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
        ]
        for quoi, changes, rangs, attendue in cas:
            with self.subTest(quoi):
                fautes = self.arbre(rangs, {**BASE, **changes}).fautes()
                self.assertTrue(any(attendue in f for f in fautes), fautes)

    def test_sub_folder_may_use_its_folder_and_what_its_segment_lists(self):
        fichiers = {**BASE, 'a/page/src/p.cpp': '#include "quorvane/a/a.h"\n#include "quorvane/b/b.h"\n'}
        self.assertEqual(self.arbre([('a/', '→ b; page/ → b')] + RANGS[1:], fichiers).fautes(), [])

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
