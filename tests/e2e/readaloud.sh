#!/usr/bin/env bash
# Reading the page aloud on a real X server. With no sound server the child is
# told so in the status bar and nothing is lit; once a sound server runs (a
# PulseAudio with a silent sound device of its own) the same key reads the page,
# the lit word moves down to the last word, and when the reading is over nothing
# is lit and the page is as it was.
#   readaloud.sh PROGRAM PREPARE [ARTIFACTS]
set -uo pipefail
program=$1 prepare=$2
export E2E_ARTIFACTS=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_session_bus 200 "$@"
e2e_setup
e2e_start_accessibility
command -v pulseaudio >/dev/null || e2e_fail "pulseaudio is not installed"

# The program looks for its sound server here; at first there is none.
export PULSE_SERVER="unix:$E2E_HOME/pulse.sock"
unset PULSE_COOKIE

"$prepare" >/dev/null || e2e_fail "the data folder could not be prepared"
# Slow speech: each word is lit long enough for a screenshot to find it.
mkdir -p "$XDG_CONFIG_HOME/wrenquill"
printf '[abc]\r\nReadAloudSpeed=Slow\r\n' >>"$XDG_CONFIG_HOME/wrenquill/WRENQIL.INI"

e2e_start_program "$program"
e2e_create_diary abc secret Ann
e2e_pass_word_game 30
win=$(e2e_main_window 20)
e2e_focus "$win"
# The last word sits two empty lines below the others.
e2e_type "The cat sat on the mat."
e2e_key Return Return Return
e2e_type "End."
e2e_key ctrl+Home

# The page's place on the screen, and the lit word's place in it: "top height"
# of the yellow the page shows, or nothing when nothing is lit.
read -r px py pw ph < <(e2e_kit box text "Diary page")
[ -n "${ph:-}" ] || e2e_fail "the page is not on the screen"
lit_box() {
  import -window root png:- 2>/dev/null |
    convert - -crop "${pw}x${ph}+${px}+${py}" +repage -fill black +opaque '#FFFF00' \
      -format '%@' info: 2>/dev/null |
    awk -F'[x+]' '$1 > 1 && $2 > 1 { print $4, $2 }'
}

# No sound server: a clear word in the status bar, nothing lit.
e2e_key F6
e2e_kit text-shown "Wrenquill cannot read aloud: no sound device was found." --timeout 10
[ -z "$(lit_box)" ] || e2e_fail "a word is lit though nothing can be heard"

# A sound server with a silent sound device of its own.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  -L "module-null-sink sink_name=silent" \
  -L "module-native-protocol-unix socket=$E2E_HOME/pulse.sock auth-anonymous=1" \
  >"$E2E_HOME/pulseaudio.log" 2>&1 &
pulse_pid=$!
trap 'kill $pulse_pid 2>/dev/null; e2e_cleanup' EXIT
for _ in $(seq 1 100); do
  [ -S "$E2E_HOME/pulse.sock" ] && break
  sleep 0.1
done
[ -S "$E2E_HOME/pulse.sock" ] || e2e_fail "the sound server did not start: $(cat "$E2E_HOME/pulseaudio.log")"

e2e_focus "$win"
e2e_key F6
first= last= ended=
for _ in $(seq 1 300); do
  box=$(lit_box)
  if [ -n "$box" ]; then
    read -r top _ <<<"$box"
    [ -z "$first" ] && first=$top
    last=$top
  elif [ -n "$first" ] && [ "$last" -gt $((first + 40)) ]; then
    ended=1
    break
  fi
  sleep 0.05
done
[ -n "$first" ] || e2e_fail "no word was lit while reading aloud"
[ "$last" -gt $((first + 40)) ] || e2e_fail "the lit word did not reach the last word (first at $first, last at $last)"
[ -n "$ended" ] || e2e_fail "the last word stayed lit after the reading"

# The page is as it was.
e2e_expect_page "$win" 5 "$(printf 'The cat sat on the mat.\n\n\nEnd.')"
echo "PASS: the lit word went from $first to $last pixels down the page"
