#!/usr/bin/env bash
# The diary's search over every entry, unscrambling included, as a whole
# process beside ripgrep over the same entries stored unscrambled, on 3,650,
# 36,500 and 100,000 entries of about 1.5 KB. Checks first that both list the
# same entries, then times them in pairs and prints the ratio.
set -euo pipefail
# $1 the build whose tools are used, $2 the build whose search is timed (the
# same unless given).
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
program=${2:-$build}
runs=${WRENQUILL_SEARCH_RUNS:-21}
here=$(cd "$(dirname "$0")" && pwd)
make="$build/bench/find_search" search="$program/bench/find_search"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for count in 3650 36500 100000; do
  dir="$tmp/diary$count/" plain="$tmp/plain$count/"
  mkdir -p "$dir" "$plain"
  "$make" make "$dir" "$plain" abc secret "$count" kingfisher 700
  ours=$("$search" "$dir" abc secret kingfisher | sort)
  theirs=$(cd "$plain" && rg -i -l kingfisher . | sed 's|^\./||' | sort)
  [ "$ours" = "$theirs" ] || { echo "the two searches differ on $count entries" >&2; exit 1; }
  echo "$count entries, $(wc -l <<<"$ours") holding the word, the same for both"
  python3 "$here/pairs.py" processes "$runs" "search, $count entries, against rg -i -l" \
    "$search $dir abc secret kingfisher" "rg -i -l kingfisher $plain"
  rm -rf "$dir" "$plain"
done
