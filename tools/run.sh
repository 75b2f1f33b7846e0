#!/usr/bin/env bash
# Installs what is missing, builds only the program (no tests, no benchmarks,
# in build-run/), and starts Calvexa with the simulated camera (CALVEXA_SIM
# chooses the bodies; see docs/simulator.md). Without a DISPLAY it starts a
# virtual one and says which, and how to look at it and stop it
# (tools/run_on_display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# The compiler the tests are built with (tools/test.sh).
cmake -S . -B build-run -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCALVEXA_TESTS=OFF -DCALVEXA_BENCH=OFF
cmake --build build-run -j "$(nproc)" --target calvexa
exec bash tools/run_on_display.sh ./build-run/calvexa "$@"
