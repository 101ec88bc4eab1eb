#!/usr/bin/env python3
"""Checks what a build compiles and links against the README's Layout table.

It reads a CMake + Ninja build folder once it is built (the run stops, asking for the build,
while an object of the default target is not compiled or is older than a file it opened), and
the source tree that folder was configured from:
  - includes: ninja's deps log (`ninja -t deps`) gives, for each object the build compiled, the
    files the compiler opened, as resolved paths. An object belongs to the folder of its source;
    one whose source CMake writes (a unity batch, moc) to the folder of its target's sources, or
    else of the files of ours it opens directly. Which file of ours opened which is read from
    their #include lines (comments left out), each resolved as the compiler does with the
    object's include directories and kept only where the compiler did open that file. A file of
    ours the object opened that no such line names counts as included by the object's source.
  - links: CMake's own graph of the targets (`cmake --graphviz`, written by configuring a private
    copy of the build folder: its cache in a temporary folder, so that the build folder is never
    written and no reply another configure of it left, whole or not, is read): each target's
    direct links as CMake resolved them, whatever wrote them (target_link_libraries in any
    spelling, set_property, link_libraries(), variables, generator expressions, evaluated for
    this build). CMake's file API (its codemodel, queried in that copy before its configure)
    gives each target's sources, hence its folder; an object library
    <name>_objets is the code of <name>. (The file API alone cannot give the links here: it
    leaves out interface libraries without sources and lends their links to their users.)
    A library named by a file it makes counts as linked: a path in CMake's graph, or a
    $<TARGET_FILE:…> (or any file of a target) among a target's link options, which a hook
    included by that configure lists as CMake holds them.
  - which headers declare a class derived from classe_page: their text.
The run fails, naming each one, on:
  - an edge between two library folders that the table's "uses" column does not list;
  - a header included from another library's src/ (a private header);
  - an edge the table lists that no include uses any more;
  - a library folder the table does not name, or a name in "uses" that is no library folder;
  - a cycle among the edges the table lists, or among the edges the includes make;
  - a page that reaches another page's class: an object of a page's folder that opens the
    header of a class derived from classe_page that another page's folder holds;
  - a library (static, shared, object or interface) that links one whose folder none of its
    folder's includes reaches, or whose folder includes a library's folder it does not link;
  - a library that compiles a source of another folder than its own (its folder: that of its
    sources, or, when they lie in several, that of the CMakeLists.txt that made it);
  - a cycle among the libraries these links make;
  - an #include of ours whose header is named through a macro (the check could not follow it).
Executables and modules are assemblies: their links are not checked against includes.

A library folder is a folder holding include/ or src/ (a sub-folder one is its own library); a
folder the table names is its own too; build folders (holding CMakeCache.txt or CMakeFiles/)
are none. A page's folder is a library holding a page's class, with the libraries above and
below it (ui/pages/x/page and ui/pages/x are one page).
"uses" grammar: segments separated by ";"; a segment is "→ a, b" for the row's folder or
"sub/ → a, b" for its sub-folder; text in parentheses is a note; a segment without an arrow
(such as "Qt Core") names no folder of ours. "→ the folder tested" leaves a row unchecked.
A sub-folder may use its own folder without saying so, unless that folder uses it.

Usage: verifie_couches.py [--edges] [build]   (build: a built Ninja build folder, by default
build/ of this script's tree; --edges also prints the edges the includes make)
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SANS_CONTROLE = 'the folder tested'
PAGE = 'classe_page'
ENTETES = ('.h', '.hh', '.hpp', '.inc')
IGNORES = {'.git', 'node_modules'}
OBJETS = '_objets'
BIBLIOTHEQUES = {'STATIC_LIBRARY', 'SHARED_LIBRARY', 'OBJECT_LIBRARY', 'INTERFACE_LIBRARY'}
# The node shapes of CMake's graphviz output, by target type.
FORMES = {'octagon': 'STATIC_LIBRARY', 'doubleoctagon': 'SHARED_LIBRARY',
          'tripleoctagon': 'MODULE_LIBRARY', 'pentagon': 'INTERFACE_LIBRARY',
          'hexagon': 'OBJECT_LIBRARY', 'egg': 'EXECUTABLE', 'box': 'UTILITY'}


def est_construction(chemin):
    return os.path.isfile(os.path.join(chemin, 'CMakeCache.txt')) or \
        os.path.isdir(os.path.join(chemin, 'CMakeFiles'))


class Echec(Exception):
    pass


def lit_table(readme):
    """Rows of the Layout table: list of (folders, uses cell)."""
    with open(readme, encoding='utf-8') as f:
        lignes = f.read().splitlines()
    try:
        debut = next(i for i, l in enumerate(lignes) if l.strip() == '## Layout')
    except StopIteration:
        raise Echec(f'{readme}: no "## Layout" section')
    rangs = []
    entete = None
    for l in lignes[debut + 1:]:
        if l.startswith('## '):
            break
        if not l.startswith('|'):
            if rangs or entete:
                if l.strip() == '':
                    continue
            continue
        cellules = [c.strip() for c in l.strip().strip('|').split('|')]
        if entete is None:
            entete = [c.lower() for c in cellules]
            continue
        if all(set(c) <= set('-: ') for c in cellules):
            continue
        rangs.append(cellules)
    if entete is None or 'folder' not in entete or 'uses' not in entete:
        raise Echec(f'{readme}: the Layout table needs "folder" and "uses" columns')
    i_dossier, i_usage = entete.index('folder'), entete.index('uses')
    return [(r[i_dossier], r[i_usage]) for r in rangs]


def sans_notes(texte):
    # Parenthesised notes, nested or not, say nothing about folders.
    while True:
        t = re.sub(r'\([^()]*\)', '', texte)
        if t == texte:
            return t
        texte = t


def nom_dossier(texte):
    return texte.strip().strip('`').strip().rstrip('/')


def regles(rangs, groupes=None):
    """{folder: set of folders it may use, or None when unchecked}. groupes, a list, receives
    the folders of each row (and of each sub-folder segment) that share one list."""
    permis = {}
    for dossiers, usage in rangs:
        noms = [nom_dossier(d) for d in sans_notes(dossiers).split(',') if nom_dossier(d)]
        if SANS_CONTROLE in usage:
            for n in noms:
                permis[n] = None
            continue
        propres = set()
        sous = {}
        for segment in sans_notes(usage).split(';'):
            if '→' not in segment:
                continue
            avant, apres = segment.split('→', 1)
            cibles = {nom_dossier(c) for c in apres.split(',') if nom_dossier(c)}
            avant = nom_dossier(avant)
            if avant:
                sous.setdefault(avant, set()).update(cibles)
            else:
                propres |= cibles
        for n in noms:
            permis[n] = set(propres) - {n}
            for s, cibles in sous.items():
                permis[f'{n}/{s}'] = set(cibles) - {f'{n}/{s}'}
        if groupes is not None:
            groupes.append(noms)
            for s in sous:
                groupes.append([f'{n}/{s}' for n in noms])
    return permis


def parcourt(racine):
    """os.walk over the source tree, build folders and hidden ones left out."""
    for dossier, sous, noms in os.walk(racine):
        sous[:] = [s for s in sous if s not in IGNORES and not s.startswith('.')
                   and not est_construction(os.path.join(dossier, s))]
        yield dossier, sous, noms


def bibliotheques(racine):
    """Library folders (relative, '/'-separated): the folders holding include/ or src/."""
    libs = set()
    for dossier, sous, _ in parcourt(racine):
        if 'include' in sous or 'src' in sous:
            rel = os.path.relpath(dossier, racine).replace(os.sep, '/')
            if rel != '.':
                libs.add(rel)
    return libs


def entetes(racine):
    """{header of the tree (relative): its text without comments}."""
    textes = {}
    for dossier, _, noms in parcourt(racine):
        for nom in noms:
            if nom.endswith(ENTETES):
                chemin = os.path.join(dossier, nom)
                with open(chemin, encoding='utf-8', errors='replace') as f:
                    textes[os.path.relpath(chemin, racine).replace(os.sep, '/')] = sans_commentaires(f.read())
    return textes


def proprietaire(chemin, libs, tetes):
    """The folder of a file (relative path): the deepest library or table's folder above it."""
    parties = chemin.split('/')
    for n in range(len(parties) - 1, 0, -1):
        d = '/'.join(parties[:n])
        if d in libs or d in tetes:
            return d
    return None


def atteint(graphe, depart, but):
    """Whether but is reached from depart along the edges of graphe ({node: set or None})."""
    vus, pile = set(), [depart]
    while pile:
        n = pile.pop()
        for m in graphe.get(n) or ():
            if m == but:
                return True
            if m not in vus:
                vus.add(m)
                pile.append(m)
    return False


def classes_de_page(textes):
    """The headers (of {path: text}) that declare a class derived, directly or not, from PAGE."""
    declaration = re.compile(r'\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:(?!:)([^{;]*)\{')
    derivees = {}
    for chemin, texte in textes.items():
        for nom, bases in declaration.findall(texte):
            derivees.setdefault(nom, []).append((chemin, set(re.findall(r'\w+', bases))))
    pages, entetes = {PAGE}, set()
    change = True
    while change:
        change = False
        for nom, declarations in derivees.items():
            for chemin, bases in declarations:
                if bases & pages and chemin not in entetes:
                    pages.add(nom)
                    entetes.add(chemin)
                    change = True
    return entetes


# Comments go; literals stay (a "//" inside one is no comment).
JETONS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
# "%:" is the digraph of "#".
DIRECTIVE = re.compile(r'^[ \t]*(?:#|%:)[ \t]*include[ \t]*(?:"([^"\n]+)"|<([^>\n]+)>|(\S[^\n]*))', re.M)


def sans_commentaires(texte):
    """The text with its continued lines joined and its comments blanked (lines kept)."""
    texte = texte.replace('\\\r\n', '').replace('\\\n', '')
    return JETONS.sub(lambda m: m.group(0) if m.group(0)[0] in '"\'' else
                      ' ' + '\n' * m.group(0).count('\n'), texte)


def resout(nom, guillemets, dossier, repertoires, existe):
    """The file the compiler opens for #include "nom" (guillemets) or <nom> in a file of dossier:
    the first that exists of the including file's folder (for "nom") and the include
    directories; None when none of them holds it (a system header)."""
    for d in ([dossier] if guillemets else []) + repertoires:
        chemin = os.path.join(d, nom)
        if existe(chemin):
            return chemin
    return None


# Included by project() during the check's configure: once every folder is read, it writes each
# target's own link options (as set, generator expressions unevaluated), one per line after the
# target's name and a tab.
CROCHET = r'''get_property(_verifie_couches GLOBAL PROPERTY VERIFIE_COUCHES_CROCHET)
if(NOT _verifie_couches)
  set_property(GLOBAL PROPERTY VERIFIE_COUCHES_CROCHET ON)
  function(verifie_couches_options sortie)
    set(_texte "")
    set(_dossiers "${CMAKE_SOURCE_DIR}")
    while(_dossiers)
      list(POP_FRONT _dossiers _d)
      get_property(_cibles DIRECTORY "${_d}" PROPERTY BUILDSYSTEM_TARGETS)
      foreach(_c IN LISTS _cibles)
        foreach(_p IN ITEMS LINK_OPTIONS INTERFACE_LINK_OPTIONS STATIC_LIBRARY_OPTIONS LINK_FLAGS)
          get_target_property(_v "${_c}" ${_p})
          if(_v)
            foreach(_o IN LISTS _v)
              string(REPLACE "\n" " " _o "${_o}")
              string(APPEND _texte "${_c}\t${_o}\n")
            endforeach()
          endif()
        endforeach()
      endforeach()
      get_property(_sous DIRECTORY "${_d}" PROPERTY SUBDIRECTORIES)
      list(APPEND _dossiers ${_sous})
    endwhile()
    file(WRITE "${sortie}" "${_texte}")
  endfunction()
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL verifie_couches_options "@SORTIE@")
endif()
'''
# A library named by its file in a link option.
FICHIER_CIBLE = re.compile(r'\$<(?:TARGET_[A-Z_]*FILE[A-Z_]*|TARGET_OBJECTS):([^>,:]+)>')


class Construction:
    """What a built CMake + Ninja build folder knows: its targets, their links and the files
    each object's compilation opened."""

    def __init__(self, dossier):
        self.dossier = os.path.realpath(dossier)
        cache = os.path.join(self.dossier, 'CMakeCache.txt')
        if not os.path.isfile(cache):
            raise Echec(f'{dossier}: no CMakeCache.txt; configure and build it first '
                        f'(cmake -S . -B {dossier} -G Ninja && cmake --build {dossier})')
        valeurs = {}
        with open(cache, encoding='utf-8', errors='replace') as f:
            for ligne in f:
                m = re.match(r'([^#/:=][^:=]*):[A-Z]+=(.*)$', ligne.rstrip('\n'))
                if m:
                    valeurs[m.group(1)] = m.group(2)
        if valeurs.get('CMAKE_GENERATOR') != 'Ninja':
            raise Echec(f'{dossier}: the check reads ninja\'s deps log; configure it with -G Ninja')
        self.racine = os.path.realpath(valeurs['CMAKE_HOME_DIRECTORY'])
        self.cmake = valeurs.get('CMAKE_COMMAND') or 'cmake'
        self.ninja = valeurs.get('CMAKE_MAKE_PROGRAM') or 'ninja'

    def lance(self, *arguments):
        r = subprocess.run(arguments, cwd=self.dossier, capture_output=True, text=True)
        if r.returncode:
            raise Echec(f'{" ".join(arguments)} failed in {self.dossier}:\n'
                        f'{(r.stderr or r.stdout).strip()[-3000:]}')
        return r.stdout

    def configure(self, copie):
        """Configures a private copy of the build folder in the empty folder copie: the cache
        (its paths moved to the copy) and CMake's record of the compilers, with the file API's
        codemodel query, CMake's graph of the targets and the hook that lists the link options.
        Returns (targets, links, {target: its link options as CMake holds them}), each path in
        the copy given as the same path in the build folder."""
        self.copie = os.path.join(copie, 'construction')
        os.makedirs(os.path.join(self.copie, 'CMakeFiles'))
        with open(os.path.join(self.dossier, 'CMakeCache.txt'), encoding='utf-8', errors='surrogateescape') as f:
            cache = f.read()
        ancien = re.search(r'^CMAKE_CACHEFILE_DIR:INTERNAL=(.*)$', cache, re.M)
        for d in sorted({ancien.group(1) if ancien else self.dossier, self.dossier}, key=len, reverse=True):
            cache = re.sub(re.escape(d) + r'(?=[/;"\s]|$)', lambda _: self.copie.replace(os.sep, '/'), cache,
                           flags=re.M)
        with open(os.path.join(self.copie, 'CMakeCache.txt'), 'w', encoding='utf-8', errors='surrogateescape') as f:
            f.write(cache)
        # The compilers found once (CMakeFiles/<CMake version>/) need not be found again.
        for d in glob.glob(os.path.join(self.dossier, 'CMakeFiles', '[0-9]*')):
            if os.path.isdir(d):
                shutil.copytree(d, os.path.join(self.copie, 'CMakeFiles', os.path.basename(d)))
        requete = os.path.join(self.copie, '.cmake', 'api', 'v1', 'query', 'client-verifie_couches', 'codemodel-v2')
        os.makedirs(os.path.dirname(requete))
        open(requete, 'w').close()
        crochet, sortie = os.path.join(copie, 'options.cmake'), os.path.join(copie, 'options.txt')
        with open(crochet, 'w', encoding='utf-8') as f:
            f.write(CROCHET.replace('@SORTIE@', sortie.replace('\\', '/')))
        graphe = os.path.join(copie, 'liens.dot')
        self.lance(self.cmake, f'--graphviz={graphe}', f'-DCMAKE_PROJECT_INCLUDE={crochet}',
                   '-S', self.racine, '-B', self.copie)
        if not os.path.isfile(sortie):
            raise Echec(f'{self.dossier}: the configure did not list the link options '
                        f'(does the project set CMAKE_PROJECT_INCLUDE itself?)')
        options = {}
        with open(sortie, encoding='utf-8', errors='replace') as f:
            for ligne in f:
                cible, _, valeur = ligne.rstrip('\n').partition('\t')
                options.setdefault(cible, []).append(self.ici(valeur))
        types, liens = lit_graphviz(graphe)
        return self.cibles(), (types, {a: {self.ici(c) for c in l} for a, l in liens.items()}), options

    def ici(self, texte, en_json=False):
        """texte (JSON text when en_json) with each path in the private copy made the same path
        in the build folder."""
        def forme(d):
            return json.dumps(d)[1:-1] if en_json else d
        for d in {self.copie, os.path.realpath(self.copie)}:
            texte = texte.replace(forme(d), forme(self.dossier))
        return texte

    def cibles(self):
        """{target name: {'type', 'objets' (the prefix of its objects' paths), 'sources': {real
        path of a compiled source: its include directories in the compiler's search order},
        'fichiers': the real paths of its sources CMake does not write, 'compiles': those it
        compiles, 'definition': the real path of the folder whose CMakeLists.txt made it,
        'artefacts': the real paths of the files it makes}}, from the file API."""
        reponse = os.path.join(self.copie, '.cmake', 'api', 'v1', 'reply')
        index = glob.glob(os.path.join(reponse, 'index-*.json'))
        if len(index) != 1:
            raise Echec(f'{self.dossier}: CMake wrote no file API reply in the check\'s copy')
        with open(index[0], encoding='utf-8') as f:
            modele = json.load(f)['reply'].get('client-verifie_couches', {}).get('codemodel-v2')
        if not modele or 'jsonFile' not in modele:
            raise Echec(f'{self.dossier}: the file API reply holds no codemodel')
        with open(os.path.join(reponse, modele['jsonFile']), encoding='utf-8') as f:
            modele = json.loads(self.ici(f.read(), True))
        source = modele['paths']['source']
        cibles = {}
        for resume in modele['configurations'][0]['targets']:
            with open(os.path.join(reponse, resume['jsonFile']), encoding='utf-8') as f:
                c = json.loads(self.ici(f.read(), True))
            groupes = []
            for g in c.get('compileGroups', []):
                inclus = g.get('includes', [])
                # -I directories come before -isystem ones, each in its order.
                groupes.append([i['path'] for i in inclus if not i.get('isSystem')] +
                               [i['path'] for i in inclus if i.get('isSystem')])
            sources, fichiers, compiles = {}, set(), set()
            for s in c.get('sources', []):
                chemin = os.path.realpath(os.path.join(source, s['path']))
                if 'compileGroupIndex' in s:
                    sources[chemin] = groupes[s['compileGroupIndex']]
                if not s.get('isGenerated'):
                    fichiers.add(chemin)
                    if 'compileGroupIndex' in s:
                        compiles.add(chemin)
            construit = c['paths']['build']
            prefixe = '' if construit == '.' else construit.rstrip('/') + '/'
            cibles[c['name']] = {'type': c['type'], 'objets': f'{prefixe}CMakeFiles/{c["name"]}.dir/',
                                 'sources': sources, 'fichiers': fichiers, 'compiles': compiles,
                                 'definition': os.path.realpath(os.path.join(source, c['paths']['source'])),
                                 'artefacts': {os.path.realpath(os.path.join(self.dossier, a['path']))
                                               for a in c.get('artifacts', [])}}
        return cibles

    def objets(self):
        """{object (relative to the build folder): the real paths of the files its compilation
        opened, its source first}, for every object the build's default target compiles. Stops
        unless each is compiled and newer than every file it opened."""
        regles = dict(l.rsplit(': ', 1) for l in self.lance(self.ninja, '-t', 'targets', 'all').splitlines()
                      if ': ' in l)
        requis = set(self.lance(self.ninja, '-t', 'inputs', 'all').splitlines())
        compiles = {o for o, r in regles.items() if '_COMPILER__' in r and o in requis}
        objets, courant, reels = {}, None, {}
        for ligne in self.lance(self.ninja, '-t', 'deps').splitlines():
            if not ligne.strip():
                courant = None
            elif not ligne[0].isspace():
                nom = ligne.split(': #deps', 1)[0]
                courant = objets.setdefault(nom, []) if nom in compiles else None
            elif courant is not None:
                p = ligne.strip()
                if p not in reels:
                    reels[p] = os.path.realpath(os.path.join(self.dossier, p))
                courant.append(reels[p])
        manquants = sorted(compiles - {o for o, d in objets.items() if d})
        if manquants:
            raise Echec(f'{self.dossier}: {len(manquants)} object(s) not compiled yet ({manquants[0]}); '
                        f'build it first: cmake --build {self.dossier}')
        dates = {}

        def date(chemin):
            if chemin not in dates:
                try:
                    dates[chemin] = os.stat(chemin).st_mtime_ns
                except OSError:
                    dates[chemin] = None
            return dates[chemin]
        for objet, fichiers in sorted(objets.items()):
            fait = date(os.path.join(self.dossier, objet))
            plus_recent = next((f for f in fichiers if fait is None or date(f) is None or date(f) > fait), None)
            if plus_recent:
                raise Echec(f'{self.dossier}: {objet} is older than {plus_recent}; '
                            f'build it first: cmake --build {self.dossier}')
        return objets


def lit_graphviz(chemin):
    """({target: its type}, {target: the targets and libraries it links}) from CMake's graph
    (the legend's nodes are not quoted)."""
    noms, types, aretes = {}, {}, []
    noeud = re.compile(r'^\s*"(\w+)"\s*\[\s*label\s*=\s*"((?:[^"\\]|\\.)*)"\s*,\s*shape\s*=\s*(\w+)')
    arete = re.compile(r'^\s*"(\w+)"\s*->\s*"(\w+)"')
    with open(chemin, encoding='utf-8') as f:
        for ligne in f:
            if m := noeud.match(ligne):
                noms[m.group(1)] = m.group(2)
                types[m.group(2)] = FORMES.get(m.group(3), 'UNKNOWN_LIBRARY')
            elif m := arete.match(ligne):
                aretes.append(m.groups())
    liens = {}
    for a, b in aretes:
        liens.setdefault(noms[a], set()).add(noms[b])
    return types, liens


def verifie(construction, readme=None, graphe_reel=None):
    """Returns the list of faults (empty: the build keeps to its table). construction: a built
    Ninja build folder; the README is that of the tree it was configured from, unless given.
    graphe_reel, a dict, receives the edges the includes make: {(from, to): first including file}."""
    b = Construction(construction)
    objets = b.objets()
    with tempfile.TemporaryDirectory() as tmp:
        cibles, (types, liens_cmake), options = b.configure(tmp)
    racine = b.racine
    readme = readme or os.path.join(racine, 'README.md')
    groupes = []
    permis = regles(lit_table(readme), groupes)
    libs = bibliotheques(racine)
    fautes = []

    # Folders left unchecked take in every library below them.
    libres = {d for d, p in permis.items() if p is None}
    libs_vues = {l for l in libs if not any(l == d or l.startswith(d + '/') for d in libres)}
    for l in sorted(libs_vues - set(permis)):
        fautes.append(f'folder {l}/ is not in the README\'s Layout table')
    for d, cibles_d in sorted(permis.items()):
        if cibles_d is None:
            continue
        for c in sorted(cibles_d):
            if c not in libs and c not in permis:
                fautes.append(f'README: {d} uses {c}, which is no folder of the tree')

    dedans, construit = racine + os.sep, b.dossier + os.sep

    def relatif(chemin):
        """The path of a file of ours, relative to the tree; None for any other file."""
        if chemin.startswith(dedans) and not chemin.startswith(construit):
            return chemin[len(dedans):].replace(os.sep, '/')
        return None

    def dossier_de(rel):
        return proprietaire(rel, libs, permis)

    def controle(dossier):
        return dossier is not None and permis.get(dossier, set()) is not None and \
            not any(dossier.startswith(d + '/') for d in libres)

    # A target's folder: that of the files of ours among its sources, when they share one. A
    # library's objects all belong to its own folder: when its sources lie in several, its
    # folder is that of the CMakeLists.txt that made it, and each object of another is named.
    dossier_cible = {}
    for nom, c in sorted(cibles.items()):
        ds = {dossier_de(r) for s in c['fichiers'] if (r := relatif(s))} - {None}
        if len(ds) == 1:
            dossier_cible[nom] = ds.pop()
        elif len(ds) > 1 and c['type'] in BIBLIOTHEQUES:
            definition = relatif(os.path.join(c['definition'], 'CMakeLists.txt'))
            propre = dossier_de(definition) if definition else None
            if propre not in ds:
                fautes.append(f'{nom} compiles sources of several folders ({", ".join(d + "/" for d in sorted(ds))}); '
                              f'a library\'s objects all belong to its own folder')
                continue
            dossier_cible[nom] = propre
            for s in sorted(c['compiles']):
                r = relatif(s)
                d = dossier_de(r) if r else None
                if d is not None and d != propre:
                    fautes.append(f'{nom} compiles {r}, a source of {d}/, not of its folder {propre}/')
    par_prefixe = {c['objets']: nom for nom, c in cibles.items()}

    existants, lus, resolus = {}, {}, {}

    def existe(chemin):
        if chemin not in existants:
            existants[chemin] = os.path.isfile(chemin)
        return existants[chemin]

    def lit(chemin):
        """The #include lines of a file of ours: [(in quotes, name, macro)]."""
        if chemin not in lus:
            try:
                with open(chemin, encoding='utf-8', errors='replace') as f:
                    texte = sans_commentaires(f.read())
            except OSError:
                texte = ''
            lus[chemin] = [(bool(g), g or c, m.strip()) for g, c, m in DIRECTIVE.findall(texte)]
        return lus[chemin]

    def resolution(nom, guillemets, dossier, repertoires):
        cle = (nom, guillemets, dossier if guillemets else None, repertoires)
        if cle not in resolus:
            t = resout(nom, guillemets, dossier, list(repertoires), existe)
            resolus[cle] = os.path.realpath(t) if t else None
        return resolus[cle]

    aretes = {}
    autres = {}        # other faults of the includes, in order, once each
    ouvertures = []    # (object, its folder, {file: [(file it includes, name or None)]})
    for objet, fichiers in sorted(objets.items()):
        m = re.match(r'(.*?CMakeFiles/[^/]+\.dir/)', objet)
        nom_cible = par_prefixe.get(m.group(1)) if m else None
        cible = cibles.get(nom_cible) or {'sources': {}}
        # The object's source: the first file it opened that its target compiles (a sanitizer's
        # ignore list, which clang reads first, is not one), else the first file it opened.
        source = next((f for f in fichiers if f in cible['sources']), fichiers[0])
        source_rel = relatif(source)
        if source_rel:
            etiquette, dossier = source_rel, dossier_de(source_rel)
            if not controle(dossier):
                continue
        else:
            etiquette = os.path.join(b.dossier, objet)
            if etiquette.startswith(dedans):
                etiquette = etiquette[len(dedans):]
            dossier = dossier_cible.get(nom_cible)
            if dossier is not None and not controle(dossier):
                continue
        nos, ouverts = [], set()
        for f in fichiers:
            r = relatif(f)
            if r and f not in ouverts:
                ouverts.add(f)
                nos.append((r, f))
        # Which file of ours opened which: the #include lines the compiler followed.
        repertoires = tuple(cible['sources'].get(source, ()))
        inclut, nommes = {}, set()
        for r, f in nos:
            for guillemets, nom, macro in lit(f):
                if macro:
                    if controle(dossier_de(r)):
                        autres[f'{r}: #include {macro} names its header through a macro; '
                               f'name the header, so that the check can follow it'] = None
                    continue
                t = resolution(nom, guillemets, os.path.dirname(f), repertoires)
                if t in ouverts and t != f:
                    inclut.setdefault(r, []).append((relatif(t), nom))
                    nommes.add(t)
        # What no line names, the object's source opened itself.
        orphelins = [r for r, f in nos if f not in nommes and f != source]
        if dossier is None:
            ds = {dossier_de(r) for r in orphelins} - {None}
            dossier = ds.pop() if len(ds) == 1 else None
            if not controle(dossier):
                continue
        inclut.setdefault(etiquette, []).extend((r, None) for r in orphelins)
        for g, inclus in inclut.items():
            dg = dossier if g == etiquette else dossier_de(g)
            if not controle(dg):
                continue
            for t, nom in inclus:
                dt = dossier_de(t)
                if dt is None or dt == dg:
                    continue
                if nom is None:
                    par = f'{g}, which opens {t} by no #include line the check can read'
                    prive = (f'{g}: opens {t}, a private header of {dt}/ '
                             f'(by no #include line the check can read)')
                else:
                    par = g
                    prive = f'{g}: includes "{nom}", a private header of {dt}/'
                if t.startswith(f'{dt}/src/'):
                    autres[prive] = None
                aretes.setdefault((dg, dt), par)
        ouvertures.append((etiquette, dossier, inclut))
    fautes += list(autres)

    for (source, lib), chemin in sorted(aretes.items()):
        cibles_s = permis.get(source)
        parent = source.rsplit('/', 1)[0] if '/' in source else None
        if cibles_s is None or lib in cibles_s:
            continue
        if lib == parent and not atteint(permis, parent, source):
            continue
        note = f'; {parent} uses {source}' if lib == parent else ''
        fautes.append(f'edge {source} -> {lib} not in the README\'s Layout table '
                      f'(first by {chemin}{note})')
    # A row of several folders lists what they use between them.
    for noms in groupes:
        noms = [d for d in noms if permis.get(d) is not None and d in libs]
        if not noms:
            continue
        for c in sorted(set().union(*(permis[d] for d in noms))):
            if c in libs and not any((d, c) in aretes for d in noms):
                fautes.append(f'README lists {", ".join(noms)} -> {c}, which no include uses')

    fautes += cycles({d: c for d, c in permis.items() if c is not None})
    graphe = {}
    for (a, c) in aretes:
        graphe.setdefault(a, set()).add(c)
    fautes += cycles(graphe, 'the includes')
    # Which headers declare a page's class is read from the text of every header of the tree.
    fautes += pages_voisines(libs, permis, ouvertures, classes_de_page(entetes(racine)))

    # The libraries of ours and their links; an object library <name>_objets is <name>'s code.
    def bibliotheque(nom):
        return nom[:-len(OBJETS)] if nom.endswith(OBJETS) and nom[:-len(OBJETS)] in types else nom

    dossiers = {}
    for nom, t in sorted(types.items()):
        if cibles.get(nom, {}).get('type', t) in BIBLIOTHEQUES and nom in dossier_cible:
            dossiers.setdefault(bibliotheque(nom), dossier_cible[nom])
    # A library may be named by a file it makes: in a link list (CMake's graph shows the path)
    # or in a link option.
    par_artefact = {f: nom for nom, c in cibles.items() for f in c['artefacts']}
    lies_par = {a: {par_artefact.get(os.path.realpath(c) if os.path.isabs(c) else c, c) for c in lies}
                for a, lies in liens_cmake.items()}
    for a, valeurs in options.items():
        for v in valeurs:
            nommes = set(FICHIER_CIBLE.findall(v)) & set(cibles)
            nommes |= {nom for f, nom in par_artefact.items() if f in v}
            lies_par.setdefault(a, set()).update(nommes)
    liens = {}
    for a, lies in lies_par.items():
        if bibliotheque(a) in dossiers and cibles.get(a, {}).get('type', types.get(a)) in BIBLIOTHEQUES:
            for c in lies:
                if bibliotheque(c) in dossiers and bibliotheque(c) != bibliotheque(a):
                    liens.setdefault(bibliotheque(a), set()).add(bibliotheque(c))
    fautes += cycles(liens, 'the links of the libraries')
    fautes += liens_et_inclusions(liens, dossiers, graphe, permis)
    if graphe_reel is not None:
        graphe_reel.update(aretes)
    return fautes


def pages_voisines(libs, permis, ouvertures, classes):
    """One fault per object of a page's folder and header of another page's class it opens,
    with the way the includes lead there."""
    def famille(lib):
        parties = lib.split('/')
        return next('/'.join(parties[:n]) for n in range(1, len(parties) + 1)
                    if '/'.join(parties[:n]) in libs or n == len(parties))

    def page_de(chemin):
        lib = proprietaire(chemin, libs, permis)
        return famille(lib) if lib else None

    pages = {page_de(c) for c in classes}
    fautes = []
    for etiquette, dossier, inclut in ouvertures:
        page = famille(dossier)
        if page not in pages:
            continue
        # Breadth first: the shortest way to each header, for the message.
        chemins = {etiquette: []}
        file = [etiquette]
        while file:
            f = file.pop(0)
            for g, _ in inclut.get(f, ()):
                if g not in chemins:
                    chemins[g] = chemins[f] + [g]
                    file.append(g)
        for classe in sorted(set(chemins) & classes):
            autre = page_de(classe)
            if autre == page:
                continue
            par = chemins[classe][:-1]
            via = f' (through {" -> ".join(par)})' if par else ''
            fautes.append(f'{etiquette}: reaches {classe}, the class of the page {autre}/{via}; '
                          f'a page never reaches another page\'s class')
    return fautes


def liens_et_inclusions(liens, dossiers, graphe, permis):
    """One fault per link of a library to one whose folder none of its folder's includes
    reaches, and per library folder its folder includes that it does not link (libraries of
    checked folders only)."""
    de_dossier = {}
    for lib, d in dossiers.items():
        de_dossier.setdefault(d, []).append(lib)
    fautes = []
    for lib, dossier in sorted(dossiers.items()):
        if permis.get(dossier) is None:
            continue
        inclus = graphe.get(dossier, set())
        lies = {}
        for c in liens.get(lib, ()):
            lies.setdefault(dossiers[c], []).append(c)
        for d in sorted(set(lies) - inclus - {dossier}):
            fautes.append(f'{lib} links {", ".join(sorted(lies[d]))}, '
                          f'but no include of {dossier}/ reaches {d}/')
        for d in sorted(inclus - set(lies)):
            if d in de_dossier:
                fautes.append(f'{dossier}/ includes {d}/, '
                              f'but {lib} does not link {" or ".join(sorted(de_dossier[d]))}')
    return fautes


def cycles(graphe, quoi='the README\'s Layout table'):
    """One fault per cycle found among the edges of graphe."""
    fautes = []
    etat = {}
    pile = []

    def visite(n):
        etat[n] = 1
        pile.append(n)
        for m in sorted(graphe.get(n, ())):
            if etat.get(m) == 1:
                boucle = pile[pile.index(m):] + [m]
                fautes.append(f'cycle in {quoi}: ' + ' -> '.join(boucle))
            elif m not in etat:
                visite(m)
        pile.pop()
        etat[n] = 2

    for n in sorted(graphe):
        if n not in etat:
            visite(n)
    return fautes


def main(argv):
    args = argv[1:]
    montre = '--edges' in args
    args = [a for a in args if a != '--edges']
    construction = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     '..', '..', 'build')
    reel = {}
    try:
        fautes = verifie(construction, graphe_reel=reel)
    except Echec as e:
        print(f'verifie_couches: {e}', file=sys.stderr)
        return 2
    if montre:
        graphe = {}
        for (a, b) in sorted(reel):
            graphe.setdefault(a, set()).add(b)
        for a in sorted(graphe):
            print(f'{a} -> {", ".join(sorted(graphe[a]))}')
    for f in fautes:
        print(f'verifie_couches: {f}', file=sys.stderr)
    if fautes:
        print(f'verifie_couches: {len(fautes)} fault(s)', file=sys.stderr)
        return 1
    print('verifie_couches: what the build includes and links keeps to the README\'s Layout table')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
