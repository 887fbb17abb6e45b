#!/usr/bin/env bash
# Backing up and restoring ten years of pages (3,650 pages, about 6 MB), each
# timed as the real process beside Info-ZIP on the same files in the same run:
# wrenquill-backup (gather, sum, pack, write, read back and check) against
# "zip -q -r" followed by "unzip -tq"; wrenquill-backup --restore into an empty
# folder against "unzip -q" of the same archive. Prints hyperfine's tables and
# the ratios of the means and of the fastest runs (on a busy machine the fastest
# runs say more). The restore flushes what it wrote to the disk before it says
# it is done; unzip does not.
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
backup="$build/app/wrenquill-backup"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

data="$tmp/data/" ini="$tmp/WRENQIL.INI"
mkdir -p "$data"
"$build/bench/find_search" make "$data" "" abc secret 3650 kingfisher 700 >/dev/null
"$build/tests/e2e/findseed" user "$ini" abc secret Anna
echo "$(find "$data" -type f | wc -l) pages, $(du -sb "$data" | cut -f1) bytes"

hyperfine --warmup 2 --runs 20 --export-json "$tmp/backup.json" \
  -n wrenquill-backup "$backup --data $data --settings $ini $tmp/ours.zip" \
  -n zip+unzip-t "rm -f $tmp/theirs.zip; zip -q -r $tmp/theirs.zip $data $ini && unzip -tq $tmp/theirs.zip"
hyperfine --warmup 2 --runs 20 --export-json "$tmp/restore.json" \
  --prepare "rm -rf $tmp/into $tmp/into.ini; mkdir $tmp/into" \
  -n wrenquill-restore "$backup --data $tmp/into/ --settings $tmp/into.ini --restore $tmp/ours.zip" \
  -n unzip "unzip -q $tmp/theirs.zip -d $tmp/into"
python3 - "$tmp/backup.json" "$tmp/restore.json" <<'PY'
import json, sys
for path, what in zip(sys.argv[1:], ("back up and check", "restore")):
    res = json.load(open(path))["results"]
    m = [x["mean"] for x in res]
    lo = [x["min"] for x in res]
    print(f"{what}: ours {m[0] * 1000:.0f} ms, Info-ZIP {m[1] * 1000:.0f} ms, ratio {m[0] / m[1]:.2f}"
          f" (fastest runs: {lo[0] * 1000:.0f} ms against {lo[1] * 1000:.0f} ms, ratio {lo[0] / lo[1]:.2f})")
PY
