#!/usr/bin/env bash
# Finding entries as a child would: open an older entry from the open dialog,
# jump to a date with the calendar, search several entries for a word and step
# through the ones found with Next Entry. The pages are seeded scrambled, as the
# program saves them; what each step shows is read from the page on screen.
set -uo pipefail
program=$1 prepare=$2 findseed=$3
export E2E_ARTIFACTS=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_session_bus 200 "$@"
e2e_setup
e2e_start_accessibility
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"
ini="$XDG_CONFIG_HOME/wrenquill/WRENQIL.INI"

# Waits until the page on screen reads $1.
expect_page() { e2e_expect_page "$main" 5 "$1"; }

# Waits until the calendar tells screen readers $1.
expect_calendar() {
  e2e_until 5 "the calendar does not tell \"$1\"" calendar_tells "$1"
}
calendar_tells() { [ "$(e2e_kit_try describe Calendar --timeout 2)" = "$1" ]; }

# Clicks at a point of a window's client area.
click_at() {
  local win=$1 x=$2 y=$3 pos
  pos=$(xdotool getwindowgeometry "$win" | awk '/Position/ {print $2}')
  xdotool mousemove --sync $((${pos%,*} + x)) $((${pos#*,} + y)) click 1
}

"$findseed" user "$ini" ab1 pass12 Anna || e2e_fail "cannot seed the child"
seed() { "$findseed" page "$data/$1" pass12 "$2" || e2e_fail "cannot seed $1"; }
seed 010596.ab1 "Jan five: no birds."
seed 010695.ab1 "A grey heron by the pond."
seed 012095.ab1 "Snow day."
seed 021495.ab1 "Valentine cards."
seed 040596.ab1 "The HERON came back."
seed 123199.ab1 "Herons at New Year."
seed CHEST.ab1 "heron feathers in the chest"
seed 010695.xy9 "another child's heron"

e2e_start_program "$program"
login=$(e2e_wait_window '^Log In$' 30)
e2e_focus "$login"
e2e_type "ab1"
e2e_key Tab
e2e_type "pass12"
e2e_key Return
e2e_pass_word_game
main=$(e2e_main_window 30)
e2e_focus "$main"

# --- Open: the second line is 6 January 1995 ------------------------------------
e2e_key F8
open=$(e2e_wait_window '^Open File$' 15)
items=$(e2e_kit items "Select a file to open")
[ "$items" = $'January 05, 1996\nJanuary 06, 1995\nJanuary 20, 1995\nFebruary 14, 1995\nApril 05, 1996\nDecember 31, 1999' ] ||
  e2e_fail "the open list shows: $items"
e2e_shot open
e2e_focus "$open"
e2e_key Down Return
expect_page "A grey heron by the pond."

# --- Choose a Date: February 1995 from the month list, then the 14th -------------
e2e_kit press "Choose a Date"
chooser=$(e2e_wait_window '^Choose a Date$' 15)
e2e_focus "$chooser"
[ "$(e2e_kit describe Calendar)" = "January 1995, day 6 chosen" ] || e2e_fail "the calendar does not start at the open page"
e2e_menu alt+Down Down Return
expect_calendar "February 1995, day 6 chosen"     # the month list moved the calendar
# 1 February 1995 was a Wednesday: the 14th is the Tuesday of the third row.
click_at "$chooser" $((20 + 2 * 30 + 6)) $((75 + 2 * 20 + 6))
expect_calendar "February 1995, day 14 chosen"    # the click picked the 14th
e2e_shot calendar
e2e_focus "$chooser"
e2e_key Return
expect_page "Valentine cards."

# --- Search Multiple Entries for "heron", View the first, then Next Entry --------
[ "$(e2e_kit state 'Next Entry')" = disabled ] || e2e_fail "Next Entry is available before a search"
e2e_kit press "New Search"
search=$(e2e_wait_window '^Search Multiple Entries$' 15)
e2e_focus "$search"
e2e_type "heron"
e2e_key Return
results_listed() { [ -n "$(e2e_kit_try items "Entries containing text" --timeout 2)" ]; }
e2e_until 10 "the search listed nothing" results_listed
items=$(e2e_kit items "Entries containing text")
[ "$items" = $'April 05, 1996\nDecember 31, 1999\nJanuary 06, 1995' ] || e2e_fail "the search found: $items"
e2e_shot search
e2e_key Tab Tab Tab Tab space alt+v
expect_page "The HERON came back."
e2e_kit press "Next Entry"
expect_page "Herons at New Year."
e2e_kit press "Next Entry"
expect_page "A grey heron by the pond."
[ "$(e2e_kit state 'Next Entry')" = disabled ] || e2e_fail "Next Entry is still available on the last result"
[ "$(e2e_kit state 'Previous Entry')" = enabled ] || e2e_fail "Previous Entry is not available"
e2e_shot stepped

# Nothing was changed, so the program ends without a question.
e2e_focus "$main"
e2e_menu alt+f x                                # Exit
e2e_wait_exit "$E2E_APP_PID" 10 "the program did not end"
echo "find walk-through passed"
