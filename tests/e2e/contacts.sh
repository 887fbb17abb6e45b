#!/usr/bin/env bash
# The address list as a child keeps it: open it from the tool bar, add three
# friends, find that Enter with an empty search box asks for a name but keeps the
# friend just typed, rename one, delete one, quick-search, Ok; then open it again
# and find what was kept, and leave with Escape. Checks what the dialog shows
# through the accessibility interface and the bytes of PHONE.DAT.
set -uo pipefail
program=$1 prepare=$2
export E2E_ARTIFACTS=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_session_bus 200 "$@"
e2e_setup
e2e_start_accessibility
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"
phone="$data/PHONE.DAT"
title='^Wrenquill - Address / Phone List$'

# Clicks the middle of an object found by role and name, as a mouse would; a
# box clicked has the keyboard before anything is typed into it.
click() {
  local at
  at=$(e2e_kit center "$1" "$2")
  # shellcheck disable=SC2086
  xdotool mousemove --sync $at click 1
  [ "$1" = text ] && e2e_kit focused text "$2" >/dev/null
  return 0
}

# Waits until box $1 shows $2, as a screen reader reads it.
expect_box() { e2e_kit text text "$1" --equals "$2" --timeout 10 >/dev/null; }

expect_tree() {
  local tree
  tree=$(e2e_kit shown --timeout 10 "$@")
  [ -n "${E2E_ARTIFACTS:-}" ] && mkdir -p "$E2E_ARTIFACTS" && printf "%s\n" "$tree" >"$E2E_ARTIFACTS/tree.txt"
}

# Answers a message box over the list with Return, after checking it came.
answer_message() {
  local box
  box=$(e2e_wait_other_window '^Wrenquill$' 15 "$main") || exit 1
  e2e_focus "$box"
  e2e_key Return
  e2e_wait_closed "$box" 10 "the message over the list did not close"
  e2e_focus "$list"
}

# One 205-byte record: name 40, address 50, phone 15, notes 100, zero-filled.
record() {
  python3 -c 'import sys
w = (40, 50, 15, 100)
texts = (sys.argv[1:] + [""] * 4)[:4]
sys.stdout.buffer.write(b"".join(t.encode("cp1252").ljust(n, b"\0") for t, n in zip(texts, w)))' "$@"
}

open_list() {
  e2e_focus "$main"
  click "push button" "Address/Phone List"
  list=$(e2e_wait_window "$title" 15) || exit 1
  e2e_focus "$list"
}

e2e_start_program "$program"
e2e_create_diary zed secret Zed
e2e_pass_word_game
main=$(e2e_main_window 30) || exit 1
[ -e "$phone" ] && e2e_fail "PHONE.DAT exists before the list was opened"

# --- a new list ---------------------------------------------------------------
open_list
[ -f "$phone" ] && [ ! -s "$phone" ] || e2e_fail "opening the list did not make an empty PHONE.DAT"
expect_tree "dialog: Wrenquill - Address / Phone List" "text: Name" "text: Address" "text: Phone" \
  "text: Notes" "text: Quick Search Name" "push button: New" "push button: Delete [disabled]" \
  "push button: Search [disabled]" "push button: | << [disabled]" "push button: > [disabled]" \
  "push button: Ok" "push button: Print List"

e2e_type "Miller, Tom"; e2e_key Tab
e2e_type "1 Oak St"; e2e_key Tab
e2e_type "555-0101"; e2e_key Tab
e2e_type "plays chess"
e2e_key alt+n                                     # New stores Miller
expect_box "Name" ""
e2e_type "Baker, Bob"; e2e_key Tab
e2e_type "2 Elm St"; e2e_key Tab
e2e_type "555-0102"
e2e_key alt+n                                     # New stores Baker
e2e_type "Adams, Ann"; e2e_key Tab
e2e_type "3 Ash St"; e2e_key Tab
e2e_type "555-0103"
e2e_key Return                                    # Search, with no name to search for
answer_message                                    # "Invalid search name."
expect_box "Name" "Adams, Ann"                    # kept and stored, not thrown away
expect_tree "push button: | << [disabled]" "push button: >" "push button: Delete"

# --- rename, delete, quick search ------------------------------------------------
click "push button" ">"
expect_box "Name" "Baker, Bob"
click text "Name"
e2e_key ctrl+a
e2e_type "Zimmer, Bob"
click "push button" "| <<"                       # the rename is stored and Zimmer moves last
expect_box "Name" "Adams, Ann"
e2e_key alt+d                                     # Delete Adams
answer_message                                    # "Delete this person. Are you sure?" OK
expect_box "Name" "Miller, Tom"
click text "Quick Search Name"
e2e_type "Zi"
e2e_key Return
expect_box "Name" "Zimmer, Bob"
expect_box "Address" "2 Elm St"
expect_tree "push button: >> | [disabled]" "push button: <"
e2e_key alt+o                                     # Ok
e2e_wait_closed "$list" 5 "Ok did not close the list"

expected="$E2E_HOME/expected.dat"
{ record "Miller, Tom" "1 Oak St" "555-0101" "plays chess"; record "Zimmer, Bob" "2 Elm St" "555-0102"; } >"$expected"
cmp -s "$expected" "$phone" || e2e_fail "PHONE.DAT does not hold Miller and Zimmer as typed: $(od -c "$phone" | head -20)"

# --- the list comes back; Escape writes nothing -------------------------------------
open_list
expect_box "Name" "Miller, Tom"
expect_box "Phone" "555-0101"
expect_box "Notes" "plays chess"
expect_tree "push button: | << [disabled]" "push button: >" "push button: >> |" "push button: Delete"
e2e_shot contacts
click text "Name"
e2e_key ctrl+a
e2e_type "Changed"
e2e_key Escape
e2e_wait_closed "$list" 5 "Escape did not close the list"
cmp -s "$expected" "$phone" || e2e_fail "Escape changed PHONE.DAT"
kill "$E2E_APP_PID" 2>/dev/null
echo "address list check passed"
