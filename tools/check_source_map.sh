#!/usr/bin/env bash
# check_source_map.sh: docs/architecture.md names every source file of src/
# and names no file that is gone. Prints what differs; exits 1 when anything
# does. The tests of every build run it (ctest's source_map), so it matches in
# the shell's own memory: a grep or a find per name took seconds on a busy
# machine.
#
# A file of a folder is on the map only where the folder's row of the table
# names it, in backticks, by its path from the folder: `page_output.cpp`,
# `values/value_tables.h`, or `page_output.*` for the .h and .cpp of one stem.
# A file directly in src/ is on the map where the text names it as
# `src/name.cpp`. Every file name the map gives must be a file: in a row, one
# of that folder; in the text, one of src/ where it carries a folder
# (`camera/camera_release.cpp`), else a file of that name in any folder.
set -u
cd "$(dirname "$0")/.." || exit 2
map=docs/architecture.md
if [ ! -r "$map" ] || [ ! -d src ]; then
  echo "cannot read $map or src/"
  exit 2
fi

declare -A exists=() base=() named=()
while IFS= read -r file; do
  exists[$file]=1
  base[${file##*/}]=1
done < <(cd src && find . \( -name '*.cpp' -o -name '*.h' \) -type f | sed 's|^\./||' | sort)

status=0
gone() {
  echo "on the map but gone: $1"
  status=1
}

# A backticked token that names a file: a path ending in .h, .cpp or .*; any
# other token with a * is a pattern, which names no file.
file_token='^[A-Za-z0-9_][A-Za-z0-9_./*-]*(\.h|\.cpp|\.\*|\*[A-Za-z0-9_./-]*)$'
row_pattern='^\|[[:space:]]*`([A-Za-z0-9_]+)/`[[:space:]]*\|(.*)$'
tick_pattern='`([^`]*)`(.*)$'

# Marks a row's name as naming its file(s); says so where it names none.
name_in_row() { # folder token
  local folder=$1 token=$2
  if [[ $token == *.\* && ${token%.\*} != *\** ]]; then
    local stem=$folder/${token%.\*} any=0
    if [[ -n ${exists[$stem.h]-} ]]; then named[$stem.h]=1; any=1; fi
    if [[ -n ${exists[$stem.cpp]-} ]]; then named[$stem.cpp]=1; any=1; fi
    ((any)) || gone "$folder/$token"
  elif [[ -n ${exists[$folder/$token]-} ]]; then
    named[$folder/$token]=1
  else
    gone "$folder/$token"
  fi
}

# A name in the text: only checked to be a file, except src/<file>.
name_in_text() { # token
  local token=$1 path=${1#src/}
  if [[ $token == src/* && $path != */* && -n ${exists[$path]-} ]]; then
    named[$path]=1
  elif [[ $token == *.\* && ${token%.\*} != *\** ]]; then
    local stem=${path%.\*}
    if [[ $path == */* ]]; then
      [[ -n ${exists[$stem.h]-}${exists[$stem.cpp]-} ]] || gone "$token"
    else
      [[ -n ${base[$stem.h]-}${base[$stem.cpp]-} ]] || gone "$token"
    fi
  elif [[ $path == */* ]]; then
    [[ -n ${exists[$path]-} ]] || gone "$token"
  else
    [[ -n ${base[$path]-} ]] || gone "$token"
  fi
}

while IFS= read -r line; do
  folder=
  if [[ $line =~ $row_pattern ]]; then
    folder=${BASH_REMATCH[1]}
    rest=${BASH_REMATCH[2]}
    if [ ! -d "src/$folder" ]; then
      gone "$folder/"
    fi
  else
    rest=$line
  fi
  while [[ $rest =~ $tick_pattern ]]; do
    token=${BASH_REMATCH[1]}
    rest=${BASH_REMATCH[2]}
    [[ $token =~ $file_token ]] || continue
    if [ -n "$folder" ]; then
      name_in_row "$folder" "$token"
    else
      name_in_text "$token"
    fi
  done
done <"$map"

missing=()
for file in "${!exists[@]}"; do
  [[ -n ${named[$file]-} ]] || missing+=("not on the map: src/$file")
done
if ((${#missing[@]})); then
  printf '%s\n' "${missing[@]}" | sort
  status=1
fi
exit $status
