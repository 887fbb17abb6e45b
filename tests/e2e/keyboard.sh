#!/usr/bin/env bash
# A whole day with no mouse at all, under a window manager: log in, answer the
# word game, write and save, choose another date on the calendar, search, open a
# result, add a friend, print to PDF and exit; only keys, checked on disk.
set -uo pipefail
program=$1 prepare=$2 pagecat=$3
export E2E_ARTIFACTS=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_setup
e2e_start_window_manager
unset PRINTER CUPS_SERVER
export CUPS_SERVER="$E2E_HOME/no-cups.sock"   # no print service: print to a PDF file
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"
mkdir -p "$HOME/Documents"
printf '[Words]\r\nNumWords=1\r\nQuestion1=The ___ says meow.\r\nWord1=CAT\r\n' >"$data/WORDS.DAT"

# Waits until file $1 holds the page $2.
expect_file() {
  for _ in $(seq 1 50); do
    [ "$("$pagecat" "$1" pass12 2>/dev/null)" = "$2" ] && return 0
    sleep 0.1
  done
  e2e_fail "$1 holds \"$("$pagecat" "$1" pass12 2>/dev/null)\", not \"$2\""
}
# --- log in and answer the game ---------------------------------------------------
e2e_start_program "$program"
e2e_create_diary kb1 pass12 Kim
game=$(e2e_wait_window '^Wrenquill - Word Game$' 30)
e2e_focus "$game"
e2e_type "cat"
e2e_key Return
e2e_focus "$(e2e_wait_other_window '^Wrenquill' 15 "$game")"   # right: well done
e2e_key Return
e2e_wait_gone '^Wrenquill - Word Game$' 10 || e2e_fail "the word game did not close after the right answer"

# --- write today's page and save it with Ctrl+S -------------------------------------
main=$(e2e_main_window 30)
e2e_focus "$main"
e2e_type "Today the heron came."
e2e_key ctrl+s
today="$data/$(date +%m%d%y).kb1"
expect_file "$today" "Today the heron came."

# --- the day before, from the calendar -----------------------------------------------
e2e_key ctrl+d
chooser=$(e2e_wait_window '^Choose a Date$' 15)
e2e_focus "$chooser"
e2e_key Tab Tab Left Return                     # month list, year list, calendar: a day back
e2e_wait_gone '^Choose a Date$' 10 || e2e_fail "Enter on the calendar did not choose the day"
yesterday=$(date -d yesterday +%m%d%y)
main=$(e2e_main_window 10)
e2e_focus "$main"
e2e_type "Yesterday I saw a heron too."
e2e_key ctrl+s
expect_file "$data/$yesterday.kb1" "Yesterday I saw a heron too."

# --- search both pages and open the second line found --------------------------------
e2e_menu alt+s s                                # Search, Search Multiple Entries
e2e_until 5 "the Search Multiple Entries menu did not open" e2e_popup_shown
e2e_key s                                       # New Search
search=$(e2e_wait_window '^Search Multiple Entries$' 15)
e2e_focus "$search"
e2e_type "heron"
e2e_key Return                                  # the default button: Search
e2e_key Tab Tab Tab Tab Down Down Return        # to the results; Down marks, Down again; Enter views
e2e_wait_gone '^Search Multiple Entries$' 10 || e2e_fail "Enter on a found line did not view it"
# The found lines are in the order of their date texts; the second one is viewed.
second=$( (date '+%B %d, %Y'; date -d yesterday '+%B %d, %Y') | LC_ALL=C sort | sed -n 2p)
if [ "$second" = "$(date '+%B %d, %Y')" ]; then
  e2e_expect_page "$main" 10 "Today the heron came."
else
  e2e_expect_page "$main" 10 "Yesterday I saw a heron too."
fi

# --- a new friend in the address list -------------------------------------------------
main=$(e2e_main_window 10)
e2e_focus "$main"
e2e_key ctrl+l
list=$(e2e_wait_window '^Wrenquill - Address / Phone List$' 15)
e2e_focus "$list"
e2e_type "Robin Reed"
e2e_key Tab
e2e_type "4 Pond Lane"
e2e_key Tab
e2e_type "555-0101"
e2e_key Tab
e2e_type "likes herons"
e2e_key alt+o                                   # Ok keeps the new friend
e2e_wait_gone '^Wrenquill - Address / Phone List$' 10 || e2e_fail "Alt+O did not close the address list"
for _ in $(seq 1 50); do grep -q "Robin Reed" "$data/PHONE.DAT" 2>/dev/null && break; sleep 0.1; done
grep -q "Robin Reed" "$data/PHONE.DAT" || e2e_fail "the new friend is not in PHONE.DAT"
grep -q "4 Pond Lane" "$data/PHONE.DAT" || e2e_fail "the friend's address is not in PHONE.DAT"

# --- print the page to PDF with Ctrl+P -----------------------------------------------
main=$(e2e_main_window 10)
e2e_focus "$main"
e2e_key ctrl+p
dialog=$(e2e_wait_window '^Print$' 15)
e2e_focus "$dialog"
e2e_key Return
pdf=$(for _ in $(seq 1 100); do f=$(ls "$HOME"/Documents/*.pdf 2>/dev/null | head -n1); [ -s "$f" ] && { echo "$f"; break; }; sleep 0.1; done)
[ -n "$pdf" ] || e2e_fail "Ctrl+P and Enter printed no PDF"
e2e_wait_gone '^Printing$' 10 || e2e_fail "the Printing window stayed open"
pdftotext -layout "$pdf" - | grep -q "Today the heron came." || e2e_fail "the PDF lacks the page"

# --- exit from the menu -----------------------------------------------------------------
# After printing the main window has the keys back, menus' access keys included.
main=$(e2e_main_window 10)
e2e_focus "$main"
e2e_menu alt+f x
e2e_wait_exit "$E2E_APP_PID" 10 "the program did not end on File, Exit"
echo "keyboard walk: ok"
