#!/usr/bin/env bash
# A new child's first day: create a diary, write today's page, save it with F2,
# open the Treasure Chest (saying Yes to saving), write in it, come back with F9,
# quit, log in again and find both pages as written. Checks the files on disk.
set -uo pipefail
program=$1 prepare=$2 pagecat=$3
export E2E_ARTIFACTS=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_setup
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"
ini="$XDG_CONFIG_HOME/wrenquill/WRENQIL.INI"
grep -q "DiaryDirectory=$data/" "$ini" || e2e_fail "the settings do not name the data folder"

start_and_log_in() {
  e2e_start_program "$program"
  local login
  login=$(e2e_wait_window '^Log In$' 30)
  e2e_focus "$login"
  # capitals are shown and kept in lower case
  e2e_type "Ab1"
  e2e_key Tab
  e2e_type "pass12"
  e2e_key Return
}

# --- first start: a new diary -------------------------------------------------
e2e_start_program "$program"
e2e_create_diary Ab1 pass12 Anna                # capitals are shown and kept in lower case
e2e_pass_word_game

main=$(e2e_main_window 30)
e2e_focus "$main"
e2e_type "Dear diary,"
e2e_key Return
e2e_type "Today I wrote my first page."
e2e_key F2
stamp=$(date +%m%d%y)
page="$data/$stamp.ab1"
e2e_until 5 "F2 did not save today's page" e2e_nonempty "$page"

e2e_type " The end."
e2e_menu alt+f c                                # Treasure Chest
ask=$(e2e_wait_other_window '^Wrenquill$' 15 "$main")
e2e_focus "$ask"
e2e_key Return                                  # Yes, save
main=$(e2e_wait_window '^Wrenquill - Treasure Chest$' 10)
e2e_focus "$main"
e2e_type "My secret treasure"
e2e_key F9
ask=$(e2e_wait_window '^Wrenquill$' 15)
e2e_focus "$ask"
e2e_key Return                                  # Yes, save the chest
e2e_wait_closed "$ask" 10 "the save question did not close"
main=$(e2e_main_window 10)
e2e_focus "$main"
e2e_menu alt+f x                                # Exit
e2e_wait_exit "$E2E_APP_PID" 10 "the program did not end on File, Exit"

# --- the files on disk ------------------------------------------------------------
expected_page=$'Dear diary,\r\nToday I wrote my first page. The end.'
[ "$("$pagecat" "$page" pass12)" = "$expected_page" ] || e2e_fail "today's page on disk is not as written"
grep -q "Dear diary" "$page" && e2e_fail "today's page is stored in the clear"
[ "$("$pagecat" "$data/CHEST.ab1" pass12)" = "My secret treasure" ] || e2e_fail "the chest on disk is not as written"
for key in Password Name WindowPosX WindowPosY WindowWidth WindowHeight; do
  grep -q "^$key=" "$ini" || e2e_fail "the settings file lacks $key"
done
grep -q '^\[ab1\]' "$ini" || e2e_fail "the settings section is not the lower-case ID"
grep -q '^Name=Anna' "$ini" || e2e_fail "the name is not stored"
grep -q 'pass12' "$ini" && e2e_fail "the password is stored in the clear"

# --- second start: both pages come back -------------------------------------------
start_and_log_in
e2e_pass_word_game
main=$(e2e_main_window 30)
text=$(e2e_page_text "$main")
[ "$text" = $'Dear diary,\nToday I wrote my first page. The end.' ] || e2e_fail "today's page reads back as: $text"
e2e_menu alt+f c
main=$(e2e_wait_window '^Wrenquill - Treasure Chest$' 10)
text=$(e2e_page_text "$main")
[ "$text" = "My secret treasure" ] || e2e_fail "the chest reads back as: $text"
e2e_shot chest
# --- a termination request asks before an unsaved page is lost ----------------------
e2e_key ctrl+End
e2e_type " More treasure"
# The keys travel through the X server, the signal does not: the signal goes
# once the page shows what was typed.
e2e_expect_page "$main" 10 "My secret treasure More treasure"
kill -TERM "$E2E_APP_PID"
ask=$(e2e_wait_window '^Wrenquill$' 15)
e2e_focus "$ask"
e2e_key Return                                  # Yes, save
e2e_wait_exit "$E2E_APP_PID" 10 "the program did not end after the termination request"
[ "$("$pagecat" "$data/CHEST.ab1" pass12)" = "My secret treasure More treasure" ] ||
  e2e_fail "the chest was not saved at the termination request"
echo "walk-through passed"
