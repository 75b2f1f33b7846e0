#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plainly, then the
# sanitizer half: every test under AddressSanitizer + UndefinedBehaviorSanitizer,
# and the threaded tests (page composition, the print and preview workers, the
# live view's overlay read ahead, the layout test page, the kiosk's photo) under
# ThreadSanitizer. Every part always runs; the end says how each went, and the
# command fails when any did.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh || exit 1
jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" &&
    cmake --build "$dir" -j "$jobs" &&
    (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs")
}
plain=passed
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo || plain=FAILED
sanitized=passed
threads=passed
if [ "${CALVEXA_SKIP_SANITIZE:-0}" = 1 ]; then
  sanitized="skipped (CALVEXA_SKIP_SANITIZE=1)"
  threads=$sanitized
else
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DCALVEXA_SANITIZE=ON -DCALVEXA_BENCH=OFF ||
    sanitized=FAILED
  # Only the threaded tests are built here (see CALVEXA_TSAN in CMakeLists.txt).
  run_suite build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVEXA_TSAN=ON -DCALVEXA_BENCH=OFF ||
    threads=FAILED
fi
echo
echo "Plain build and tests (build/): $plain"
echo "AddressSanitizer + UndefinedBehaviorSanitizer build and tests (build-asan/): $sanitized"
echo "ThreadSanitizer build and the threaded tests (build-tsan/): $threads"
[ "$plain" != FAILED ] && [ "$sanitized" != FAILED ] && [ "$threads" != FAILED ]
