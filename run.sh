#!/usr/bin/env bash
# Installs what is missing, builds incrementally and runs Quorvane with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh >&2
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build build --target quorvane deploie_reglages_origine >&2
build/deploie_reglages_origine >&2
exec build/quorvane "$@"
