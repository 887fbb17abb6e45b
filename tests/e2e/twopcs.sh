#!/usr/bin/env bash
# Two PCs over one shared diary folder, on one machine: each "PC" has a home of
# its own, a host name of its own (a UTS namespace) and its own FUSE mount
# (bindfs) of the folder that plays the file server's share, named in its own
# machine-wide wrenquill.conf. The round runs twice: once with locks forwarded
# to the share (as NFS and SMB share them between clients), once with locks
# that stay on each PC (as a "nolock" mount keeps them).
#
# A child made on PC A logs in on PC B; while A has the diary open, B is refused
# with a message naming A; once A has closed it, B opens it and finds A's page.
# Each PC keeps its window placement in its own settings.
#
# Needs root or FUSE (bindfs, /dev/fuse) and unshare; where the machine allows
# neither, the test says so and is skipped (exit 77), never passed.
set -uo pipefail
program=$1 prepare=$2 pagecat=$3
export E2E_ARTIFACTS=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

skip() {
  echo "SKIP: $*"
  exit 77
}

command -v bindfs >/dev/null || skip "bindfs is not installed"
command -v fusermount3 >/dev/null || skip "fusermount3 (fuse3) is not installed"
[ -c /dev/fuse ] || skip "this machine has no /dev/fuse"
unshare --uts true 2>/dev/null || skip "this machine allows no host name of the test's own (unshare --uts)"

e2e_session_bus 400 "$@"
e2e_setup
e2e_start_accessibility

mounts=()
unmount_all() {
  for m in "${mounts[@]}"; do fusermount3 -u "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
  mounts=()
}
trap 'unmount_all; [ -n "${E2E_ARTIFACTS:-}" ] && mkdir -p "$E2E_ARTIFACTS" && cat "$E2E_HOME"/pc?/program.log >"$E2E_ARTIFACTS/programs.log" 2>/dev/null; e2e_cleanup' EXIT

# --- the two PCs ---------------------------------------------------------------
# make_pc NAME FORWARD: the PC's home, its mount of the share and its wrenquill.conf.
make_pc() {
  local pc=$1 forward=$2 root="$E2E_HOME/$1"
  mkdir -p "$root/home" "$root/mnt" "$root/xdg/wrenquill"
  # No attribute or name caching: a PC sees another PC's rename at its next
  # open, as NFS (close-to-open) and SMB (leases) give it.
  local options=(-o attr_timeout=0,entry_timeout=0,negative_timeout=0)
  [ "$forward" = yes ] && options+=(--multithreaded --enable-lock-forwarding)
  bindfs "${options[@]}" "$E2E_HOME/server" "$root/mnt" 2>"$root/bindfs.log" ||
    skip "FUSE cannot mount here: $(head -n1 "$root/bindfs.log")"
  mounts+=("$root/mnt")
  printf '[Shared Folder]\nDiaryDirectory=%s/\nSharedSettings=1\n' "$root/mnt" \
    >"$root/xdg/wrenquill/wrenquill.conf"
}

# on_pc NAME COMMAND...: runs the command as PC NAME would, its host name included.
on_pc() {
  local pc=$1 root="$E2E_HOME/$1"
  shift
  env ${unseen:+-u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY=0} \
    HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share" \
    XDG_CONFIG_DIRS="$root/xdg" unshare --uts sh -c 'hostname "$0" && exec "$@"' "$pc" "$@"
}

# start_on NAME [ACCESSIBLE]: the program on PC NAME; only one PC at a time talks
# to the accessibility bus, so what it shows is that PC's.
start_on() {
  local unseen=yes
  [ "${2:-}" = accessible ] && unseen=
  unseen=$unseen on_pc "$1" "$program" >>"$E2E_HOME/$1/program.log" 2>&1 &
  E2E_APP_PID=$!
}

log_in() {
  e2e_focus "$(e2e_window_of "$1" '^Log In$' 30 || e2e_fail "no log-in on $2")"
  e2e_type "$3"
  e2e_key Tab
  e2e_type "$4"
  e2e_key Return
}

# File, Exit on the main window $1.
exit_program() {
  e2e_focus "$1"
  e2e_menu alt+f x
}

round() {
  local kind=$1 forward=$2
  echo "--- $kind"
  unmount_all
  rm -rf "$E2E_HOME/server" "$E2E_HOME/pca" "$E2E_HOME/pcb"
  mkdir -p "$E2E_HOME/server"
  make_pc pca "$forward"
  make_pc pcb "$forward"
  on_pc pca "$prepare" || e2e_fail "$kind: preparing on PC A failed"
  [ -s "$E2E_HOME/server/WORDS.DAT" ] || e2e_fail "$kind: the word list did not reach the shared folder"

  # PC A: a new child, a page written and saved.
  start_on pca
  local a=$E2E_APP_PID
  e2e_create_diary ann pass12 Anna
  e2e_pass_word_game
  local main_a
  main_a=$(e2e_window_of "$a" '^Wrenquill' 30) || e2e_fail "$kind: no main window on PC A"
  e2e_focus "$main_a"
  e2e_type "Written on PC A."
  e2e_key F2
  local page
  page="$E2E_HOME/server/$(date +%m%d%y).ann"
  e2e_until 5 "$kind: PC A's save did not reach the share" e2e_nonempty "$page"
  grep -q '^\[ann\]' "$E2E_HOME/server/WRENQIL.INI" ||
    e2e_fail "$kind: the new child is not in the shared settings"
  [ -e "$E2E_HOME/server/.wrenquill-ann.here" ] || e2e_fail "$kind: PC A left no presence"

  # PC B, the same child, while A has the diary: refused, naming PC A.
  start_on pcb accessible
  local b=$E2E_APP_PID
  log_in "$b" "PC B" ann pass12
  local refusal tree
  refusal=$(e2e_window_of "$b" '^Wrenquill$' 15) || e2e_fail "$kind: PC B's log-in was not refused"
  # The message may reach the accessibility bus a moment after its window shows.
  e2e_kit_try text-shown "The diary for the ID ann is open on the computer pca" --timeout 10
  tree=$(e2e_kit tree)
  [ -n "$E2E_ARTIFACTS" ] && mkdir -p "$E2E_ARTIFACTS" && printf '%s\n' "$tree" >"$E2E_ARTIFACTS/refusal-$kind.txt"
  grep -q "The diary for the ID ann is open on the computer pca" <<<"$tree" ||
    e2e_fail "$kind: PC B's refusal does not name PC A"
  e2e_focus "$refusal"
  e2e_key Return
  e2e_focus "$(e2e_window_of "$b" '^Log In$' 5 || e2e_fail "$kind: the log-in closed after the refusal")"
  e2e_key Escape
  e2e_wait_exit "$b" 5 "$kind: PC B did not end on Cancel"

  # A closes the diary; now B opens it and finds A's page.
  exit_program "$main_a"
  e2e_wait_exit "$a" 10 "$kind: PC A did not end"
  [ -e "$E2E_HOME/server/.wrenquill-ann.here" ] && e2e_fail "$kind: PC A's presence outlived it"
  start_on pcb
  b=$E2E_APP_PID
  log_in "$b" "PC B" ann pass12
  e2e_pass_word_game
  local main_b text
  main_b=$(e2e_window_of "$b" '^Wrenquill' 30) || e2e_fail "$kind: no main window on PC B"
  text=$(e2e_page_text "$main_b")
  [ "$text" = "Written on PC A." ] || e2e_fail "$kind: PC B shows \"$text\", not PC A's page"
  [ "$(cut -d= -f2 <"$E2E_HOME/server/.wrenquill-ann.here" | sed -n 2p | tr -d '\r')" = pcb ] ||
    e2e_fail "$kind: the presence does not name PC B"
  exit_program "$main_b"
  e2e_wait_exit "$b" 10 "$kind: PC B did not end"

  # The placement stays on each PC; the shared settings hold none.
  for pc in pca pcb; do
    grep -q '^WindowPosX=' "$E2E_HOME/$pc/home/.config/wrenquill/WRENQIL.INI" ||
      e2e_fail "$kind: $pc keeps no window placement of its own"
  done
  grep -q 'WindowPosX' "$E2E_HOME/server/WRENQIL.INI" &&
    e2e_fail "$kind: a PC's window placement went into the shared settings"
  "$pagecat" "$page" pass12 >/dev/null || e2e_fail "$kind: the page on the share cannot be read"
}

round "locks shared between PCs" yes
round "locks kept on each PC" no
echo "PASS"
