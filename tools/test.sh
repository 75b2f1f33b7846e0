#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plainly and once
# under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs")
}
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${CALVEXA_SKIP_SANITIZE:-0}" != 1 ]; then
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DCALVEXA_SANITIZE=ON -DCALVEXA_BENCH=OFF
fi
