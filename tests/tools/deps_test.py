#!/usr/bin/env python3
"""tools/deps.sh against a package manager of its own (fake apt-get, dpkg-query, lslocks, sleep
and sudo first on the PATH): what it says while another package run holds the locks."""
import os
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.environ.get('DEPS_SH') or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'deps.sh')

ATTENTE = 'Waiting for the package manager (up to 1800 s): '
LIBRE = 'The package manager is free again.'

# Every package missing.
DPKG_QUERY = '#!/bin/sh\nexit 1\n'
# The locks another run holds: one file per lock, named after it, holding "PID COMMAND".
LSLOCKS = '''#!/bin/sh
for f in "$MONDE"/tenus/*; do
  [ -e "$f" ] || continue
  read -r pid commande < "$f"
  echo "$(basename "$f" | tr '#' '/') $pid $commande"
done
'''
# Time passing: the other run gives its locks up.
SLEEP = '#!/bin/sh\necho sleep >> "$MONDE/journal"\nrm -f "$MONDE"/tenus/*\n'
SUDO = '#!/bin/sh\nexec "$@"\n'
# apt-get: the lists lock refuses update at once; the dpkg lock is waited for (the other run
# ends meanwhile); then its output, with the status lines of a run that holds its locks when
# they are asked for.
APT_GET = '''#!/bin/sh
etat=/dev/null
for a; do
  case $a in update|install) etape=$a ;; APT::Status-Fd=1) etat=/dev/stdout ;; esac
done
echo "$etape" >> "$MONDE/journal"
lists="$MONDE/tenus/#var#lib#apt#lists#lock"
if [ "$etape" = update ] && [ -e "$lists" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 77 (apt-get)" >&2
  exit 100
fi
if [ "$etape" = install ]; then
  rm -f "$MONDE/tenus/#var#lib#dpkg#lock-frontend"
  echo "pmstatus:dpkg-exec:0:Running dpkg" > "$etat"
  echo "Setting up zint"
  echo "pmstatus:zint:100:Installed zint" > "$etat"
fi
exit 0
'''


def ecrit(chemin, texte, executable=False):
    with open(chemin, 'w', encoding='utf-8') as f:
        f.write(texte)
    if executable:
        os.chmod(chemin, os.stat(chemin).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


class Locks(unittest.TestCase):
    def lance(self, tenus):
        """Runs the script with the locks `tenus` ({path: "PID COMMAND"}) held by another run;
        gives its error output and the steps apt-get and sleep saw."""
        monde = tempfile.TemporaryDirectory()
        self.addCleanup(monde.cleanup)
        racine = monde.name
        outils = os.path.join(racine, 'outils')
        os.makedirs(outils)
        os.makedirs(os.path.join(racine, 'tenus'))
        for nom, texte in [('dpkg-query', DPKG_QUERY), ('lslocks', LSLOCKS), ('sleep', SLEEP),
                           ('sudo', SUDO), ('apt-get', APT_GET)]:
            ecrit(os.path.join(outils, nom), texte, executable=True)
        for chemin, detenteur in tenus.items():
            ecrit(os.path.join(racine, 'tenus', chemin.replace('/', '#')), detenteur + '\n')
        env = dict(os.environ, MONDE=racine, PATH=outils + os.pathsep + os.environ['PATH'])
        r = subprocess.run(['bash', SCRIPT], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        journal = os.path.join(racine, 'journal')
        with open(journal, encoding='utf-8') as f:
            etapes = f.read().split()
        return r.stderr.splitlines(), etapes

    def test_waiting_and_its_end_are_said_once_when_the_install_step_has_the_locks(self):
        cas = [
            # An automatic update installing: the lists step does not take its lock.
            ('dpkg lock held', {'/var/lib/dpkg/lock-frontend': '4242 unattended-upgr'},
             'unattended-upgr (process 4242) holds /var/lib/dpkg/lock-frontend', ['update', 'install']),
            # An automatic update refreshing its lists: the lists step waits for it.
            ('lists lock held', {'/var/lib/apt/lists/lock': '77 apt-get'},
             'apt-get (process 77) holds /var/lib/apt/lists/lock', ['update', 'sleep', 'update', 'install']),
        ]
        for nom, tenus, detenteur, etapes_attendues in cas:
            with self.subTest(nom):
                lignes, etapes = self.lance(tenus)
                self.assertEqual(etapes, etapes_attendues)
                self.assertEqual([l for l in lignes if l.startswith('Waiting')], [ATTENTE + detenteur])
                self.assertEqual(lignes.count(LIBRE), 1, lignes)
                # Said once the install step has the locks, before its own output.
                self.assertLess(lignes.index(LIBRE), lignes.index('Setting up zint'))
                self.assertEqual([l for l in lignes if l.startswith('pmstatus')], [])

    def test_nothing_held_nothing_said(self):
        lignes, etapes = self.lance({})
        self.assertEqual(etapes, ['update', 'install'])
        self.assertEqual([l for l in lignes if l.startswith('Waiting') or l == LIBRE], [])
        self.assertIn('Setting up zint', lignes)


if __name__ == '__main__':
    unittest.main()
