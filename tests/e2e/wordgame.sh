#!/usr/bin/env bash
# The word game as a child meets it: the shipped list is put into a fresh data
# folder (and a list of one's own is never replaced), the game greets the child
# right after the log-in with the sentence from the list, a right answer is
# praised and closes the game, and today's page follows. The tool bar button
# brings the game back; Answer gives the word away. The game writes nothing.
#   wordgame.sh PROGRAM PREPARE SHIPPED_WORDS_DAT [ARTIFACTS]
set -uo pipefail
program=$1 prepare=$2 shipped=$3
export E2E_ARTIFACTS=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_session_bus 200 "$@"
e2e_setup
e2e_start_accessibility

# True once the screen shows text $1 within ten seconds, as a screen reader reads it.
screen_shows() { e2e_kit_try text-shown "$1" --timeout 10 >/dev/null; }

# --- the data folder: the shipped list, then a list of our own -----------------------
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"
cmp -s "$shipped" "$data/WORDS.DAT" || e2e_fail "wrenquill-prepare did not put the shipped list into $data"

printf '[Words]\r\nNumWords=1\r\nQuestion1=A baby cat is called a ___.\r\nWord1=KITTEN\r\n' \
  >"$data/WORDS.DAT"
fixture=$(cat "$data/WORDS.DAT")
"$prepare" || e2e_fail "preparing the data folder a second time failed"
[ "$(cat "$data/WORDS.DAT")" = "$fixture" ] || e2e_fail "wrenquill-prepare replaced our own word list"
question=$(sed -n 's/^Question1=\(.*\)\r$/\1/p' "$data/WORDS.DAT")
word=$(sed -n 's/^Word1=\(.*\)\r$/\1/p' "$data/WORDS.DAT")
[ -n "$question" ] && [ -n "$word" ] || e2e_fail "the fixture list has no sentence"

# --- log in: the game comes first -----------------------------------------------------
e2e_start_program "$program"
e2e_create_diary kid pass12 Anna

game=$(e2e_wait_window '^Wrenquill - Word Game$' 30)
screen_shows "label: $question" || e2e_fail "the game does not show the sentence \"$question\""
if xdotool search --onlyvisible --name '^Wrenquill$' >/dev/null 2>&1; then
  e2e_fail "the main window came before the word game"
fi

# The word typed in small letters; the box makes capitals of them.
e2e_focus "$game"
e2e_type "$(tr 'A-Z' 'a-z' <<<"$word")"
e2e_key Return
praise=$(e2e_wait_window '^Wrenquill$' 15)
screen_shows "Very Good Anna!!!" || e2e_fail "a right answer is not praised"
e2e_focus "$praise"
e2e_key Return
e2e_wait_gone '^Wrenquill - Word Game$' 5 || e2e_fail "the game stayed open after a right answer"

# --- today's page follows ---------------------------------------------------------------
main=$(e2e_main_window 30)
e2e_focus "$main"
e2e_type "I played the word game."
e2e_key F2
page="$data/$(date +%m%d%y).kid"
e2e_until 5 "today's page did not open after the game" e2e_nonempty "$page"

# --- the tool bar button brings the game back --------------------------------------------
read -r x y <<<"$(e2e_kit center "push button" "Word Game")"
xdotool mousemove --sync "$x" "$y" click 1
game=$(e2e_wait_window '^Wrenquill - Word Game$' 15)
e2e_focus "$game"
e2e_key alt+n                                      # Answer
# The message is titled like the main window, which is on screen now: wait for
# the other window of that title, then for its text to reach the screen reader.
cheat=$(e2e_wait_other_window '^Wrenquill$' 15 "$main")
screen_shows "the answer is $word." || e2e_fail "Answer does not give the word away"
e2e_focus "$cheat"
e2e_key Return
e2e_wait_closed "$cheat" 10 "the answer's message did not close"
xdotool search --onlyvisible --name '^Wrenquill - Word Game$' >/dev/null 2>&1 ||
  e2e_fail "the game closed after Answer"
e2e_focus "$game"
e2e_key Escape
e2e_wait_gone '^Wrenquill - Word Game$' 5 || e2e_fail "Escape did not close the game"

# The game only read: the list is as it was, and the page is all that was written
# (beside the hidden lock that marks the diary as open).
[ "$(cat "$data/WORDS.DAT")" = "$fixture" ] || e2e_fail "the game changed WORDS.DAT"
listing=$(cd "$data" && ls)
[ "$listing" = "$(printf '%s\n' "$(basename "$page")" WORDS.DAT | sort)" ] ||
  e2e_fail "the data folder holds more than the page and the list: $listing"

main=$(e2e_main_window 10)
e2e_focus "$main"
e2e_menu alt+f x
e2e_wait_exit "$E2E_APP_PID" 10 "the program did not end on File, Exit"
echo "word game walk-through passed"
