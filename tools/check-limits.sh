#!/usr/bin/env bash
# Reports the production sources that outgrow the project's limits: a file
# over 500 lines, a function over 80 lines (from the line its definition
# starts on to its closing brace). Exits 1 when anything is reported.
#
#   tools/check-limits.sh [SOURCE_DIR]
#
# Function extents come from Universal Ctags (scripts/setup installs it).
# Without it only the file lengths are checked and the exit code is 77, so a
# test runner shows the run as skipped instead of passed. Tests and benchmarks
# are not production code and are left out.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

readonly max_file_lines=500
readonly max_function_lines=80
readonly folders=(foundation platform audio install mesh2d avatar app tools)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -co --exclude-standard -- "${folders[@]}"; }
else
  list() { find "${folders[@]}" -type f 2>/dev/null; }
fi
sources=$(list | grep -E '\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl|ipp)$' | sort -u || true)
if [ -z "$sources" ]; then
  echo "no production sources under ${folders[*]}"
  exit 1
fi

status=0

long_files=$(printf '%s\n' "$sources" | while IFS= read -r f; do
  [ -f "$f" ] && printf '%s %s\n' "$(wc -l < "$f")" "$f"
done | awk -v max="$max_file_lines" '$1 > max { print $2 ": " $1 " lines (over " max ")" }')
if [ -n "$long_files" ]; then
  echo "files over $max_file_lines lines:"; echo "$long_files"; status=1
fi

ctags_bin=""
for candidate in ctags-universal universal-ctags ctags; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version 2>/dev/null | grep -q 'Universal Ctags'; then
    ctags_bin=$candidate; break
  fi
done
if [ -z "$ctags_bin" ]; then
  echo "Universal Ctags not found (scripts/setup installs it): function lengths not checked"
  [ "$status" -eq 0 ] && exit 77
  exit "$status"
fi

# One tag per function definition, with the lines it starts and ends on.
long_functions=$(printf '%s\n' "$sources" |
  "$ctags_bin" --language-force=C++ --kinds-C++=f --fields=+ne -L - -o - 2>/dev/null |
  awk -F'\t' -v max="$max_function_lines" '
    {
      start = end = 0
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^line:/) start = substr($i, 6) + 0
        if ($i ~ /^end:/) end = substr($i, 5) + 0
      }
      if (start && end && end - start + 1 > max)
        print $2 ":" start ": " $1 " is " end - start + 1 " lines (over " max ")"
    }' | sort -t: -k1,1 -k2,2n)
if [ -n "$long_functions" ]; then
  echo "functions over $max_function_lines lines:"; echo "$long_functions"; status=1
fi

if [ "$status" -eq 0 ]; then
  echo "$(printf '%s\n' "$sources" | wc -l) production files: none over $max_file_lines lines, no function over $max_function_lines lines"
fi
exit "$status"
