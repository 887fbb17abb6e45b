#!/usr/bin/env bash
# Nothing lost, on the real program: a save past the file size limit says it
# failed and keeps the text on screen (the program lives on, and saves once the
# limit is lifted), and a second copy logged in as the same child is refused
# while the first one runs, without touching anything. Started without a desktop
# it says so in one line; what it creates is closed to other accounts. Writing
# not saved when the program is killed is offered again at the next log-in.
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

# The permission bits of each path given, "path mode" a line.
modes() { stat -c '%n %a' "$@"; }
# Fails unless every path given has the mode $1.
expect_mode() {
  local want=$1 path
  shift
  for path in "$@"; do
    [ "$(stat -c %a "$path" 2>/dev/null)" = "$want" ] ||
      e2e_fail "$path is $(stat -c %a "$path" 2>/dev/null), not $want"
  done
}

# --- no desktop: one clear line, status 1 ---------------------------------------
nodesk=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" 2>&1)
status=$?
[ "$status" -eq 1 ] || e2e_fail "without a desktop the program ended with $status, not 1"
[ "$nodesk" = "Wrenquill needs a graphical desktop" ] ||
  e2e_fail "without a desktop the program said: $nodesk"

# --- a copy whose files may not grow past 8 KB creates a diary -------------------
e2e_start_program "$program" prlimit --fsize=8192:unlimited
first=$E2E_APP_PID
e2e_create_diary ab1 pass12 Anna
# The password and the page are in its memory: the program leaves no core dump.
grep -Eq '^Max core file size +0 +0 ' "/proc/$first/limits" ||
  e2e_fail "core dumps are on: $(grep 'core file' "/proc/$first/limits")"
e2e_pass_word_game

# --- a page larger than the limit: the save fails, nothing is lost -----------------
main=$(e2e_main_window 30) || exit 1
text=$(for i in $(seq 1 400); do printf 'Line %03d of a long page that will not fit.\n' "$i"; done)
printf '%s' "$text" | xclip -selection clipboard -i
clipboard_holds() { [ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null)" = "$text" ]; }
e2e_until 10 "the clipboard did not take the long text" clipboard_holds
e2e_focus "$main"
e2e_key shift+Insert
e2e_type " The end."
e2e_key F2
failure=$(e2e_wait_other_window '^Wrenquill$' 15 "$main") || exit 1 # "Can not save: ..."
kill -0 "$first" 2>/dev/null || e2e_fail "the program died on the save past the limit"
e2e_focus "$failure"
e2e_key Return
stamp=$(date +%m%d%y)
page="$data/$stamp.ab1"
[ -e "$page" ] && e2e_fail "a page was written past the limit"
on_screen=$(e2e_page_text "$main")
case "$on_screen" in
*"Line 400 of a long page that will not fit. The end.") ;;
*) e2e_fail "the text on screen was not kept after the failed save" ;;
esac

# Once the limit is lifted, the same text saves whole, with no temporary left.
prlimit --pid "$first" --fsize=unlimited:unlimited || e2e_fail "could not lift the limit"
e2e_focus "$main"
e2e_key End F2
e2e_until 5 "the save after lifting the limit wrote nothing" e2e_nonempty "$page"
saved=$("$pagecat" "$page" pass12 | tr -d '\r')
[ "$saved" = "$on_screen" ] || e2e_fail "the saved page differs from the text on screen"
leftovers=$(find "$data" -name '.~*.wrenquill.tmp' | wc -l)
[ "$leftovers" -eq 0 ] || e2e_fail "temporaries were left in the data folder"

# Whatever the umask, folders made for the diary are the child's alone, and so is
# every file in them.
umask
modes "$data" "$(dirname "$ini")" "$ini" "$ini.lock" "$page" "$data/.wrenquill-ab1.lock"
expect_mode 700 "$data" "$(dirname "$ini")"
expect_mode 600 "$ini" "$ini.lock" "$page" "$data/.wrenquill-ab1.lock"

# --- a second copy, the same child: refused while the first runs ------------------
settings_before=$(md5sum <"$ini")
page_before=$(md5sum <"$page")
"$program" >"$E2E_HOME/second.log" 2>&1 &
second=$!
login2=$(e2e_window_of "$second" '^Log In$' 30) || e2e_fail "the second copy showed no log-in"
e2e_focus "$login2"
e2e_type "ab1"
e2e_key Tab
e2e_type "pass12"
e2e_key Return
refusal=$(e2e_window_of "$second" '^Wrenquill$' 15) || e2e_fail "the second log-in was not refused"
e2e_focus "$refusal"
e2e_key Return
e2e_window_of "$second" '^Log In$' 5 >/dev/null || e2e_fail "the log-in closed after the refusal"
# The second copy goes away by Cancel, as a child would after reading the message.
e2e_focus "$(e2e_window_of "$second" '^Log In$' 5)"
e2e_key Escape
e2e_wait_exit "$second" 5 "the second copy did not end on Cancel"
kill -0 "$first" 2>/dev/null || e2e_fail "the first copy ended"
[ "$(md5sum <"$ini")" = "$settings_before" ] || e2e_fail "the refused copy changed the settings"
[ "$(md5sum <"$page")" = "$page_before" ] || e2e_fail "the refused copy changed the page"

# --- writing not yet saved survives a kill: offered at the next log-in -----------
recovery="$data/.wrenquill-ab1.recovery"
e2e_focus "$main"
e2e_key ctrl+End
e2e_type " Written after the save."
e2e_until 15 "no recovery copy was kept of the unsaved writing" e2e_nonempty "$recovery"
expect_mode 600 "$recovery"
grep -q 'Written after' "$recovery" && e2e_fail "the recovery copy is not scrambled"
kill -KILL "$first"
wait "$first" 2>/dev/null
# What a save killed half way would have left: gone once the child has logged in.
leftover="$data/.~010101.ab1.wrenquill.tmp"
printf 'half a page' >"$leftover"
printf 'half the settings' >"$(dirname "$ini")/.~WRENQIL.INI.wrenquill.tmp"
cp "$ini" "$ini.backup"
e2e_start_program "$program"
third=$E2E_APP_PID
e2e_focus "$(e2e_window_of "$third" '^Log In$' 30 || e2e_fail "no log-in after the kill")"
e2e_type "ab1"
e2e_key Tab
e2e_type "pass12"
e2e_key Return
e2e_pass_word_game
offer=$(e2e_window_of "$third" '^Wrenquill$' 15) || e2e_fail "the unsaved writing was not offered"
e2e_focus "$offer"
e2e_key Return # Restore
main=$(e2e_main_window 30) || exit 1
[ -e "$leftover" ] && e2e_fail "the leftover of a killed save stayed in the data folder"
[ -e "$(dirname "$ini")/.~WRENQIL.INI.wrenquill.tmp" ] &&
  e2e_fail "the leftover of a killed save stayed beside the settings"
[ -s "$ini.backup" ] || e2e_fail "a copy of the settings made by hand was removed"
restored=$(e2e_page_text "$main")
[ "$restored" = "$on_screen Written after the save." ] ||
  e2e_fail "the restored page is not the writing of before the kill: $restored"
[ "$(md5sum <"$page")" = "$page_before" ] || e2e_fail "the recovery copy replaced the page by itself"
e2e_focus "$main"
e2e_key ctrl+End F2
gone() { [ ! -e "$1" ]; }
e2e_until 5 "the recovery copy stayed after the save" gone "$recovery"
saved=$("$pagecat" "$page" pass12 | tr -d '\r')
[ "$saved" = "$restored" ] || e2e_fail "the saved page differs from the restored text"
echo "PASS"
