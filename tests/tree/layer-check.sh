#!/usr/bin/env bash
# Holds the tree to its layers. The layers are written once, as the table
# under "### Layers" in README.md; this script reads them from there.
#
#   - a C/C++ file includes ("dir/...") only its own folder and folders of
#     lower layers: an include of a higher layer (upward) or of another folder
#     of the same layer (sideways) fails;
#   - a CMake file names no file outside its folder ("../"): each source
#     belongs to the target of the folder that holds it;
#   - a CMake file links only targets defined in its own folder or in lower
#     layers;
#   - the root CMakeLists.txt adds the folders lower layers first.
#
# A folder matches the table by its longest listed prefix, so
# platform/headless/ has its own layer while platform/ui/ is platform/.
set -euo pipefail
root=${1:?usage: layer-check.sh SOURCE_DIR}
cd "$root"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -co --exclude-standard; }
else
  list() { find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||'; }
fi

# "folder layer" pairs: the backticked folders of the table's second column.
layers=$(awk '
  /^### Layers/ { inside = 1; next }
  inside && /^#/ { exit }
  inside && /^\|/ {
    n = split($0, cell, "|")
    layer = cell[2]; gsub(/[ \t]/, "", layer)
    if (layer !~ /^[0-9]+$/) next
    rest = cell[3]
    while (match(rest, /`[^`]+`/)) {
      folder = substr(rest, RSTART + 1, RLENGTH - 2)
      sub(/\/$/, "", folder)
      print folder, layer
      rest = substr(rest, RSTART + RLENGTH)
    }
  }' README.md)
if [ -z "$layers" ]; then
  echo "README.md has no layer table (a \"### Layers\" heading over rows \"| <n> | \`folder/\` ... |\")"
  exit 1
fi

files=$(list | grep -v '^build/')
topdirs=$(printf '%s\n' "$files" | grep / | cut -d/ -f1 | sort -u | tr '\n' ' ')

# Shared by the awk programs below: the folder of a path is its longest
# listed prefix ("" when none is listed).
helpers='
function loadLayers(text,   rows, i, pair) {
  split(text, rows, "\n")
  for (i in rows) if (split(rows[i], pair, " ") == 2) rank[pair[1]] = pair[2] + 0
}
function folderOf(path,   f, best) {
  best = ""
  for (f in rank) if (index(path "/", f "/") == 1 && length(f) > length(best)) best = f
  return best
}
function verdict(from, to) {
  if (from == to || rank[to] < rank[from]) return ""
  return rank[to] == rank[from] ? "sideways" : "upward"
}
function rule(from) {
  return from "/ (layer " rank[from] ") may use only " from "/ and layers below " rank[from]
}'

status=0

# 1. Includes.
sources=$(printf '%s\n' "$files" | grep -E '\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl|ipp)$' || true)
include_problems=$(printf '%s\n' "$sources" | tr '\n' '\0' |
  xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*/' 2>/dev/null |
  awk -v layers="$layers" -v topdirs="$topdirs" "$helpers"'
  BEGIN { loadLayers(layers); split(topdirs, t, " "); for (i in t) top[t[i]] = 1 }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2); sub(/^[ \t]+/, "", text)
    match(text, /["<][^">]*[">]/)
    quoted = substr(text, RSTART, 1) == "\""
    path = substr(text, RSTART + 1, RLENGTH - 2)
    text = substr(text, 1, RSTART + RLENGTH - 1)
    first = path; sub(/\/.*/, "", first)
    where = file ":" line ": " text
    if (quoted && (first == "." || first == "..")) {
      print where " reaches out by a relative path; include by the folder from the root"
      next
    }
    to = folderOf(path)
    if (to == "") {
      if (quoted && (first in top)) print where ": " first "/ has no layer in README.md"
      next
    }
    from = folderOf(file)
    if (from == "") { print where ": " file " lies in no folder of the layer table"; next }
    v = verdict(from, to)
    if (v != "") print where " reaches " v " to " to "/ (layer " rank[to] "): " rule(from)
  }')
if [ -n "$include_problems" ]; then
  echo "includes outside the layer order:"; echo "$include_problems"; status=1
fi

# CMake text without comments, as "file:line:text".
cmake_files=$(printf '%s\n' "$files" | grep -E '(^|/)CMakeLists\.txt$|\.cmake$' || true)
cmake_text() {
  printf '%s\n' "$cmake_files" | tr '\n' '\0' | xargs -0 -r awk '
    { text = $0; sub(/(^|[ \t])#.*/, "", text); print FILENAME ":" FNR ":" text }'
}

# 2. Sources from another folder.
reach=$(cmake_text | grep -E ':[0-9]+:.*(^|[^.])\.\./' || true)
if [ -n "$reach" ]; then
  echo "CMake files naming a file outside their folder (a file belongs to the target of its own folder):"
  echo "$reach"; status=1
fi

# 3. Links to targets of higher or sibling folders.
link_problems=$(cmake_text | awk -v layers="$layers" "$helpers"'
  BEGIN { loadLayers(layers) }
  function dirOf(file) { if (file !~ /\//) return ""; sub(/\/[^\/]*$/, "", file); return file }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    n++; rowFile[n] = file; rowLine[n] = line; rowText[n] = text
    if (match(text, /(pelora_library|pelora_test|pelora_bench|add_library|add_executable|add_custom_target)\([ \t]*[A-Za-z0-9_.+-]+/)) {
      name = substr(text, RSTART, RLENGTH); sub(/.*\([ \t]*/, "", name)
      owner[name] = folderOf(dirOf(file))
    }
  }
  END {
    for (i = 1; i <= n; i++) {
      from = folderOf(dirOf(rowFile[i]))
      if (from == "") continue
      rest = rowText[i]
      while (match(rest, /[A-Za-z0-9_.+-]+/)) {
        word = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
        if (!(word in owner) || owner[word] == "") continue
        v = verdict(from, owner[word])
        if (v != "") print rowFile[i] ":" rowLine[i] ": links " word " of " owner[word] "/ " v ": " rule(from)
      }
    }
  }')
if [ -n "$link_problems" ]; then
  echo "CMake links outside the layer order:"; echo "$link_problems"; status=1
fi

# 4. The root adds lower layers first.
order=$(sed -nE 's/^[[:space:]]*foreach\(dir ([^)]*)\).*/\1/p' CMakeLists.txt | head -1)
order_problem=$(awk -v layers="$layers" -v order="$order" "$helpers"'
  BEGIN {
    loadLayers(layers)
    if (order == "") { print "CMakeLists.txt: no \"foreach(dir ...)\" adding the folders"; exit }
    n = split(order, dir, " "); last = 0
    for (i = 1; i <= n; i++) {
      if (!(dir[i] in rank)) { print "CMakeLists.txt adds " dir[i] "/, which has no layer in README.md"; continue }
      if (rank[dir[i]] < last) print "CMakeLists.txt adds " dir[i] "/ (layer " rank[dir[i]] ") after layer " last
      if (rank[dir[i]] > last) last = rank[dir[i]]
    }
  }')
if [ -n "$order_problem" ]; then
  echo "$order_problem"; status=1
fi

if [ "$status" -eq 0 ]; then
  echo "every include and link follows the layers of README.md ($(printf '%s\n' "$sources" | wc -l) files)"
fi
exit "$status"
