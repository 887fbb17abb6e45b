#!/usr/bin/env bash
# Printing on a machine with no printer: File, Print offers a PDF file named
# after the child and the day, Enter prints the page there, and the PDF holds
# the header, the day under it and the words as typed;
# File, Print Preview shows the sheets and closes with Esc, and typing then goes
# on into the page. Checks the PDF and the page on disk.
set -uo pipefail
program=$1 prepare=$2 pagecat=$3
export E2E_ARTIFACTS=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_setup
unset PRINTER CUPS_SERVER
export CUPS_SERVER="$E2E_HOME/no-cups.sock"   # no print service: no printer at all
"$prepare" || e2e_fail "preparing the data folder failed"
mkdir -p "$HOME/Documents"

e2e_start_program "$program"
e2e_create_diary pr1 pass12 Anna
e2e_pass_word_game

main=$(e2e_main_window 30)
e2e_focus "$main"
e2e_type "Dear diary, today I printed my page."

# --- File, Print: the print dialog offers a PDF file named after the child and
# the page's day, which heads the printed page under the header ----------------
day=$(LC_ALL=C date +'%B %d, %Y')
e2e_menu alt+f p
dialog=$(e2e_wait_window '^Print$' 15)
e2e_shot print-dialog
e2e_focus "$dialog"
e2e_key Return
pdf="$HOME/Documents/Anna - $day.pdf"
e2e_until 10 "Print did not write $pdf" e2e_nonempty "$pdf"
# The printed page is as private as the page's file, whatever the umask.
[ "$(stat -c %a "$pdf")" = 600 ] || e2e_fail "the PDF is $(stat -c %a "$pdf"), not 600"
e2e_wait_gone '^Printing$' 5   # the PDF below tells whether it printed
text=$(pdftotext -layout "$pdf" - 2>/dev/null)
echo "$text" | grep -Eq 'Page 1 +- +Wrenquill Entry for Anna' || e2e_fail "the PDF has no header: $text"
echo "$text" | grep -A1 -E 'Page 1 +- +Wrenquill Entry for Anna' | grep -Eq "^ *$day *\$" ||
  e2e_fail "the PDF has no line with the day under its header: $text"
echo "$text" | grep -q 'Dear diary, today I printed my page.' || e2e_fail "the PDF lacks the page's words: $text"
[ "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')" = 1 ] || e2e_fail "the PDF is not one sheet"

# --- File, Print Preview: the sheets on screen; Esc closes it -----------------
main=$(e2e_main_window 10)
e2e_focus "$main"
e2e_menu alt+f v
preview=$(e2e_wait_window '^Wrenquill - Print Preview$' 15)
e2e_shot print-preview
e2e_focus "$preview"
e2e_key Escape
e2e_wait_gone '^Wrenquill - Print Preview$' 5 || e2e_fail "Esc did not close the preview"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended while printing"

# The keys go back to the page: what is typed now lands there and is saved.
e2e_type " The end."
e2e_key F2
page="$XDG_DATA_HOME/wrenquill/$(date +%m%d%y).pr1"
e2e_until 5 "F2 after printing did not save the page" e2e_nonempty "$page"
[ "$("$pagecat" "$page" pass12)" = "Dear diary, today I printed my page. The end." ] ||
  e2e_fail "the page on disk is not as typed: $("$pagecat" "$page" pass12)"
echo "printing: ok"
