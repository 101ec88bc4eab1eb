#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; does nothing when all are there.
set -euo pipefail
# Without argument: what building and running the program needs. --tests adds what the
# tests, benchmarks, fuzzing and sanitizer runs need.
paquets=(cmake ninja-build g++ mold pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libsqlcipher-dev libfontconfig-dev fontconfig
  python3 python3-fonttools fonts-dejavu-core fonts-dejavu-extra)
if [ "${1:-}" = "--tests" ]; then
  paquets+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    libzint-dev zint libzxing-dev xvfb xdotool xclip strace
    openbox x11-utils imagemagick desktop-file-utils shared-mime-info libglib2.0-bin)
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
# package manager's locks: wait for them, up to this many seconds, saying so.
attente_max=1800
verrous='/var/lib/dpkg/lock-frontend|/var/lib/dpkg/lock|/var/lib/apt/lists/lock|/var/cache/apt/archives/lock'
detenteurs() {
  lslocks -n -r -o PATH,PID,COMMAND 2>/dev/null | awk -v v="^($verrous)\$" '$1 ~ v { print $3 " (process " $2 ") holds " $1 }' | sort -u
}
# apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout), but not for the lists lock
# (update) nor the download lock (install): those failures are tried again until the time is up.
apt_get() {
  local fin=$((SECONDS + attente_max)) erreurs rc annonce=""
  erreurs=$(mktemp)
  while :; do
    if [ -z "$annonce" ] && [ -n "$(detenteurs)" ]; then
      echo "Waiting for the package manager (up to ${attente_max} s): $(detenteurs | paste -sd ';' | sed 's/;/; /g')" >&2
      annonce=1
    fi
    rc=0
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=$((fin - SECONDS > 0 ? fin - SECONDS : 0)) \
      "$@" 2>"$erreurs" >&2 || rc=$?
    if [ $rc -ne 0 ] && [ $SECONDS -lt $fin ] && grep -q '^E: Could not get lock' "$erreurs"; then
      if [ -z "$annonce" ]; then
        echo "Waiting for the package manager (up to ${attente_max} s): $(grep -m1 '^E: Could not get lock' "$erreurs" | sed 's/^E: //')" >&2
        annonce=1
      fi
      sleep 2
      continue
    fi
    cat "$erreurs" >&2
    rm -f "$erreurs"
    [ -z "$annonce" ] || [ $rc -ne 0 ] || echo "The package manager is free again." >&2
    return $rc
  done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${manquants[@]}"
