#!/usr/bin/env bash
# Installs what is missing, builds only the program (no tests, no benchmarks,
# in build-run/), and starts Calvexa with the simulated camera (CALVEXA_SIM
# chooses the bodies; see docs/simulator.md). Without a DISPLAY it starts a
# virtual one and says which, and how to look at it and stop it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# The compiler the tests are built with (tools/test.sh).
cmake -S . -B build-run -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCALVEXA_TESTS=OFF -DCALVEXA_BENCH=OFF
cmake --build build-run -j "$(nproc)" --target calvexa
if [ -n "${DISPLAY:-}" ]; then
  exec ./build-run/calvexa "$@"
fi
# No display: a virtual one of our own, on the first free number from 99 down.
number=99
while [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; do
  number=$((number - 1))
  if [ "$number" -lt 10 ]; then
    echo "run.sh: DISPLAY is not set and no virtual display number is free; set DISPLAY to a display to show Calvexa on." >&2
    exit 1
  fi
done
Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${number}" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "run.sh: DISPLAY is not set and the virtual display :$number did not start; set DISPLAY to a display to show Calvexa on." >&2
    exit 1
  fi
  sleep 0.1
done
cat <<MSG
DISPLAY is not set, so Calvexa runs on the virtual display :$number (1280x1024), which no
screen shows. To see it:   import -display :$number -window root shot.png
To drive it:               DISPLAY=:$number xdotool ...
To stop it:                Ctrl+C here, or File > Exit in the program
MSG
DISPLAY=":$number" ./build-run/calvexa "$@" &
program=$!
trap 'kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
trap 'exit 130' INT TERM
set +e
wait "$program"
status=$?
set -e
exit "$status"
