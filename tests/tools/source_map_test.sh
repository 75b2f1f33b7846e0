#!/usr/bin/env bash
# Runs tools/check_source_map.sh on scratch copies of the map and of src/ (as
# empty files): it passes on the tree as it is, and each change below makes it
# fail with the line given.
set -u
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/template/tools" "$scratch/template/docs"
cp "$repo/tools/check_source_map.sh" "$scratch/template/tools/"
cp "$repo/docs/architecture.md" "$scratch/template/docs/"
(cd "$repo" && find src -type d) | (cd "$scratch/template" && xargs mkdir -p)
(cd "$repo" && find src \( -name '*.cpp' -o -name '*.h' \) -type f) |
  (cd "$scratch/template" && xargs touch)

row_without() { # folder name: takes `name` out of the folder's row only
  sed -i "/^| \`$1\/\`/s/\`$2\`//" docs/architecture.md
}

# Each case: what it does | a line the check must print.
cases=(
  ": | "
  ": >src/app/print.cpp | not on the map: src/app/print.cpp"
  ": >src/app/sequence.cpp | not on the map: src/app/sequence.cpp"
  ": >src/photobooth/page.h | not on the map: src/photobooth/page.h"
  ": >src/new.cpp | not on the map: src/new.cpp"
  "row_without photobooth print_handoff.cpp | not on the map: src/photobooth/print_handoff.cpp"
  "row_without sdk 'sim\/calls.\*' | not on the map: src/sdk/sim/calls.cpp"
  "mv src/photobooth/print_job.cpp src/app/ | not on the map: src/app/print_job.cpp"
  "mv src/photobooth/print_job.cpp src/app/ | on the map but gone: photobooth/print_job.cpp"
  "rm src/review/view_menu_and_browsing.cpp | on the map but gone: review/view_menu_and_browsing.cpp"
  "rm src/review/grid_dlg.* | on the map but gone: review/grid_dlg.*"
  "rm src/photobooth/print_handoff.cpp | on the map but gone: print_handoff.cpp"
  "rm src/capture/connection.cpp | on the map but gone: capture/connection.cpp"
)

failures=0
for entry in "${cases[@]}"; do
  change=${entry%% | *}
  expected=${entry#* | }
  rm -rf "$scratch/tree"
  cp -r "$scratch/template" "$scratch/tree"
  (cd "$scratch/tree" && eval "$change") || { echo "cannot set up: $change"; exit 2; }
  output=$(bash "$scratch/tree/tools/check_source_map.sh" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL: the tree as it is: exit $status"
      echo "$output"
      failures=$((failures + 1))
    fi
  elif [ $status -ne 1 ] || [[ $'\n'$output$'\n' != *$'\n'"$expected"$'\n'* ]]; then
    echo "FAIL: after '$change': exit $status, expected 1 with '$expected'; printed:"
    echo "$output"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "all ${#cases[@]} cases pass"
exit $((failures > 0))
