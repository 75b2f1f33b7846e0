#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plainly, then the
# sanitizer half: every test under AddressSanitizer + UndefinedBehaviorSanitizer,
# and the threaded tests (page composition, the print and preview workers, the
# live view's overlay read ahead, the layout test page, the kiosk's photo) under
# ThreadSanitizer. Every part always runs; the end says how each went, and the
# command fails when any did.
#
# clang compiles these builds in less than half of GCC's time. Each part's
# tests run while the next part builds, at a lower priority: most of the tests'
# time is windows waiting for timers, and the build takes the cores meanwhile.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh || exit 1
jobs=$(nproc)
compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# build <dir> <cmake options...>: configures and builds, below the tests'
# priority.
build() {
  local dir=$1; shift
  nice -n 10 cmake -S . -B "$dir" "${compilers[@]}" "$@" &&
    nice -n 10 cmake --build "$dir" -j "$jobs"
}
# run_tests <dir>: the part's tests; their output goes to <dir>/ctest.log,
# which show_tests prints once they have ended, so that it does not mix with a
# build's. Twice as many test programs as cores at once: most of their time is
# waiting (on two cores the tests and the build beside them kept the cores
# busy little more than half the time), and the real-printing program, which
# takes longest, starts first. The display does not reset when its last
# client leaves (-noreset): a program that connected just then, on a busy
# machine, lost its connection to the reset and ended without a word.
run_tests() {
  (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$((jobs * 2))") \
    > "$1/ctest.log" 2>&1
}
show_tests() {
  echo "---- the tests of $1/ ----"
  cat "$1/ctest.log"
}

plain=passed
sanitized=passed
threads=passed
skip_sanitize=0
if [ "${CALVEXA_SKIP_SANITIZE:-0}" = 1 ]; then
  skip_sanitize=1
  sanitized="skipped (CALVEXA_SKIP_SANITIZE=1)"
  threads=$sanitized
fi

plain_tests=
# Each target of the plain build is one unit (as in the ThreadSanitizer
# build): it compiled in a sixth less CPU time than units of eight files. The
# AddressSanitizer build gained nothing from it and keeps its units of eight.
if build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVEXA_UNITY_BATCH=0; then
  run_tests build & plain_tests=$!
else
  plain=FAILED
fi
asan_built=0
if [ $skip_sanitize = 0 ]; then
  build build-asan -DCMAKE_BUILD_TYPE=Debug -DCALVEXA_SANITIZE=ON -DCALVEXA_BENCH=OFF &&
    asan_built=1
fi
# One part's tests at a time: two sets of window tests at once would each
# wait for the other's.
if [ -n "$plain_tests" ]; then
  wait "$plain_tests" || plain=FAILED
  show_tests build
fi
if [ $skip_sanitize = 0 ]; then
  asan_tests=
  if [ $asan_built = 1 ]; then
    run_tests build-asan & asan_tests=$!
  else
    sanitized=FAILED
  fi
  # Only the threaded tests are built here (see CALVEXA_TSAN in CMakeLists.txt).
  tsan_built=0
  build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVEXA_TSAN=ON -DCALVEXA_BENCH=OFF &&
    tsan_built=1
  if [ -n "$asan_tests" ]; then
    wait "$asan_tests" || sanitized=FAILED
    show_tests build-asan
  fi
  if [ $tsan_built = 1 ]; then
    run_tests build-tsan || threads=FAILED
    show_tests build-tsan
  else
    threads=FAILED
  fi
fi
echo
echo "Plain build and tests (build/): $plain"
echo "AddressSanitizer + UndefinedBehaviorSanitizer build and tests (build-asan/): $sanitized"
echo "ThreadSanitizer build and the threaded tests (build-tsan/): $threads"
[ "$plain" != FAILED ] && [ "$sanitized" != FAILED ] && [ "$threads" != FAILED ]
