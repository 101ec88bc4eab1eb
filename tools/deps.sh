#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; does nothing when all are there.
set -euo pipefail
# The last command of a pipeline runs in this shell (what it notes is kept).
shopt -s lastpipe
# Without argument: what building and running the program needs. --tests adds what the
# tests, benchmarks, fuzzing and sanitizer runs need.
paquets=(cmake ninja-build g++ mold pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libsqlcipher-dev libfontconfig-dev fontconfig
  python3 python3-fonttools fonts-dejavu-core fonts-dejavu-extra)
if [ "${1:-}" = "--tests" ]; then
  paquets+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    libzint-dev zint libzxing-dev xvfb xdotool xclip strace
    openbox metacity xfwm4 xfconf kwin-x11 kwin-style-breeze dbus-daemon x11-utils imagemagick desktop-file-utils shared-mime-info
    libglib2.0-bin)
fi
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0
echo "Installing: ${manquants[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Another package run (a fresh machine's automatic updates, for minutes after boot) may hold the
# package manager's locks: wait for them, up to this many seconds, saying so once for the run, and
# once more when the install step has them.
attente_max=1800
fin=$((SECONDS + attente_max))
# The locks each step takes: the lists step only the lists lock; the install step the dpkg locks
# and the download lock.
verrous_listes='/var/lib/apt/lists/lock'
verrous_installation='/var/lib/dpkg/lock-frontend|/var/lib/dpkg/lock|/var/cache/apt/archives/lock'
attente_dite="" libre_dit=""
detenteurs() {
  lslocks -n -r -o PATH,PID,COMMAND 2>/dev/null | awk -v v="^($1)\$" '$1 ~ v { print $3 " (process " $2 ") holds " $1 }' | sort -u
}
attente() {
  [ -z "$attente_dite" ] || return 0
  echo "Waiting for the package manager (up to ${attente_max} s): $1" >&2
  attente_dite=1
}
libre() {
  [ -n "$attente_dite" ] && [ -z "$libre_dit" ] || return 0
  echo "The package manager is free again." >&2
  libre_dit=1
}
# apt-get's standard output. Its status lines (APT::Status-Fd) begin once it holds its locks: in
# the install step the first one ends a wait; the other lines are shown.
suit_sortie() {
  local etape=$1 ligne
  while IFS= read -r ligne || [ -n "$ligne" ]; do
    case $ligne in
      dlstatus:*|pmstatus:*|pmerror:*|pmconffile:*|media-change:*) [ "$etape" != installation ] || libre ;;
      *) printf '%s\n' "$ligne" >&2 ;;
    esac
  done
}
# apt_get <step> <apt-get arguments>: apt-get waits for the dpkg lock itself
# (DPkg::Lock::Timeout), but not for the lists lock (update) nor the download lock (install):
# those failures are tried again until the time is up.
apt_get() {
  local etape=$1 verrous erreurs rc tenus; shift
  if [ "$etape" = installation ]; then verrous=$verrous_installation; else verrous=$verrous_listes; fi
  erreurs=$(mktemp)
  while :; do
    tenus=$(detenteurs "$verrous")
    [ -z "$tenus" ] || attente "$(paste -sd ';' <<<"$tenus" | sed 's/;/; /g')"
    rc=0
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o APT::Status-Fd=1 \
      -o DPkg::Lock::Timeout=$((fin - SECONDS > 0 ? fin - SECONDS : 0)) "$@" 2>"$erreurs" | suit_sortie "$etape" || rc=$?
    if [ $rc -ne 0 ] && [ $SECONDS -lt $fin ] && grep -q '^E: Could not get lock' "$erreurs"; then
      attente "$(grep -m1 '^E: Could not get lock' "$erreurs" | sed 's/^E: //')"
      sleep 2
      continue
    fi
    cat "$erreurs" >&2
    rm -f "$erreurs"
    # An install that had nothing to report had the locks all the same.
    [ "$etape" != installation ] || [ $rc -ne 0 ] || libre
    return $rc
  done
}
apt_get listes update -qq
apt_get installation install -y -qq --no-install-recommends "${manquants[@]}"
