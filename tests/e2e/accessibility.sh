#!/usr/bin/env bash
# What a screen reader is told: the log-in's fields and buttons by name, and in
# the word game its sentence, answer box and buttons, and in the main window the
# page, the menu and the tool bar buttons with their states.
set -uo pipefail
program=$1 prepare=$2
export E2E_ARTIFACTS=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_session_bus 120 "$@"
e2e_setup
e2e_start_accessibility
"$prepare" || e2e_fail "preparing the data folder failed"

# expect LINE...: every line must be in what screen readers are told, within
# ten seconds; the last tree read stays in $tree.
expect() { tree=$(e2e_kit shown --timeout 10 "$@"); }

e2e_start_program "$program"
login=$(e2e_wait_window '^Log In$' 30)
expect "dialog: Log In" "label: ID:" "text: ID" "label: Password:" "password text: Password" \
  "push button: Ok" "push button: Cancel" "push button: Help"

e2e_focus "$login"
e2e_type "zed"
e2e_key Tab
e2e_type "secret"
e2e_key Return
e2e_focus "$(e2e_wait_window '^Wrenquill$' 15)"
e2e_key Return
e2e_focus "$(e2e_wait_window '^Enter Your Name$' 15)"
e2e_type "Zed"
e2e_key Return
e2e_focus "$(e2e_wait_window '^Wrenquill$' 15)"
e2e_key Return
e2e_wait_window '^Wrenquill - Word Game$' 30 >/dev/null
expect "dialog: Wrenquill - Word Game" "label: Enter the missing word..." \
  "label: The missing word is:" "text: The missing word is" "push button: Quit" \
  "push button: Another" "push button: Answer" "push button: Help"
grep -q '^ *label: .*___' <<<"$tree" || e2e_fail "the game's sentence is not shown to screen readers"
e2e_pass_word_game
e2e_main_window 30 >/dev/null
expect "frame: Wrenquill" "text: Diary page" "menu item: File" "menu item: Help" "menu item: Exit" \
  "push button: Treasure Chest" "push button: Help" "push button: Today [disabled]" \
  "push button: Save [disabled]"
kill "$E2E_APP_PID" 2>/dev/null
echo "accessibility check passed"
