#!/usr/bin/env bash
# check_source_map.sh: docs/architecture.md names every source file of src/
# (by its name without extension) and names no file that is gone. Prints what
# differs; exits 1 when anything does.
set -u
cd "$(dirname "$0")/.." || exit 2
map=docs/architecture.md
status=0
while IFS= read -r file; do
  stem=$(basename "${file%.*}")
  if ! grep -q -- "$stem" "$map"; then
    echo "not on the map: src/$file"
    status=1
  fi
done < <(cd src && find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)
while IFS= read -r named; do
  pattern=${named%.\*}
  if ! find src -path "*${pattern}*" | grep -q .; then
    echo "on the map but gone: $named"
    status=1
  fi
done < <(grep -o '`[A-Za-z0-9_/]*\.\(\*\|h\|cpp\)`' "$map" | tr -d '`' | sort -u)
exit $status
