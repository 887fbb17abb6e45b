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

# What the screen shows, as a screen reader reads it.
screen_text() { timeout 30 /usr/bin/python3 "$here/atspi_tree.py" 20; }
# True once the screen shows text $1, asking for at most ten seconds.
screen_shows() {
  local tree
  for _ in $(seq 1 20); do
    tree=$(screen_text 2>/dev/null)
    grep -qF -- "$1" <<<"$tree" && return 0
    sleep 0.5
  done
  return 1
}

# The middle of a named button on the screen, "x y".
button_center() {
  timeout 20 /usr/bin/python3 - "$1" <<'EOF'
import sys, time
import pyatspi

def find(acc, name):
    try:
        if acc.getRoleName() == "push button" and acc.name == name:
            return acc
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), name)
            if found is not None:
                return found
    except Exception:
        pass
    return None

end = time.time() + 15
while time.time() < end:
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Wrenquill":
            button = find(app, sys.argv[1])
            if button is not None:
                box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.x + box.width // 2, box.y + box.height // 2)
                sys.exit(0)
    time.sleep(0.2)
sys.exit(1)
EOF
}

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
for _ in $(seq 1 50); do [ -s "$page" ] && break; sleep 0.1; done
[ -s "$page" ] || e2e_fail "today's page did not open after the game"

# --- the tool bar button brings the game back --------------------------------------------
read -r x y <<<"$(button_center "Word Game")" || e2e_fail "no Word Game button on the tool bar"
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
sleep 0.3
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
e2e_key alt+f
sleep 0.3
e2e_key x
for _ in $(seq 1 100); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program did not end on File, Exit"
E2E_APP_PID=
echo "word game walk-through passed"
