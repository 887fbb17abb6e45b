#!/usr/bin/env bash
# Spelling help as a child meets it: a sentence with two misspellings gets two
# red marks once each word is left, one is corrected from the page's menu and
# the other kept; the page file holds the corrected sentence and the child's
# words file the kept word.
set -uo pipefail
program=$1 prepare=$2 pagecat=$3 spell=$4
export E2E_ARTIFACTS=${5:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_setup
"$prepare" || e2e_fail "preparing the data folder failed"
data="$XDG_DATA_HOME/wrenquill"

# The red marks of the page as the screen shows them: for each run of red
# columns (reddish: far more red than green; a gap of a few columns ends it), its left and right edge and the
# lowest row it reaches, one run a line, in the main window's pixels. Only the
# page is looked at: right of the animated picture, below the tool bar.
marks() {
  local shot="$E2E_HOME/marks.png"
  import -window "$main" "$shot" 2>/dev/null || e2e_fail "no screenshot"
  convert "$shot" -crop +100+80 +repage -fx '(r - g) > 0.2' txt:- 2>/dev/null |
    grep -F '#FFFFFF' | awk -F'[,: ]+' '{ print $1 + 100, $2 + 80 }' | sort -n -k1,1 -k2,2 |
    awk 'NR == 1 || $1 > last + 3 { if (NR > 1) print left, last, low; left = $1; low = 0 }
         { last = $1; if ($2 > low) low = $2 } END { if (NR) print left, last, low }'
}
# Waits up to $2 seconds for $1 runs of marks.
wait_marks() {
  local want=$1 limit=$2 got
  for _ in $(seq 1 $((limit * 5))); do
    got=$(marks | wc -l)
    [ "$got" -eq "$want" ] && return 0
    sleep 0.2
  done
  e2e_fail "$got red marks on the page, not $want"
}
# The program's visible windows; a menu that opens is one more.
windows() { xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | wc -l; }
# Waits up to $2 seconds for more than $1 visible windows: the menu is open.
wait_menu() {
  for _ in $(seq 1 $(($2 * 10))); do
    [ "$(windows)" -gt "$1" ] && return 0
    sleep 0.1
  done
  e2e_fail "no menu opened"
}
shot() { [ -n "$E2E_ARTIFACTS" ] && mkdir -p "$E2E_ARTIFACTS" && import -window root "$E2E_ARTIFACTS/$1.png" 2>/dev/null; }

e2e_start_program "$program"
e2e_create_diary abc pass12 Anna
e2e_pass_word_game
main=$(e2e_main_window 30) || exit 1
e2e_focus "$main"

# The word being typed is not judged: no mark while "wuz" is written.
e2e_type "Anna wuz"
wait_marks 0 2
e2e_type " at skool"
wait_marks 1 10
shot typed-one
# Leaving the word with a full stop marks it too.
e2e_type "."
wait_marks 2 10
shot typed-two

# A right-click on the first mark opens the menu; its first item, the
# spelling offered first, replaces the word.
read -r left right low < <(marks | head -n1)
before=$(windows)
xdotool mousemove --window "$main" $(((left + right) / 2)) $((low - 8)) click 3
wait_menu "$before" 10
shot menu
e2e_key Down Return
wait_marks 1 10

# Shift+F7 opens the menu on the other marked word, and "Keep this word" keeps
# it: the item after the spellings offered (as many as the command-line form
# gives, four at most) and their separator.
offered=$(printf 'skool\n' | "$spell" | awk -F', ' '/^&/ { print NF }')
[ -n "$offered" ] || e2e_fail "wrenquill-spell offers nothing for skool"
[ "$offered" -gt 4 ] && offered=4
e2e_focus "$main"
before=$(windows)
e2e_key shift+F7
wait_menu "$before" 10
for _ in $(seq 0 "$offered"); do e2e_key Down; done
e2e_key Return
wait_marks 0 10
shot corrected

e2e_focus "$main"
e2e_key F2
page="$data/$(date +%m%d%y).abc"
for _ in $(seq 1 50); do [ -s "$page" ] && break; sleep 0.1; done
[ -s "$page" ] || e2e_fail "F2 did not save the page"
[ "$("$pagecat" "$page" pass12)" = "Anna was at skool." ] ||
  e2e_fail "the page on disk is not the corrected sentence: $("$pagecat" "$page" pass12)"
words="$data/.wrenquill-abc.words"
grep -qx $'keep\tskool' "$words" || e2e_fail "the kept word is not in $words"
grep -qx $'fix\twuz\twas' "$words" || e2e_fail "the correction is not in $words"
echo "spelling checks passed"
