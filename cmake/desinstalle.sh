#!/bin/sh
# Uninstalls Quorvane from the prefix a source install put it in, run as the account that
# installed it:
#   sh <prefix>/share/quorvane/desinstalle.sh
# It removes what installation.txt, beside it, lists: the files the install put there; what the
# desktop tools' runs made there for them alone (where other programs' files still need a cache,
# or the cache was there before, it is brought up to date instead); then the folders the install
# or the tools' runs made, those that are empty.
set -u
releve=$(dirname -- "$0")/installation.txt
liste=$(mktemp) || exit 1
trap 'rm -f -- "$liste"' EXIT
cp -- "$releve" "$liste" || exit 1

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

# A desktop tool's folder once the files are gone ($1 the folder, $2 its cache, $3 a file of
# another program's there, or nothing; then the tool and its arguments). Without a cache there
# is nothing to do.
cache() {
    dossier=$1 fichier_cache=$2 autre=$3
    shift 3
    [ -e "$dossier/$fichier_cache" ] || return 0
    faits=$(chemins fait | while IFS= read -r f; do
        case $f in "$dossier"/*) printf '%s\n' "$f" ;; esac
    done)
    if [ -n "$faits" ] && [ -z "$autre" ]; then
        printf '%s\n' "$faits" | while IFS= read -r f; do
            rm -rf -- "$f" || exit 1
        done
    elif command -v "$1" >/dev/null 2>&1; then
        (umask 022 && "$@" "$dossier" >/dev/null 2>&1)
    else
        echo "$0: $1 is not installed: $dossier/$fichier_cache still names what was removed" >&2
        false
    fi
}
mime=$prefixe/share/mime
cache "$mime" mime.cache "$(ls -A -- "$mime/packages" 2>/dev/null)" update-mime-database || statut=1
bureau=$prefixe/share/applications
cache "$bureau" mimeinfo.cache "$(find "$bureau" -name '*.desktop' 2>/dev/null | head -n 1)" \
    update-desktop-database || statut=1
icones=$prefixe/share/icons/hicolor
cache "$icones" icon-theme.cache "$(find "$icones" -type f ! -name icon-theme.cache 2>/dev/null | head -n 1)" \
    gtk-update-icon-cache -q -f -t || statut=1

# The deepest first; a folder other files have come into stays. A tool run again for another
# program's files leaves the folders it made for this one's alone (update-mime-database's
# media-type folders), empty.
{ chemins dossier; chemins fait; } | LC_ALL=C sort -r | while IFS= read -r d; do
    [ -d "$d" ] && [ ! -L "$d" ] && rmdir -- "$d" 2>/dev/null || :
done
exit $statut
