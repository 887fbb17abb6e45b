#!/usr/bin/env bash
# After a message box or a dialog closes, the keys go on where the child was
# typing, without a click: into the log-in's fields after a refusal, and into
# the page after the Find dialog. Nothing here puts the focus back by hand.
set -uo pipefail
program=$1 prepare=$2 pagecat=$3
export E2E_ARTIFACTS=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_setup
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"

e2e_start_program "$program"
login=$(e2e_wait_window '^Log In$' 30) || exit 1
e2e_focus "$login"

# --- a refused log-in: the keys reach the field again -------------------------------
e2e_type "ab"
e2e_key Return
refusal=$(e2e_wait_other_window '^Wrenquill$' 15 "$login") || exit 1  # "Please enter a 3 character ID."
e2e_focus "$refusal"
e2e_key Return
e2e_wait_closed "$refusal" 10 "the refusal did not close"
e2e_until 5 "the log-in did not get the keyboard back" e2e_has_focus "$login"
e2e_type "c"                     # completes the ID only if the field has the keys
e2e_key Tab
e2e_type "pass12"
e2e_key Return
question=$(e2e_wait_window '^Wrenquill$' 15) || exit 1  # "Unknown ID. Create a new diary?"
e2e_focus "$question"
e2e_key Return
name=$(e2e_wait_window '^Enter Your Name$' 15) || exit 1
e2e_focus "$name"
e2e_type "Anna"
e2e_key Return
reminder=$(e2e_wait_window '^Wrenquill$' 15) || exit 1
e2e_focus "$reminder"
e2e_key Return
e2e_pass_word_game

# --- the Find dialog closed: F2 and typing reach the page ---------------------------
main=$(e2e_main_window 30) || exit 1
e2e_focus "$main"
e2e_type "Hello"
e2e_menu alt+s f
find=$(e2e_wait_window '^Find$' 15) || exit 1
e2e_focus "$find"
e2e_key Escape
e2e_wait_closed "$find" 10 "Escape did not close the Find dialog"
e2e_until 5 "the main window did not get the keyboard back" e2e_has_focus "$main"
e2e_type " again"
e2e_key F2
page="$data/$(date +%m%d%y).abc"
e2e_until 5 "after the Find dialog, F2 did not reach the page" e2e_nonempty "$page"
text=$("$pagecat" "$page" pass12)
[ "$text" = "Hello again" ] || e2e_fail "after the Find dialog, the page reads: $text"

# --- a modal dialog closed: the About box -------------------------------------------
e2e_menu alt+h a
about=$(e2e_wait_window '^About Wrenquill$' 15) || exit 1
e2e_focus "$about"
e2e_key Return
e2e_wait_closed "$about" 10 "Return did not close the About box"
e2e_until 5 "the main window did not get the keyboard back" e2e_has_focus "$main"
e2e_type " and again"
e2e_key F2
page_reads() { [ "$("$pagecat" "$page" pass12)" = "$1" ]; }
e2e_until 5 "after the About box, F2 did not save the page" page_reads "Hello again and again"
text=$("$pagecat" "$page" pass12)
[ "$text" = "Hello again and again" ] || e2e_fail "after the About box, the page reads: $text"
echo "focus checks passed"
