#!/usr/bin/env bash
# Installs what is missing, builds, and starts Calvexa with the simulated
# camera (CALVEXA_SIM chooses the bodies; see docs/simulator.md). Without a
# display it starts a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target calvexa
if [ -n "${DISPLAY:-}" ]; then
  exec ./build/calvexa "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./build/calvexa "$@"
fi
