#!/usr/bin/env bash
# Under a window manager that frames the window: a start and an exit without
# touching the window leave the stored placement as it was, and the frame on
# screen has the stored size. A placement the child chose comes back as chosen.
set -uo pipefail
program=$1 prepare=$2
export E2E_ARTIFACTS=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_setup
e2e_start_window_manager
"$prepare" || e2e_fail "preparing the data folder failed"
ini="$XDG_CONFIG_HOME/wrenquill/WRENQIL.INI"

placement() {
  for key in WindowPosX WindowPosY WindowWidth WindowHeight; do
    grep "^$key=" "$ini" | tail -n1
  done | tr -d "\r" | tr "\n" " "
}

exit_program() {
  e2e_focus "$1"
  e2e_menu alt+f x
  e2e_wait_exit "$E2E_APP_PID" 10 "the program did not end on File, Exit"
}

log_in() {
  e2e_start_program "$program"
  e2e_focus "$(e2e_wait_window '^Log In$' 30)"
  e2e_type "win"
  e2e_key Tab
  e2e_type "pass12"
  e2e_key Return
  e2e_pass_word_game
}

# The outer frame of window $1 as "x y w h": its place on the screen and the
# window manager's frame extents around it.
frame_of() {
  local info x y w h l r t b
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  IFS=, read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
  echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# The window manager frames a window some time after it shows, and the program
# answers that by setting its size again: wait until the window has its frame
# and the frame has stayed the same for half a second.
frame_settled() {
  local now
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' || return 1
  now=$(frame_of "$1") || return 1
  if [ "$now" = "${last_frame:-}" ]; then
    same_for=$((same_for + 1))
  else
    last_frame=$now
    same_for=0
  fi
  [ "$same_for" -ge 5 ]
}
settle() {
  last_frame= same_for=0
  e2e_until 15 "the frame of window $1 did not settle" frame_settled "$1"
}

# --- first start: the default placement ------------------------------------------
e2e_start_program "$program"
e2e_create_diary win pass12 Wendy
e2e_pass_word_game
main=$(e2e_main_window 30)
settle "$main"
exit_program "$main"
first=$(placement)
[ "$first" = "WindowPosX=0 WindowPosY=0 WindowWidth=640 WindowHeight=480 " ] ||
  e2e_fail "a first start and exit stored \"$first\" instead of the default placement"

# --- starts and exits without touching the window change nothing ------------------
for round in 1 2; do
  log_in
  main=$(e2e_main_window 30)
  settle "$main"
  shown=$(frame_of "$main")
  [ "$shown" = "0 0 640 480" ] || e2e_fail "start $round shows the frame at \"$shown\", not at 0 0 640 480"
  exit_program "$main"
  [ "$(placement)" = "$first" ] || e2e_fail "start $round stored \"$(placement)\" instead of \"$first\""
done

# --- the help window: beside the window that asks, its title bar on the screen -------
overlap() {
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] && [ "$ay" -lt $((by + bh)) ] &&
    [ "$by" -lt $((ay + ah)) ]
}
help_beside() {
  local asking=$1 what=$2 help frame
  help=$(e2e_wait_window '^Wrenquill Help$' 15)
  settle "$help"
  frame=$(frame_of "$help")
  read -r _ hy _ _ <<<"$frame"
  [ "$hy" -ge 0 ] || e2e_fail "help asked from $what opens with its title bar above the screen: $frame"
  overlap "$frame" "$(frame_of "$asking")" &&
    e2e_fail "help asked from $what covers it: $frame over $(frame_of "$asking")"
  echo "$help"
}
log_in
main=$(e2e_main_window 30)
e2e_focus "$main"
e2e_key F1
help=$(help_beside "$main" "the main window")
e2e_focus "$help"
e2e_key Escape
e2e_wait_gone '^Wrenquill Help$' 10 || e2e_fail "Esc did not close the help window"
e2e_focus "$main"
e2e_key ctrl+l
list=$(e2e_wait_window '^Wrenquill - Address / Phone List$' 15)
e2e_focus "$list"
e2e_key alt+h
help=$(help_beside "$list" "the address list")
e2e_focus "$help"
e2e_key Escape
e2e_wait_gone '^Wrenquill Help$' 10 || e2e_fail "Esc did not close the help window"
e2e_focus "$list"
e2e_key Escape
e2e_wait_gone '^Wrenquill - Address / Phone List$' 10 || e2e_fail "Esc did not close the address list"
exit_program "$main"

# --- a placement the child chose comes back ------------------------------------------
log_in
main=$(e2e_main_window 30)
xdotool windowsize --sync "$main" 700 520
xdotool windowmove --sync "$main" 100 80
settle "$main"
chosen=$(frame_of "$main")
exit_program "$main"
read -r cx cy cw ch <<<"$chosen"
[ "$(placement)" = "WindowPosX=$cx WindowPosY=$cy WindowWidth=$cw WindowHeight=$ch " ] ||
  e2e_fail "the chosen frame $chosen was stored as \"$(placement)\""
log_in
main=$(e2e_main_window 30)
settle "$main"
[ "$(frame_of "$main")" = "$chosen" ] || e2e_fail "the chosen frame $chosen came back as $(frame_of "$main")"
exit_program "$main"
echo "PASS"
