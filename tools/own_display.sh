#!/usr/bin/env bash
# own_display.sh <program> [arguments...]: runs a window test on a virtual
# display of its own, so that a window covering the whole screen runs beside
# the other window tests instead of alone. Xvfb chooses a free display number
# itself (-displayfd), which holds when several of these start at once or
# another copy of the suite runs on the machine.
# -noreset: a connection the program closes does not make its display reset
# under the next one it makes.
set -u
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 400); do
  grep -q . "$number_file" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$number_file")
rm -f "$number_file"
if [ -z "$display" ]; then
  echo "own_display.sh: the virtual display (Xvfb) did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit "$status"
