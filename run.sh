#!/usr/bin/env bash
# Installs what is missing, builds incrementally everything the program uses (the `programme`
# target: executable, modules, font library) and runs Quorvane with the given arguments.
# A first configuration here is ./test.sh's own but for tests and benchmarks, which it leaves
# out, so it needs no test package; ./test.sh turns them on in the same build folder and
# compiles only what they add.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh >&2
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_UNITY=OFF -DQUORVANE_WERROR=ON \
    -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF >&2
fi
cmake --build build --target programme >&2
build/deploie_reglages_origine >&2
exec build/quorvane "$@"
