#!/usr/bin/env bash
# Drives tools/run_on_display.sh with stand-in programs, each started in a
# process group of its own either as a terminal starts a command (SIGINT at its
# default) or as a script starts one in the background (`setsid command &`:
# SIGINT ignored on entry), then stopped as Ctrl+C or kill stops the group, or
# left to end by itself. Checks the exit status and that nothing the run
# started is left.
set -u
helper=$(cd "$(dirname "$0")/../.." && pwd)/tools/run_on_display.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Like the program when started in the background: SIGINT ignored, and it ends
# (1) when its display goes.
cat >"$scratch/on_display" <<'EOF'
: >"$READY"
while [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ]; do sleep 0.1; done
exit 1
EOF
# Like the program run in the foreground: no signal handler of its own. It
# runs once the run's own process is this sleep.
cat >"$scratch/plain" <<'EOF'
exec sleep 1000
EOF
cat >"$scratch/ends" <<'EOF'
exit 3
EOF

# How long a run may take to start or to end before the test gives up on it.
patience=600 # tenths of a second

# Each case: start (terminal or background) | DISPLAY (none: unset) | program |
# signal to the group (none: the program ends by itself) | exit status.
cases=(
  "terminal | none | on_display | INT | 130"
  "background | none | on_display | INT | 130"
  "terminal | none | on_display | TERM | 143"
  "terminal | none | ends | none | 3"
  "terminal | :999 | plain | INT | 130"
  "background | :999 | plain | INT | 130"
  "background | :999 | plain | TERM | 143"
)

running() {
  [ -e "$ready" ] || [ "$(ps -o args= -p "$pid")" = "sleep 1000" ]
}

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r start display program signal expected <<<"${entry// /}"
  ready=$scratch/ready
  rm -f "$ready"
  settings=()
  if [ "$start" = terminal ]; then settings+=(--default-signal=INT); fi
  if [ "$display" = none ]; then settings+=(-u DISPLAY); else settings+=(DISPLAY="$display"); fi
  env "${settings[@]}" READY="$ready" setsid bash "$helper" bash "$scratch/$program" >"$scratch/out" 2>&1 &
  pid=$!
  what="$start, DISPLAY $display, $program, $signal"
  if [ "$signal" != none ]; then
    for _ in $(seq $patience); do
      running && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if ! running; then
      echo "FAIL: $what: the program did not start"
      cat "$scratch/out"
      failures=$((failures + 1))
    fi
    kill "-$signal" -- "-$pid" 2>/dev/null
  fi
  for _ in $(seq $patience); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $what: still running; stopped with SIGKILL"
    kill -KILL -- "-$pid" 2>/dev/null
    failures=$((failures + 1))
  fi
  wait "$pid"
  status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL: $what: exit $status, expected $expected"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
  # An ended process not yet reaped by init is not left running.
  left=$(ps -e -o pgid=,stat=,pid=,args= | awk -v group="$pid" '$1 == group && $2 !~ /^Z/')
  if [ -n "$left" ]; then
    echo "FAIL: $what: left running:"
    echo "$left"
    kill -KILL -- "-$pid" 2>/dev/null
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "all ${#cases[@]} cases pass"
exit $((failures > 0))
