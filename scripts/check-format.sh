#!/usr/bin/env bash
# Reports every C++ file of the repository that differs from what clang-format makes of it with the root
# .clang-format, and exits 1 if there is one. `--fix` rewrites those files instead. Files given on the
# command line are the only ones read; by default every tracked .h and .cpp is.
#
#   bash scripts/check-format.sh            # list the files that differ, with a short diff of each
#   bash scripts/check-format.sh --fix      # format them in place
#   bash scripts/check-format.sh src/ui/X.cpp
#
# The result depends on clang-format's version: CLANG_FORMAT names the program, clang-format-14 (Debian
# 12's, installed by scripts/install-deps.sh) is preferred when present, so that every machine agrees.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
files=()
for arg in "$@"; do
    case "$arg" in
        --fix) fix=1 ;;
        -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "check-format: unknown option $arg (--fix, --help)" >&2; exit 2 ;;
        *) files+=("$arg") ;;
    esac
done

tool="${CLANG_FORMAT:-}"
if [ -z "$tool" ]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null; then tool="$candidate"; break; fi
    done
fi
[ -n "$tool" ] && command -v "$tool" >/dev/null ||
    { echo "check-format: clang-format not found; run scripts/install-deps.sh" >&2; exit 2; }

if [ ${#files[@]} -eq 0 ]; then
    mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
fi

if [ "$fix" -eq 1 ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -r "$tool" -i --style=file
    echo "check-format: formatted ${#files[@]} files with $("$tool" --version | sed 's/.*version //')"
    exit 0
fi

# One pass over every file names those that differ; only they are formatted again to show how.
mapfile -t differing < <(printf '%s\0' "${files[@]}" |
    xargs -0 -r "$tool" --dry-run --style=file 2>&1 | sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(error\|warning\): code should be clang-formatted.*/\1/p' |
    sort -u)
for f in "${differing[@]}"; do
    echo "$f"
    "$tool" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - | sed -n '3,12p' |
        sed 's/^/    /' || true
done
if [ ${#differing[@]} -gt 0 ]; then
    echo "check-format: ${#differing[@]} of ${#files[@]} files differ from .clang-format;" \
         "bash scripts/check-format.sh --fix formats them"
    exit 1
fi
echo "check-format: all ${#files[@]} checked files match .clang-format"
