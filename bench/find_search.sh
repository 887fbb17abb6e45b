#!/usr/bin/env bash
# The diary's search over every entry, unscrambling included, timed beside
# ripgrep over the same entries stored unscrambled, on ten and a hundred years
# of entries of about 1.5 KB. Checks that both list the same entries, then
# prints hyperfine's tables and the ratio of the means.
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
search="$build/bench/find_search"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for count in 3650 36500; do
  dir="$tmp/diary$count/" plain="$tmp/plain$count/"
  mkdir -p "$dir" "$plain"
  "$search" make "$dir" "$plain" abc secret "$count" kingfisher 700
  ours=$("$search" "$dir" abc secret kingfisher | sort)
  theirs=$(cd "$plain" && rg -i -l kingfisher . | sed 's|^\./||' | sort)
  [ "$ours" = "$theirs" ] || { echo "the two searches differ on $count entries" >&2; exit 1; }
  echo "$count entries, $(wc -l <<<"$ours") holding the word"
  hyperfine --warmup 3 --runs 30 --export-json "$tmp/$count.json" \
    -n diary "$search $dir abc secret kingfisher" -n ripgrep "rg -i -l kingfisher $plain"
  python3 - "$tmp/$count.json" "$count" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"{sys.argv[2]} entries: diary {r['diary'] * 1000:.1f} ms, ripgrep {r['ripgrep'] * 1000:.1f} ms, "
      f"ratio (diary / ripgrep) {r['diary'] / r['ripgrep']:.3f}")
PY
done
