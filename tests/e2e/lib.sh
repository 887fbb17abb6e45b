# Shared steps of the end-to-end tests: a private X server, a private home, the
# program started and driven with real keys, what the screen reader is told read
# through kit.py, and bounded waits for windows, files and texts. Every wait is a
# condition that ends by itself; a failure leaves a screenshot.

E2E_KIT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ] && [ -n "${E2E_ARTIFACTS:-}" ]; then
    mkdir -p "$E2E_ARTIFACTS"
    import -window root "$E2E_ARTIFACTS/failure.png" 2>/dev/null || true
    echo "screenshot: $E2E_ARTIFACTS/failure.png" >&2
  fi
  # Called inside $(...), exit would end only that subshell: end the test itself.
  [ "$BASHPID" != "$$" ] && kill -TERM $$
  exit 1
}

# Starts Xvfb on a free display and points DISPLAY at it.
e2e_start_x() {
  local displayfile="$E2E_HOME/display"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$displayfile" >"$E2E_HOME/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
  done
  [ -s "$displayfile" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$displayfile")"
}

e2e_setup() {
  E2E_HOME=$(mktemp -d)
  export HOME="$E2E_HOME/home"
  export XDG_CONFIG_HOME="$HOME/.config"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_RUNTIME_DIR="$E2E_HOME/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  trap e2e_cleanup EXIT
  e2e_start_x
}

e2e_cleanup() {
  [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null
  [ -n "${E2E_BUS_PID:-}" ] && kill "$E2E_BUS_PID" 2>/dev/null
  [ -n "${E2E_WM_PID:-}" ] && kill "$E2E_WM_PID" 2>/dev/null
  [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$E2E_HOME"
}

# Runs the calling test again inside a private session bus, at most $1 seconds;
# the rest are the test's own arguments. Returns when already inside one.
e2e_session_bus() {
  local limit=$1
  shift
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${E2E_IN_SESSION:-}" ]; then
    export E2E_IN_SESSION=1
    exec timeout "$limit" dbus-run-session -- bash "$0" "$@"
  fi
}

# Starts the accessibility bus, so the program tells a screen reader (and the
# test) what it shows. After e2e_setup; the bus ends with the test.
e2e_start_accessibility() {
  export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  E2E_BUS_PID=$!
}

# Starts the program given as $1, its output kept in the test's folder; the rest
# go before it (a command that starts it under a limit, say).
e2e_start_program() {
  local program=$1
  shift
  "$@" "$program" >"$E2E_HOME/program.log" 2>&1 &
  E2E_APP_PID=$!
}

# Runs the rest every tenth of a second until it succeeds, for up to $1 seconds;
# then the test fails, telling $2.
e2e_until() {
  local limit=$1 why=$2
  shift 2
  for _ in $(seq 1 $((limit * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  "$@" >/dev/null 2>&1 || e2e_fail "$why (waited ${limit}s)"
}

# True while process $1 runs.
e2e_running() { kill -0 "$1" 2>/dev/null; }
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to $2 seconds for the program to end; $3 tells what failed.
e2e_wait_exit() {
  e2e_until "$2" "$3" e2e_ended "$1"
  [ "$1" = "${E2E_APP_PID:-}" ] && E2E_APP_PID=
  return 0
}

# True when file $1 exists and is not empty.
e2e_nonempty() { [ -s "$1" ]; }

# True while a window of the program (of any copy) is a menu or a list popped
# up: shown, and placed by the program itself rather than by a window manager.
e2e_popup_shown() {
  local w
  for w in $(xdotool search --onlyvisible --class '^wrenquill$' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}

# Presses key $1 that opens a menu or a list, waits for it to show, then sends
# the rest of the keys to it.
e2e_menu() {
  e2e_key "$1"
  e2e_until 5 "$1 opened no menu or list" e2e_popup_shown
  shift
  [ $# -gt 0 ] && e2e_key "$@"
  return 0
}

# What the desktop's accessibility interface says (see kit.py); fails the test
# when kit.py does.
e2e_kit() {
  timeout 60 /usr/bin/python3 "$E2E_KIT_DIR/kit.py" "$@" || e2e_fail "kit.py $*"
}
# The same as a condition to wait for: only its status tells.
e2e_kit_try() { timeout 60 /usr/bin/python3 "$E2E_KIT_DIR/kit.py" "$@" 2>/dev/null; }

# A picture of the screen for the test's artifacts, named $1.
e2e_shot() {
  [ -n "${E2E_ARTIFACTS:-}" ] || return 0
  mkdir -p "$E2E_ARTIFACTS"
  import -window root "$E2E_ARTIFACTS/$1.png" 2>/dev/null || true
}

# From the log-in window, a new child's diary: ID $1 and password $2, Yes to
# creating it, the name $3, and the reminder of ID and password closed.
e2e_create_diary() {
  e2e_focus "$(e2e_wait_window '^Log In$' 30)"
  e2e_type "$1"
  e2e_key Tab
  e2e_type "$2"
  e2e_key Return
  e2e_focus "$(e2e_wait_window '^Wrenquill$' 15)"        # "Unknown ID. Create a new diary?"
  e2e_key Return
  e2e_focus "$(e2e_wait_window '^Enter Your Name$' 15)"
  e2e_type "$3"
  e2e_key Return
  e2e_focus "$(e2e_wait_window '^Wrenquill$' 15)"        # the reminder of ID and password
  e2e_key Return
}

# Prints the id of a visible window whose title matches, waiting up to $2 seconds.
# A search is asked again until the limit: one that meets a window going away
# as it looks fails at once, and says nothing of the window looked for.
e2e_wait_window() {
  local title=$1 limit=${2:-20} id
  for _ in $(seq 1 $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | tail -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  e2e_fail "no window \"$title\" within ${limit}s"
}

# Waits up to $2 seconds for window $1 to be gone from the screen; $3 tells
# what failed.
e2e_wait_closed() { e2e_until "$2" "$3" e2e_not_shown "$1"; }
e2e_not_shown() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# True once no visible window's title matches $1, waiting up to $2 seconds.
e2e_wait_gone() {
  local title=$1 limit=${2:-5}
  for _ in $(seq 1 $((limit * 10))); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# A visible window of process $1 titled like $2, waiting up to $3 seconds; for
# tests that run more than one copy of the program.
e2e_window_of() {
  local pid=$1 title=$2 limit=${3:-15} id
  for _ in $(seq 1 $((limit * 10))); do
    id=$(xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | tail -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Like e2e_wait_window, for a window other than $3 (a question titled like the
# main window, say).
e2e_wait_other_window() {
  local title=$1 limit=${2:-20} other=$3
  for _ in $(seq 1 $((limit * 10))); do
    for id in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
      if [ "$id" != "$other" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  e2e_fail "no other window \"$title\" within ${limit}s"
}

# Focuses a window and sends it keys.
e2e_focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  e2e_until 5 "window $1 did not take the keyboard" e2e_has_focus "$1"
}
e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
e2e_type() { xdotool type --delay 30 -- "$1"; }
e2e_key() { xdotool key --delay 80 "$@"; }

# The main window: the one titled like the program that is not a small message box.
e2e_main_window() {
  local limit=${1:-20}
  for _ in $(seq 1 $((limit * 10))); do
    for id in $(xdotool search --onlyvisible --name '^Wrenquill' 2>/dev/null); do
      local w
      w=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {split($2, a, "x"); print a[1]}')
      if [ -n "$w" ] && [ "$w" -ge 600 ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  e2e_fail "the main window did not appear within ${limit}s"
}

# The text of the page on screen, read through the clipboard as a person would
# copy it. The clipboard first holds a mark, so the copy is known to have landed
# once the mark is gone (an empty page copies nothing and leaves it: empty text).
e2e_page_text() {
  local win=$1 mark="(e2e: nothing copied yet)"
  printf '%s' "$mark" | timeout 5 xclip -selection clipboard -i
  e2e_focus "$win"
  e2e_key ctrl+a ctrl+Insert
  for _ in $(seq 1 30); do
    [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" != "$mark" ] && break
    sleep 0.1
  done
  local text
  text=$(timeout 5 xclip -selection clipboard -o 2>/dev/null)
  [ "$text" = "$mark" ] || printf '%s' "$text"
}

# Waits up to $2 seconds for the page in window $1 to read $3 exactly.
e2e_expect_page() {
  local win=$1 limit=$2 want=$3 got=
  for _ in $(seq 1 $((limit * 4))); do
    got=$(e2e_page_text "$win")
    [ "$got" = "$want" ] && return 0
    sleep 0.25
  done
  e2e_fail "the page shows \"$got\", not \"$want\""
}

# The word game greets the child after every log-in; this waits for it (up to
# $1 seconds) and closes it with Enter, which is Quit, so a test goes on to
# today's page.
e2e_pass_word_game() {
  local limit=${1:-30} game
  game=$(e2e_wait_window '^Wrenquill - Word Game$' "$limit")
  e2e_focus "$game"
  e2e_key Return
  e2e_wait_gone '^Wrenquill - Word Game$' 10 || e2e_fail "the word game did not close on Enter"
}

# Starts a window manager that puts a frame around every window (openbox), so a
# test sees the program as a desktop shows it. After e2e_setup; ends with the test.
e2e_start_window_manager() {
  openbox --sm-disable >"$E2E_HOME/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  e2e_fail "the window manager did not start"
}
