#!/usr/bin/env bash
# Start-up to the visible log-in window, side by side with the smallest Qt
# program that shows one dialog, on a private X server: prints hyperfine's table
# and the ratio of the two means.
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")" QT_QPA_PLATFORM=xcb HOME="$tmp"
hyperfine --warmup 5 --runs 60 --export-json "$tmp/startup.json" \
  -n wrenquill "$build/bench/startup_login" -n minimal "$build/bench/startup_minimal"
python3 - "$tmp/startup.json" <<'PY'
import json, sys
r = {x["command"]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"start-up ratio (wrenquill / minimal): {r['wrenquill'] / r['minimal']:.3f}")
PY
