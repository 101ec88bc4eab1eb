#!/usr/bin/env python3
"""Checks the include graph of the project's own code against the README's Layout table.

Every #include "..." or <...> of a source or header is resolved as the compiler would (for
"...", the including file's folder first; then its library's src/, then every library's include/;
"." and ".." segments taken as the file system takes them) to the library folder that holds it.
The run fails, naming each one, on:
  - an edge between two library folders that the table's "uses" column does not list;
  - a header included from another library's src/ (a private header);
  - an edge the table lists that no include uses any more;
  - a library folder the table does not name, or a name in "uses" that is no library folder;
  - a cycle among the edges the table lists, or among the edges the includes make;
  - a page that reaches another page's class: a file of a page's folder whose includes, followed
    from header to header, reach the header of a class derived from classe_page that another
    page's folder holds;
  - a library that quorvane_library(name DIR ... LIBS ... PRIVATE_LIBS ...), or a
    target_link_libraries(name [PRIVATE|PUBLIC|INTERFACE] ...) on it or on an engine library's
    name_objets, links to another one none of its includes reaches, or that includes a library
    it does not link;
  - a generator expression ($<...>) among a library's links: which libraries it links depends
    on the build, so the check cannot judge it;
  - a cycle among the libraries that these calls link.

A library folder is a folder holding include/ or src/ (a sub-folder one is its own library); a
folder the table names is its own too. A page's folder is a library holding a page's class,
with the libraries above and below it (ui/pages/x/page and ui/pages/x are one page).
"uses" grammar: segments separated by ";"; a segment is "→ a, b" for the row's folder or
"sub/ → a, b" for its sub-folder; text in parentheses is a note; a segment without an arrow
(such as "Qt Core") names no folder of ours. "→ the folder tested" leaves a row unchecked.
A sub-folder may use its own folder without saying so, unless that folder uses it.

Usage: verifie_couches.py [--edges] [root]   (root: the source tree, by default this script's
tree; --edges also prints the edges the includes make and their cycles)
"""
import os
import posixpath
import re
import sys

SOURCES = ('.c', '.cc', '.cpp', '.cxx', '.h', '.hh', '.hpp', '.inc')
SANS_CONTROLE = 'the folder tested'
PAGE = 'classe_page'
ENTETES = ('.h', '.hh', '.hpp', '.inc')
IGNORES = {'.git', 'node_modules'}
# Words of target_link_libraries that give the scope of the links after them.
PORTEES = {'PRIVATE', 'PUBLIC', 'INTERFACE', 'LINK_PRIVATE', 'LINK_PUBLIC', 'LINK_INTERFACE_LIBRARIES'}
OBJETS = '_objets'


def est_ignore(nom):
    return nom in IGNORES or nom.startswith('build') or nom.startswith('.')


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


def bibliotheques(racine):
    """Library folders (relative, '/'-separated): the folders holding include/ or src/."""
    libs = set()
    for dossier, sous, _ in os.walk(racine):
        sous[:] = [s for s in sous if not est_ignore(s)]
        if 'include' in sous or 'src' in sous:
            rel = os.path.relpath(dossier, racine).replace(os.sep, '/')
            if rel != '.':
                libs.add(rel)
    return libs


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


def verifie(racine, readme=None, graphe_reel=None):
    """Returns the list of faults (empty: the tree keeps to its table). graphe_reel, a dict,
    receives the edges the includes make: {(from, to): first including file}."""
    racine = os.path.abspath(racine)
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
    for d, cibles in sorted(permis.items()):
        if cibles is None:
            continue
        for c in sorted(cibles):
            if c not in libs and c not in permis:
                fautes.append(f'README: {d} uses {c}, which is no folder of the tree')

    # Every file of ours; the include index of every library.
    fichiers = []
    index = {}
    for dossier, sous, noms in os.walk(racine):
        sous[:] = [s for s in sous if not est_ignore(s)]
        for nom in noms:
            if nom.endswith(SOURCES):
                chemin = os.path.relpath(os.path.join(dossier, nom), racine).replace(os.sep, '/')
                fichiers.append(chemin)
    for chemin in fichiers:
        parties = chemin.split('/')
        if 'include' in parties:
            i = parties.index('include')
            lib = '/'.join(parties[:i])
            if lib in libs:
                index.setdefault('/'.join(parties[i + 1:]), []).append(chemin)

    motif = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
    existants = set(fichiers)
    racines_incluses = [f'{l}/include' for l in sorted(libs)]
    aretes = {}
    inclusions = {}   # file -> the files of ours it includes
    entetes = {}      # header of a checked folder -> its text
    for chemin in sorted(fichiers):
        source = proprietaire(chemin, libs, permis)
        if source is None or permis.get(source, set()) is None:
            continue
        with open(os.path.join(racine, chemin), encoding='utf-8', errors='replace') as f:
            texte = f.read()
        if chemin.endswith(ENTETES):
            entetes[chemin] = texte
        for guillemets, chevrons in motif.findall(texte):
            inclus = guillemets or chevrons
            cible = None
            net = posixpath.normpath(inclus)
            local = posixpath.normpath(posixpath.join(posixpath.dirname(chemin), inclus))
            prive = posixpath.normpath(f'{source}/src/{inclus}')
            if guillemets and local in existants:
                cible = local
            elif prive in existants:
                cible = prive
            elif net in index:
                cible = index[net][0]
            elif net == '..' or net.startswith('../'):
                # Out of an include folder: wherever it lands from the first one that holds it.
                cible = next((c for c in (posixpath.normpath(f'{r}/{inclus}') for r in racines_incluses)
                              if c in existants), None)
            if cible is None:
                continue   # a system, Qt or generated header
            inclusions.setdefault(chemin, []).append(cible)
            lib = proprietaire(cible, libs, permis)
            if lib is None or lib == source:
                continue
            if cible.startswith(f'{lib}/src/'):
                fautes.append(f'{chemin}: includes "{inclus}", a private header of {lib}/')
            aretes.setdefault((source, lib), chemin)

    for (source, lib), chemin in sorted(aretes.items()):
        cibles = permis.get(source)
        parent = source.rsplit('/', 1)[0] if '/' in source else None
        if cibles is None or lib in cibles:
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
    for (a, b) in aretes:
        graphe.setdefault(a, set()).add(b)
    fautes += cycles(graphe, 'the includes')
    fautes += pages_voisines(libs, permis, inclusions, classes_de_page(entetes))
    liens, dossiers, expressions = liens_cmake(racine)
    fautes += cycles(liens, 'the links of quorvane_library')
    fautes += liens_et_inclusions(liens, dossiers, expressions, graphe, permis)
    if graphe_reel is not None:
        graphe_reel.update(aretes)
    return fautes


def pages_voisines(libs, permis, inclusions, classes):
    """One fault per file of a page's folder and header of another page's class it reaches,
    following the includes from header to header."""
    def famille(lib):
        parties = lib.split('/')
        return next('/'.join(parties[:n]) for n in range(1, len(parties) + 1)
                    if '/'.join(parties[:n]) in libs or n == len(parties))

    def page_de(chemin):
        lib = proprietaire(chemin, libs, permis)
        return famille(lib) if lib else None

    pages = {page_de(c) for c in classes}
    fautes = []
    for chemin in sorted(inclusions):
        page = page_de(chemin)
        if page not in pages:
            continue
        # Breadth first: the shortest way to each header, for the message.
        chemins = {chemin: []}
        file = [chemin]
        while file:
            f = file.pop(0)
            for g in inclusions.get(f, ()):
                if g not in chemins:
                    chemins[g] = chemins[f] + [g]
                    file.append(g)
        for classe in sorted(set(chemins) & classes):
            autre = page_de(classe)
            if autre == page:
                continue
            par = chemins[classe][:-1]
            via = f' (through {" -> ".join(par)})' if par else ''
            fautes.append(f'{chemin}: reaches {classe}, the class of the page {autre}/{via}; '
                          f'a page never reaches another page\'s class')
    return fautes


def liens_cmake(racine):
    """({library target: targets it links}, {library target: its folder, relative},
    {library target: the generator expressions among its links}), from every
    quorvane_library(name [MOTEUR] DIR ... LIBS ... PRIVATE_LIBS ...) and every
    target_link_libraries(name ...) or (name_objets ...) for an engine library, in any scope."""
    liens, dossiers, moteurs, ajouts = {}, {}, set(), []
    appel = re.compile(r'\bquorvane_library\s*\(([^()]*)\)')
    lien = re.compile(r'\btarget_link_libraries\s*\(([^()]*)\)')
    for dossier, sous, noms in os.walk(racine):
        sous[:] = [s for s in sous if not est_ignore(s)]
        for nom in sorted(noms):
            if nom != 'CMakeLists.txt' and not nom.endswith('.cmake'):
                continue
            with open(os.path.join(dossier, nom), encoding='utf-8') as f:
                texte = re.sub(r'#[^\n]*', '', f.read())
            for arguments in appel.findall(texte):
                mots = arguments.split()
                if not mots or mots[0] == 'name':
                    continue
                cibles = liens.setdefault(mots[0], set())
                mot_cle = None
                for m in mots[1:]:
                    if m == 'MOTEUR':
                        moteurs.add(mots[0])
                    elif m in ('DIR', 'PRIVATE_LIBS', 'LIBS'):
                        mot_cle = m
                    elif mot_cle == 'DIR':
                        chemin = m.replace('${CMAKE_CURRENT_SOURCE_DIR}', dossier)
                        dossiers[mots[0]] = os.path.relpath(chemin, racine).replace(os.sep, '/')
                        mot_cle = None
                    elif mot_cle in ('LIBS', 'PRIVATE_LIBS'):
                        cibles.add(m)
            for arguments in lien.findall(texte):
                mots = arguments.split()
                if mots:
                    ajouts.append((mots[0], [m for m in mots[1:] if m not in PORTEES]))

    def bibliotheque(cible):
        # An engine library's objects are that library's code.
        if cible.endswith(OBJETS) and cible[:-len(OBJETS)] in moteurs:
            return cible[:-len(OBJETS)]
        return cible

    for cible, mots in ajouts:
        cible = bibliotheque(cible)
        if cible in liens:
            liens[cible].update(mots)
    expressions = {n: sorted(c for c in cibles if '$<' in c) for n, cibles in liens.items()}
    lies = {n: {bibliotheque(c) for c in cibles} & set(liens) for n, cibles in liens.items()}
    return lies, dossiers, expressions


def liens_et_inclusions(liens, dossiers, expressions, graphe, permis):
    """One fault per link of a library that none of its includes reaches, per library its
    includes reach that it does not link, and per generator expression among its links
    (libraries of checked folders only)."""
    cible_de = {d: c for c, d in dossiers.items()}
    fautes = []
    for cible, dossier in sorted(dossiers.items()):
        if permis.get(dossier) is None:
            continue
        for e in expressions.get(cible, ()):
            fautes.append(f'{cible} links {e}, a generator expression the check cannot judge: '
                          f'link the libraries by name')
        inclus = graphe.get(dossier, set())
        lies = {dossiers[c] for c in liens.get(cible, ()) if c in dossiers}
        for d in sorted(lies - inclus):
            fautes.append(f'{cible} links {cible_de[d]}, but no include of {dossier}/ reaches {d}/')
        for d in sorted(inclus - lies):
            if d in cible_de:
                fautes.append(f'{dossier}/ includes {d}/, but {cible} does not link {cible_de[d]}')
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
    racine = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
    reel = {}
    try:
        fautes = verifie(racine, graphe_reel=reel)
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
    print('verifie_couches: every include keeps to the README\'s Layout table')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
