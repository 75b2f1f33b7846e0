#!/usr/bin/env bash
# Drives tools/run_on_display.sh with stand-in programs, each started in a
# process group of its own either as a terminal starts a command (SIGINT at its
# default) or as a script starts one in the background (`setsid command &`:
# SIGINT ignored on entry), then stopped as Ctrl+C or kill stops the group, or
# left to end by itself. Checks the exit status and that nothing the run
# started is left. The virtual display is the real one, one that is slow to
# start, or one whose number another display takes just before it starts.
set -u
helper=$(cd "$(dirname "$0")/../.." && pwd)/tools/run_on_display.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Like the program when started in the background: SIGINT ignored, and it ends
# (1) when its display goes. It runs only on a display of the run's own (2).
cat >"$scratch/on_display" <<'EOF'
server=$(tr -d ' \n' <"/tmp/.X${DISPLAY#:}-lock")
if [ "$(ps -o pgid= -p "$server" | tr -d ' ')" != "$(ps -o pgid= -p $$ | tr -d ' ')" ]; then
  echo "on a display that is not the run's own: $DISPLAY"
  exit 2
fi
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

# Stand-ins for the virtual display, each a directory put first on PATH.
real_xvfb=$(command -v Xvfb)
mkdir -p "$scratch/slow" "$scratch/taken"
# Slow: starts 6 s late, as on a busy machine.
cat >"$scratch/slow/Xvfb" <<EOF
#!/usr/bin/env bash
sleep 6
exec "$real_xvfb" "\$@"
EOF
# Taken: the first time, another program's display takes the number first.
cat >"$scratch/taken/Xvfb" <<EOF
#!/usr/bin/env bash
if [ ! -e "$scratch/taken/other" ]; then
  setsid "$real_xvfb" "\$1" -nolisten tcp >/dev/null 2>&1 &
  echo \$! >"$scratch/taken/other"
  while [ ! -e "/tmp/.X11-unix/X\${1#:}" ]; do sleep 0.1; done
fi
exec "$real_xvfb" "\$@"
EOF
# Broken: cannot start at all.
mkdir -p "$scratch/broken"
printf '#!/usr/bin/env bash\necho "no screens found" >&2\nexit 1\n' >"$scratch/broken/Xvfb"
chmod +x "$scratch/slow/Xvfb" "$scratch/taken/Xvfb" "$scratch/broken/Xvfb"

# How long a run may take to start or to end before the test gives up on it.
patience=600 # tenths of a second

# Each case: start (terminal or background) | DISPLAY (none: unset) | virtual
# display (real, slow, taken, broken) | program | signal to the group (none: the
# program ends by itself) | exit status.
cases=(
  "terminal | none | real | on_display | INT | 130"
  "background | none | real | on_display | INT | 130"
  "terminal | none | real | on_display | TERM | 143"
  "terminal | none | real | ends | none | 3"
  "terminal | none | slow | on_display | INT | 130"
  "terminal | none | taken | on_display | INT | 130"
  "terminal | none | broken | on_display | none | 1"
  "terminal | :999 | real | plain | INT | 130"
  "background | :999 | real | plain | INT | 130"
  "background | :999 | real | plain | TERM | 143"
)

running() {
  [ -e "$ready" ] || [ "$(ps -o args= -p "$pid")" = "sleep 1000" ]
}

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r start display xvfb program signal expected <<<"${entry// /}"
  ready=$scratch/ready
  rm -f "$ready"
  settings=()
  if [ "$start" = terminal ]; then settings+=(--default-signal=INT); fi
  if [ "$display" = none ]; then settings+=(-u DISPLAY); else settings+=(DISPLAY="$display"); fi
  if [ "$xvfb" != real ]; then settings+=(PATH="$scratch/$xvfb:$PATH"); fi
  env "${settings[@]}" READY="$ready" setsid bash "$helper" bash "$scratch/$program" >"$scratch/out" 2>&1 &
  pid=$!
  what="$start, DISPLAY $display, $xvfb display, $program, $signal"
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
  if [ -e "$scratch/taken/other" ]; then
    kill "$(cat "$scratch/taken/other")"
    rm "$scratch/taken/other"
  fi
  if [ "$status" != "$expected" ]; then
    echo "FAIL: $what: exit $status, expected $expected"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
  # What the run started may take a moment to end once the run has (a stand-in
  # program's own sleep); an ended process not yet reaped by init is not left
  # running.
  for _ in $(seq $patience); do
    left=$(ps -e -o pgid=,stat=,pid=,args= | awk -v group="$pid" '$1 == group && $2 !~ /^Z/')
    [ -z "$left" ] && break
    sleep 0.1
  done
  if [ -n "$left" ]; then
    echo "FAIL: $what: left running:"
    echo "$left"
    kill -KILL -- "-$pid" 2>/dev/null
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "all ${#cases[@]} cases pass"
exit $((failures > 0))
