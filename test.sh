#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then a short fuzzing run
# (build-fuzz/).
#   QUORVANE_SKIP_FUZZ=1        skips the fuzzing run; QUORVANE_FUZZ_SECONDS sets its length
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh --tests
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_TESTS=ON -DQUORVANE_BENCH=ON >/dev/null
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"

# Short libFuzzer runs (long ones by hand: build-fuzz/fuzz_<name> fuzz/corpus/<name>).
if command -v clang++ >/dev/null && [ "${QUORVANE_SKIP_FUZZ:-0}" != 1 ]; then
  if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF
  fi
  cmake --build build-fuzz --target cibles_fuzz
  for f in build-fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    nom=$(basename "$f"); nom=${nom#fuzz_}
    travail=$(mktemp -d)
    cp -r "fuzz/corpus/$nom/." "$travail/" 2>/dev/null || true
    echo "fuzzing $nom"
    "$f" -max_total_time="${QUORVANE_FUZZ_SECONDS:-10}" -rss_limit_mb=4096 "$travail" >/dev/null 2>"$travail.log" \
      || { tail -50 "$travail.log"; exit 1; }
    rm -rf "$travail" "$travail.log"
  done
fi
