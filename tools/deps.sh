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
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}" >&2
