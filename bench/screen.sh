#!/usr/bin/env bash
# What a child waits for, timed on a private X server from outside the program
# (bench/windowclock: real key events, the first drawing of each window as the
# X server reports it), each beside the plainest Qt program doing the same
# (bench/bare_qt), in pairs: start to the log-in window drawn and the memory in
# use then, OK to the word game drawn, the game's Quit to today's page drawn
# with 36,500 entries in the folder, and the open list drawn for 3,650 and
# 36,500 entries, with the memory after opening the larger one three times.
set -euo pipefail
# $1 the build whose tools are used, $2 the build whose program is timed (the
# same unless given).
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
program=${2:-$build}
runs=${WRENQUILL_SCREEN_RUNS:-15}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A home with a child "abc" (password "secret") and $1 entries.
make_home() {
  local home="$tmp/home$1"
  mkdir -p "$home/.config/wrenquill" "$home/data"
  "$build/bench/find_search" make "$home/data/" "" abc secret "$1" kingfisher 700 \
    "$home/.config/wrenquill/WRENQIL.INI" >&2
  HOME="$home" XDG_CONFIG_HOME="$home/.config" "$program/app/wrenquill-prepare" >&2
  echo "$home"
}
big=$(make_home 36500)
small=$(make_home 3650)

login="type abc press Tab type secret"
# The child reads the game's sentence before pressing Quit.
reading=400
export WINDOWCLOCK="$build/bench/windowclock"
echo "Log-in, word game, today's page and the open list, $runs pairs:"
HOME=$big XDG_CONFIG_HOME=$big/.config python3 "$here/pairs.py" screen "$runs" \
  "start login $program/app/wrenquill $login key game Return wait $reading key page Return
   key open F8 close shut Escape key open2 F8 close shut Escape key open3 F8 close shut Escape
   wait 300 rss after-three-lists" \
  "start login $build/bench/bare_qt key game Return wait $reading key page Return" \
  login:login login-rss:login-rss game:game page:page show:open show:after-three-lists
echo "The open list with 3,650 entries:"
HOME=$small XDG_CONFIG_HOME=$small/.config python3 "$here/pairs.py" screen "$runs" \
  "start login $program/app/wrenquill $login key game Return wait $reading key page Return
   key open F8" \
  "start login $build/bench/bare_qt" show:open
