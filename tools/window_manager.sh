#!/usr/bin/env bash
# A virtual display with a window manager (openbox) of its own, for the window
# tests that need one: maximising and iconising are the window manager's work.
#   tools/window_manager.sh start <folder>   starts Xvfb and openbox; the
#       display's number goes to <folder>/display
#   tools/window_manager.sh run <folder> <program> [arguments...]   runs the
#       program on that display, with CALVEXA_WINDOW_MANAGER set; where start
#       found no window manager, on the display it was given, without it
#   tools/window_manager.sh stop <folder>    stops both and removes <folder>
# Where openbox or Xvfb is missing (tools/deps.sh installs them), start says
# why, starts nothing and succeeds, and the tests that need a window manager
# skip.
set -uo pipefail
dir=${2:?usage: $0 start|run|stop <folder> ...}
case "${1:-}" in
  start)
    why=
    for tool in Xvfb openbox; do
      command -v "$tool" >/dev/null || why="no $tool"
    done
    if [ -n "$why" ]; then
      echo "no window manager for the window tests: $why" >&2
      exit 0
    fi
    bash "$0" stop "$dir" 2>/dev/null || true
    mkdir -p "$dir"
    # Xvfb chooses a free display number itself (-displayfd).
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir"/number >"$dir"/xvfb.log 2>&1 </dev/null &
    echo $! > "$dir"/xvfb.pid
    for _ in $(seq 400); do
      grep -q . "$dir"/number 2>/dev/null && break
      kill -0 "$(cat "$dir"/xvfb.pid)" 2>/dev/null || break
      sleep 0.05
    done
    number=$(head -n 1 "$dir"/number)
    if [ -z "$number" ]; then
      echo "the window tests' virtual display (Xvfb) did not start" >&2
      bash "$0" stop "$dir"
      exit 1
    fi
    # openbox runs its --startup command once it manages the display.
    DISPLAY=":$number" openbox --sm-disable --startup "touch $dir/ready" >"$dir"/openbox.log 2>&1 </dev/null &
    echo $! > "$dir"/openbox.pid
    for _ in $(seq 400); do
      [ -e "$dir"/ready ] && break
      kill -0 "$(cat "$dir"/openbox.pid)" 2>/dev/null || break
      sleep 0.05
    done
    if [ ! -e "$dir"/ready ]; then
      cat "$dir"/openbox.log >&2
      echo "the window tests' window manager (openbox) did not start" >&2
      bash "$0" stop "$dir"
      exit 1
    fi
    echo ":$number" > "$dir"/display
    echo "openbox on :$number"
    ;;
  run)
    shift 2
    if [ -s "$dir"/display ]; then
      DISPLAY=$(cat "$dir"/display) CALVEXA_WINDOW_MANAGER=openbox exec "$@"
    fi
    exec "$@"
    ;;
  stop)
    for name in openbox xvfb; do
      [ -s "$dir/$name.pid" ] || continue
      pid=$(cat "$dir/$name.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|run|stop <folder> ..." >&2
    exit 2
    ;;
esac
