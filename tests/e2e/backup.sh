#!/usr/bin/env bash
# Backing up and restoring as a child and a grown-up would: a child with 30
# pages backs up through the File menu; five pages are deleted and two changed;
# the restore brings the five back and keeps the two backed-up ones beside the
# changed ones, as the open list and the pages show. Then a grown-up gives the
# child a new password from the command line, and the child logs in with it.
#   backup.sh WRENQUILL PREPARE FINDSEED PAGECAT BACKUP [ARTIFACTS]
set -uo pipefail
program=$1 prepare=$2 findseed=$3 pagecat=$4 backup=$5
export E2E_ARTIFACTS=${6:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

e2e_session_bus 230 "$@"
e2e_setup
e2e_start_accessibility
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"
ini="$XDG_CONFIG_HOME/wrenquill/WRENQIL.INI"

# The text of the message box that is not the main window, then Enter on it.
answer_message() {
  local box
  box=$(e2e_wait_other_window '^Wrenquill$' 30 "$main")
  e2e_focus "$box"
  e2e_shot "message-$1"
  e2e_key Return
  e2e_wait_closed "$box" 10 "the message did not close"
}

# Chooses a file in the chooser titled $1: the name typed over the one offered.
choose_file() {
  local chooser
  chooser=$(e2e_wait_window "^$1\$" 15)
  e2e_focus "$chooser"
  e2e_shot "chooser-$(echo "$1" | tr ' ' '-')"
  e2e_key ctrl+a
  e2e_type "$2"
  e2e_key Return
  e2e_wait_gone "^$1\$" 10 || e2e_fail "the chooser \"$1\" did not close"
}

log_in() {
  e2e_start_program "$program"
  local login
  login=$(e2e_wait_window '^Log In$' 30)
  e2e_focus "$login"
  e2e_type "kid"
  e2e_key Tab
  e2e_type "$1"
  e2e_key Return
  e2e_pass_word_game
  main=$(e2e_main_window 30)
  e2e_focus "$main"
}

quit() {
  e2e_focus "$main"
  e2e_menu alt+f x
  e2e_wait_exit "$E2E_APP_PID" 10 "the program did not end"
}

# Thirty pages: the first thirty days of March 1995.
"$findseed" user "$ini" kid pass12 Kim || e2e_fail "cannot seed the child"
for day in $(seq -w 1 30); do
  "$findseed" page "$data/03${day}95.kid" pass12 "March $day: page $day." || e2e_fail "cannot seed day $day"
done

log_in pass12
archive="$HOME/kim-backup.zip"
e2e_menu alt+f b
choose_file "Back Up My Diary" "$archive"
answer_message backed-up
[ -s "$archive" ] || e2e_fail "no backup at $archive"
unzip -tq "$archive" >/dev/null || e2e_fail "the backup is no sound zip"
[ "$(unzip -Z1 "$archive" | grep -c '\.kid$')" = 30 ] || e2e_fail "the backup does not hold the 30 pages"

# Five pages go, two change.
for day in 03 09 15 21 27; do rm "$data/03${day}95.kid"; done
"$findseed" page "$data/030595.kid" pass12 "March 05: written again." || e2e_fail "cannot change a page"
"$findseed" page "$data/031095.kid" pass12 "March 10: written again." || e2e_fail "cannot change a page"

e2e_menu alt+f r
choose_file "Restore From a Backup" "$archive"
answer_message restored

for day in 03 09 15 21 27; do
  [ "$("$pagecat" "$data/03${day}95.kid" pass12)" = "March $day: page $day." ] || e2e_fail "day $day did not come back"
done

e2e_focus "$main"
e2e_key F8
open=$(e2e_wait_window '^Open File$' 15)
items=$(e2e_kit items "Select a file to open")
e2e_shot open-list
expected=""
for day in $(seq -w 1 30); do
  expected+="March $day, 1995"$'\n'
  [ "$day" = 05 ] || [ "$day" = 10 ] && expected+="March $day, 1995 (restored)"$'\n'
done
[ "$items" = "${expected%$'\n'}" ] || e2e_fail "the open list shows: $items"
# The sixth line is the restored copy of March 5.
e2e_focus "$open"
for _ in 1 2 3 4 5; do e2e_key Down; done
e2e_key Return
e2e_expect_page "$main" 5 "March 05: page 05."
e2e_shot restored-copy
e2e_focus "$main"
e2e_key F8
open=$(e2e_wait_window '^Open File$' 15)
e2e_focus "$open"
for _ in 1 2 3 4; do e2e_key Down; done
e2e_key Return
e2e_expect_page "$main" 5 "March 05: written again."
quit

# A grown-up gives the child a new password; the old one opens nothing now.
printf 'newpw1\nnewpw1\n' | setsid "$backup" --reset-password kid >"$E2E_HOME/reset.log" 2>&1 ||
  e2e_fail "the password reset failed: $(cat "$E2E_HOME/reset.log")"
[ "$("$pagecat" "$data/030195.kid" newpw1)" = "March 01: page 01." ] || e2e_fail "a page does not open with the new password"

log_in newpw1
e2e_focus "$main"
e2e_key F8
open=$(e2e_wait_window '^Open File$' 15)
e2e_focus "$open"
for _ in 1 2; do e2e_key Down; done
e2e_key Return
e2e_expect_page "$main" 5 "March 03: page 03."
e2e_shot new-password
quit
echo "backup walk-through passed"
