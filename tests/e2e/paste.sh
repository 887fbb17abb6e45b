#!/usr/bin/env bash
# Pasting text written elsewhere: characters the diary cannot keep arrive in
# their closest form or not at all, and the page file holds exactly that.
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
e2e_create_diary abc pass12 Anna
e2e_pass_word_game

main=$(e2e_main_window 30) || exit 1
e2e_focus "$main"
e2e_type "From Ola: "
# The clipboard as another program leaves it: UTF-8 with a Polish city, an
# emoji and curly quotes, which Windows-1252 has.
pasted=$'\xc5\x81\xc3\xb3d\xc5\xba \xf0\x9f\x98\x80 \xe2\x80\x9cok\xe2\x80\x9d'
printf '%s' "$pasted" | timeout 30 xclip -quiet -selection clipboard 2>/dev/null &
clip=$!
clipboard_holds() { [ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null)" = "$pasted" ]; }
e2e_until 10 "the clipboard did not take the text" clipboard_holds
e2e_key shift+Insert
# The keys reach the page in order, so F2 saves what the paste left.
e2e_key F2
page="$data/$(date +%m%d%y).abc"
expected=$(printf 'From Ola: L\xf3dz  \x93ok\x94')
page_reads() { [ "$("$pagecat" "$page" pass12)" = "$1" ]; }
e2e_until 10 "the page on disk is not the pasted text in its closest form" page_reads "$expected"
kill "$clip" 2>/dev/null
wait "$clip" 2>/dev/null
e2e_shot pasted
echo "paste checks passed"
