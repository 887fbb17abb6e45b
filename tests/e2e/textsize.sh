#!/usr/bin/env bash
# At the Largest text size every dialog a child opens from the main window is
# whole: each part a screen reader is told of lies inside its dialog. Opened
# with keys, under a window manager that frames the windows.
set -uo pipefail
program=$1 prepare=$2
export E2E_ARTIFACTS=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_session_bus 200 "$@"
e2e_setup
e2e_start_accessibility
e2e_start_window_manager
"$prepare" || e2e_fail "preparing the data folder failed"

e2e_start_program "$program"
e2e_create_diary big pass12 Anna
e2e_pass_word_game
main=$(e2e_main_window 30)
e2e_focus "$main"
e2e_type "A heron by the pond."
e2e_key ctrl+s
e2e_menu alt+v s r                             # View, Text Size, Largest

# whole TITLE KEY...: the keys open the dialog TITLE from the main window; every
# part of it must lie inside it; Escape closes it.
whole() {
  local title=$1 dialog
  shift
  e2e_focus "$main"
  if [ "$1" = menu ]; then shift; e2e_menu "$@"; else e2e_key "$@"; fi
  dialog=$(e2e_wait_window "^$title\$" 15)
  timeout 60 /usr/bin/python3 "$E2E_KIT_DIR/kit.py" inside "$title" >"$E2E_HOME/inside.txt" 2>&1 ||
    e2e_fail "$title is not whole: $(cat "$E2E_HOME/inside.txt")"
  [ "$(wc -l <"$E2E_HOME/inside.txt")" -ge 3 ] || e2e_fail "$title told too few parts: $(cat "$E2E_HOME/inside.txt")"
  e2e_shot "largest-${title//[^A-Za-z]/}"
  e2e_focus "$dialog"
  e2e_key Escape
  e2e_wait_gone "^$title\$" 10 || e2e_fail "Escape did not close $title"
}

whole "Wrenquill - Word Game" ctrl+g
whole "Open File" ctrl+o
whole "Choose a Date" ctrl+d
whole "Search Multiple Entries" menu alt+s s s
whole "Wrenquill - Address / Phone List" ctrl+l
whole "Find" ctrl+f
whole "Replace" menu alt+s r
whole "Export" menu alt+f e
whole "Reading Aloud" menu alt+o r
whole "Spelling Language" menu alt+o l
whole "About Wrenquill" menu alt+h a
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
echo "textsize: ok"
