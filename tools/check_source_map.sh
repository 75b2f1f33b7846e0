#!/usr/bin/env bash
# check_source_map.sh: docs/architecture.md names every source file of src/
# (by its name without extension) and names no file that is gone. Prints what
# differs; exits 1 when anything does. The tests of every build run it
# (ctest's source_map), so it matches in the shell's own memory: a grep or a
# find per name took seconds on a busy machine.
set -u
cd "$(dirname "$0")/.." || exit 2
map=docs/architecture.md
if [ ! -r "$map" ] || [ ! -d src ]; then
  echo "cannot read $map or src/"
  exit 2
fi
text=$(<"$map")
# Every path under src/, one a line, for the names on the map to be found in.
tree=$(find src)
status=0
while IFS= read -r file; do
  stem=${file%.*}
  stem=${stem##*/}
  if [[ $text != *"$stem"* ]]; then
    echo "not on the map: src/$file"
    status=1
  fi
done < <(cd src && find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)
while IFS= read -r named; do
  pattern=${named%.\*}
  if [[ $tree != *"$pattern"* ]]; then
    echo "on the map but gone: $named"
    status=1
  fi
done < <(grep -o '`[A-Za-z0-9_/]*\.\(\*\|h\|cpp\)`' "$map" | tr -d '`' | sort -u)
exit $status
