#!/usr/bin/env bash
# run_on_display.sh <program> [arguments...]: tools/run.sh's start of the built
# program. With a DISPLAY the program runs on it; without one on a virtual
# display of its own, which it says, and which ends with the program. Exits
# with the program's status; stopped by Ctrl+C (SIGINT to its process group)
# with 130, by SIGTERM with 143, the program and the virtual display ended.
set -u
# A shell that a script starts in the background ignores SIGINT and cannot
# trap it, yet the virtual display ends on a SIGINT to the group, and the
# program with its display: the run starts again with SIGINT at its default.
if [ "$(trap -p INT)" = "trap -- '' SIGINT" ]; then
  exec env --default-signal=INT bash "$0" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
# Ends whatever this run started, the program before its display. Never under
# errexit: a program that has ended must not leave the display running.
stop() {
  if [ -n "${program:-}" ]; then
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
  fi
  rm -f "${xvfb_log:-}"
  local pids
  pids=$(jobs -p)
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086 # one pid a word
    kill $pids 2>/dev/null
    wait 2>/dev/null
  fi
}
trap stop EXIT
# Set before the display starts: a Ctrl+C during its start is not lost.
trap 'exit 130' INT
trap 'exit 143' TERM
# No display: a virtual one of our own, on the first free number from 99 down.
# Another program may take a number between our look and the display's start
# (xvfb-run picks from 99 down too): the display then ends at once, and the
# next free number is tried. On a busy machine a display can take many seconds
# to start: it is waited for until it is there or has ended.
xvfb_log=$(mktemp)
number=100
while :; do
  number=$((number - 1))
  while [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; do
    number=$((number - 1))
  done
  if [ "$number" -lt 10 ]; then
    echo "run.sh: DISPLAY is not set and no virtual display number is free; set DISPLAY to a display to show Calvexa on." >&2
    exit 1
  fi
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>"$xvfb_log" &
  xvfb=$!
  # Ours once the number's lock holds our display's process and its socket is
  # there.
  while kill -0 "$xvfb" 2>/dev/null &&
    ! { [ -e "/tmp/.X11-unix/X${number}" ] &&
      [ "$(tr -d ' \n' <"/tmp/.X${number}-lock" 2>/dev/null)" = "$xvfb" ]; }; do
    sleep 0.1
  done
  if kill -0 "$xvfb" 2>/dev/null; then
    break
  fi
  wait "$xvfb" 2>/dev/null
  # A number another display holds, or took as this one started, says so in
  # the words of its lock; any other end is the display's own fault.
  if ! grep -qE 'already active|lock file' "$xvfb_log"; then
    echo "run.sh: DISPLAY is not set and the virtual display :$number did not start; set DISPLAY to a display to show Calvexa on. It said:" >&2
    tail -n 5 "$xvfb_log" >&2
    exit 1
  fi
done
rm -f "$xvfb_log"
cat <<MSG
DISPLAY is not set, so Calvexa runs on the virtual display :$number (1280x1024), which no
screen shows. To see it:   import -display :$number -window root shot.png
To drive it:               DISPLAY=:$number xdotool ...
To stop it:                Ctrl+C here, or File > Exit in the program
MSG
DISPLAY=":$number" "$@" &
program=$!
wait "$program"
exit $?
