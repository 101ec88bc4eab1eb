#!/usr/bin/env python3
"""Every row of a parameterised test names its case: in ctest's name of the test and in what
GoogleTest prints for the row ("GetParam() = ..."), never as the bytes of an object.

Usage: noms_cas_test.py build   (a built build folder)"""
import json
import re
import subprocess
import sys

# What GoogleTest prints for a value it has no printer for.
OCTETS = re.compile(r'\d+-byte object <')


def fautes(construction):
    r = subprocess.run(['ctest', '--test-dir', construction, '--show-only=json-v1'],
                       capture_output=True, text=True, check=True)
    programmes, resultat = set(), []
    for essai in json.loads(r.stdout)['tests']:
        nom, commande = essai['name'], essai.get('command') or []
        if any(a.startswith('--gtest_filter=') for a in commande):
            programmes.add(commande[0])
            if '#' in nom or OCTETS.search(nom):
                resultat.append(f'ctest names a test "{nom}"')
    for programme in sorted(programmes):
        liste = subprocess.run([programme, '--gtest_list_tests'], capture_output=True, text=True, timeout=120)
        suite = ''
        for ligne in liste.stdout.splitlines():
            if not ligne.startswith(' '):
                suite = ligne.split('#')[0].strip()
            elif OCTETS.search(ligne):
                resultat.append(f'{programme}: {suite}{ligne.strip()[:120]}')
    return resultat


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    f = fautes(argv[1])
    for l in f:
        print(l, file=sys.stderr)
    if f:
        print(f'{len(f)} parameterised test(s) whose row is not named by its case', file=sys.stderr)
        return 1
    print('every row of a parameterised test is named by its case')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
