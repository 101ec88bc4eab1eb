#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then a short fuzzing run
# (build-fuzz/).
#   QUORVANE_SANITIZERS=1  also runs every test under ASan+UBSan (build-asan/) and the tests
#                          labelled threads under TSan (build-tsan/); a sanitizer report, even
#                          from a process a test started, fails the run
#   QUORVANE_SKIP_FUZZ=1   skips the fuzzing run; QUORVANE_FUZZ_SECONDS sets its length
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh --tests
racine=$PWD
jobs=$(nproc)
# Many tests spend their time waiting for a child process, a watched folder or a timer: ctest
# keeps twice as many tests as cores going.
essais=$((jobs * 2))
# Each stage's end, with the seconds since the start: what a run's time went to.
etape() { echo "test.sh: $1 done at ${SECONDS} s"; }

# The main tree (./run.sh's, with tests and benchmarks) compiles every source of the program
# alone, as a newcomer's build does; test executables are compiled in batches in every tree, and
# the sanitizer and fuzzing trees compile every target's sources in batches (cmake/unite.cmake):
# about a third of the compile time of a fresh build.
unite=-DQUORVANE_UNITY=ON
# The main, ASan and fuzzing trees treat every warning as an error.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_UNITY=OFF -DQUORVANE_WERROR=ON \
  -DQUORVANE_TESTS=ON -DQUORVANE_BENCH=ON >/dev/null
cmake --build build
etape "main build"
# Every header compiles alone: the public ones with what their library gives its users, the
# others with the flags of the target they belong to (cmake/quorvane.cmake).
cmake --build build --target all_verify_interface_header_sets verifie_entetes
etape "header checks"
# What the build includes and links keeps to the README's Layout table (read from the build).
python3 tools/graphe/verifie_couches.py build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$essais"
etape "main tests"

# Runs ctest in build folder $1 (further arguments go to ctest) with the sanitizers writing their
# reports to files; any report, even from a process a test started, fails the run.
ctest_sanitise() {
  local dossier=$1; shift
  local rapports; rapports=$(mktemp -d)
  local supp=$racine/tools/sanitizers
  local statut=0
  # A report's file is named after the program and its process (log_exe_name). In an ASan+UBSan
  # program the log_path of UBSAN_OPTIONS holds for every report (UBSAN_OPTIONS is read last).
  # Qt starts a program by a vfork-like clone that shares the caller's memory until the exec: the
  # thread sanitizer then takes the caller's later threads for threads of a forked child
  # (die_after_fork). Nothing here forks without an exec.
  ASAN_OPTIONS="log_path=$rapports/asan:log_exe_name=1:detect_leaks=1:abort_on_error=0" \
  LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="log_path=$rapports/ubsan:log_exe_name=1:print_stacktrace=1:halt_on_error=1" \
  TSAN_OPTIONS="log_path=$rapports/tsan:log_exe_name=1:suppressions=$supp/tsan.supp:second_deadlock_stack=1:history_size=4:die_after_fork=0" \
    ctest --test-dir "$dossier" --output-on-failure -j "$essais" "$@" || statut=1
  # A program of the tree still running once every test has ended was left by a test: named,
  # then ended, before the reports are read (it could be writing one).
  local restes; restes=$(pgrep -a -f "^$racine/$dossier/" || true)
  if [ -n "$restes" ]; then
    echo "=== left running by a test, now ended:"; echo "$restes"
    pkill -KILL -f "^$racine/$dossier/" || true
  fi
  if compgen -G "$rapports/*" >/dev/null; then
    for r in "$rapports"/*; do
      echo "=== sanitizer report $(basename "$r")"
      if [ -s "$r" ]; then head -80 "$r"; else echo "(empty: the process began a report and wrote nothing)"; fi
    done
    statut=1
  fi
  rm -rf "$rapports"
  return $statut
}

if [ "${QUORVANE_SANITIZERS:-0}" = 1 ]; then
  # Light optimisation and line tables only: enough for readable reports, far cheaper to build.
  leger=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "$unite")
  # Every test under ASan+UBSan (benchmarks stay out), compiled by clang when there is one: GCC
  # takes about twice as long over the same instrumented code.
  compilateur=()
  if command -v clang++ >/dev/null; then
    compilateur=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
                 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG")
  fi
  cmake -S . -B build-asan -G Ninja "${leger[@]}" "${compilateur[@]}" \
    -DQUORVANE_SANITIZE=ON -DQUORVANE_WERROR=ON -DQUORVANE_TESTS=ON -DQUORVANE_BENCH=OFF >/dev/null
  cmake --build build-asan
  etape "ASan build"
  ctest_sanitise build-asan
  etape "ASan tests"
  # The threaded tests under TSan (only those are built there). Qt's own event dispatcher in place
  # of glib's: glib orders its wake-up descriptor through its own futex locks, which TSan cannot
  # see, so a thread Qt starts (the D-Bus one of the clipboard helper) gave reports inside glib.
  cmake -S . -B build-tsan -G Ninja "${leger[@]}" \
    -DQUORVANE_TSAN=ON -DQUORVANE_TESTS=ON -DQUORVANE_BENCH=OFF >/dev/null
  cmake --build build-tsan --target tests_fils
  etape "TSan build"
  QT_NO_GLIB=1 ctest_sanitise build-tsan -L threads
  etape "TSan tests"
fi

# Short libFuzzer runs (long ones by hand: build-fuzz/fuzz_<name> fuzz/corpus/<name>).
if command -v clang++ >/dev/null && [ "${QUORVANE_SKIP_FUZZ:-0}" != 1 ]; then
  if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$unite" \
      -DCMAKE_CXX_COMPILER=clang++ -DQUORVANE_FUZZ=ON -DQUORVANE_WERROR=ON -DQUORVANE_TESTS=OFF \
      -DQUORVANE_BENCH=OFF
  fi
  cmake --build build-fuzz --target cibles_fuzz
  etape "fuzzing build"
  mkdir -p build-fuzz/trouvailles
  # One target per core at a time; a finding fails the run with the end of its log.
  fuzz_un() {
    local f=$1 nom; nom=$(basename "$f"); nom=${nom#fuzz_}
    local travail; travail=$(mktemp -d)
    cp -r "fuzz/corpus/$nom/." "$travail/" 2>/dev/null || true
    echo "fuzzing $nom"
    # A finding's input is kept under build-fuzz/trouvailles/, never in the checkout.
    if ! "$f" -max_total_time="${QUORVANE_FUZZ_SECONDS:-10}" -rss_limit_mb=4096 \
         -artifact_prefix="build-fuzz/trouvailles/${nom}-" "$travail" >/dev/null 2>"$travail.log"; then
      echo "=== fuzz_$nom found a fault"; tail -50 "$travail.log"; rm -rf "$travail" "$travail.log"; return 1
    fi
    rm -rf "$travail" "$travail.log"
  }
  export -f fuzz_un
  cibles=()
  for f in build-fuzz/fuzz_*; do [ -x "$f" ] && cibles+=("$f"); done
  [ ${#cibles[@]} -eq 0 ] || printf '%s\0' "${cibles[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'fuzz_un "$0"'
  etape "fuzzing"
fi
