#!/bin/sh
# Uninstalls Quorvane from the prefix a source install put it in, run as the account that
# installed it:
#   sh <prefix>/share/quorvane/desinstalle.sh
# It removes what installation.txt, beside it, lists: the files the install put there; what the
# desktop tools' runs made there (a cache that was there before, or that another program's files
# put there since need, is brought up to date instead); then the folders the install or the
# tools' runs made, those that are empty.
set -u
releve=$(dirname -- "$0")/installation.txt
liste=$(mktemp) || exit 1
trap 'rm -f -- "$liste"' EXIT
# With its time: the record is among the files removed.
cp -p -- "$releve" "$liste" || exit 1

# The paths of the lines of one kind.
chemins() { sed -n "s/^$1 //p" "$liste"; }

prefixe=$(chemins prefixe)
if [ -z "$prefixe" ]; then
    echo "$0: $releve names no prefix" >&2
    exit 1
fi
statut=0

chemins fichier | while IFS= read -r f; do
    rm -f -- "$f" || exit 1
done || statut=1

# A desktop tool's folder once the files are gone ($1 the folder, $2 its cache, $3 another
# program's file put there since the install, or nothing; then the tool and its arguments). A
# cache the install made goes with the rest of what the tools made there, unless such a file
# needs it; one that was there before is brought up to date.
cache() {
    dossier=$1 fichier_cache=$2 venu=$3
    shift 3
    faits=$(chemins fait | while IFS= read -r f; do
        case $f in "$dossier"/*) printf '%s\n' "$f" ;; esac
    done)
    fait_ici=$(printf '%s\n' "$faits" | grep -Fx -- "$dossier/$fichier_cache")
    if [ ! -e "$dossier/$fichier_cache" ] || { [ -n "$fait_ici" ] && [ -z "$venu" ]; }; then
        [ -z "$faits" ] || printf '%s\n' "$faits" | while IFS= read -r f; do
            rm -rf -- "$f" || exit 1
        done
    elif command -v "$1" >/dev/null 2>&1; then
        (umask 022 && "$@" "$dossier" >/dev/null 2>&1)
    else
        echo "$0: $1 is not installed: $dossier/$fichier_cache still names what was removed" >&2
        false
    fi
}
# Another program's entries put there since the install: changed after the record was written.
venu() { find "$@" -cnewer "$liste" -print 2>/dev/null | head -n 1; }
mime=$prefixe/share/mime
cache "$mime" mime.cache "$(venu "$mime/packages" -mindepth 1)" update-mime-database || statut=1
bureau=$prefixe/share/applications
cache "$bureau" mimeinfo.cache "$(venu "$bureau" -name '*.desktop')" update-desktop-database || statut=1
icones=$prefixe/share/icons/hicolor
cache "$icones" icon-theme.cache "$(venu "$icones" -type f ! -name icon-theme.cache)" \
    gtk-update-icon-cache -q -f -t || statut=1

# The deepest first; a folder other files have come into stays. A tool run again for another
# program's files leaves the folders it made for this one's alone (update-mime-database's
# media-type folders), empty.
{ chemins dossier; chemins fait; } | LC_ALL=C sort -r | while IFS= read -r d; do
    [ -d "$d" ] && [ ! -L "$d" ] && rmdir -- "$d" 2>/dev/null || :
done
exit $statut
