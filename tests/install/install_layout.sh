#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that a desktop finds the
# program there: the menu entry, its icon at every size, the commands it runs,
# the libraries they need, and the help pages for parents.
#   install_layout.sh CMAKE BUILD_DIR SOURCE_DIR
set -uo pipefail

cmake=$1 build=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Prints the width and height stored in a PNG's header.
png_size() {
  local sig
  sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$sig" = 89504e470d0a1a0a ] || { echo "not-a-png"; return; }
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  echo "${w}x${h}"
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

share=$prefix/share
entry=$share/applications/wrenquill.desktop
[ -f "$entry" ] || { echo "FAIL: no $entry" >&2; exit 1; }

# Hints count too: two main categories would show the program twice in menus.
report=$(desktop-file-validate "$entry" 2>&1)
status=$?
[ "$status" -eq 0 ] && [ -z "$report" ] || fail "desktop-file-validate: $report"

key() { sed -n "s/^$1=//p" "$entry" | head -n1; }

# The icon the entry names, at every fixed size and as a scalable picture.
icon=$(key Icon)
[ -n "$icon" ] || fail "the entry names no Icon"
case $icon in */*) fail "Icon is a path, not a theme name: $icon" ;; esac
for size in 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no icon $png"
  elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
    fail "$png is $(png_size "$png"), not ${size}x${size}"
  fi
done
svg=$share/icons/hicolor/scalable/apps/$icon.svg
if [ ! -f "$svg" ]; then
  fail "no icon $svg"
elif ! head -c 4096 "$svg" | grep -q '<svg'; then
  fail "$svg is not an SVG picture"
fi

# Every command the entry runs: sh from the system, the rest from the package.
exec_line=$(key Exec)
commands=()
if [[ $exec_line =~ ^sh\ -c\ \"(.*)\"$ ]]; then
  commands+=(sh)
  script=${BASH_REMATCH[1]}
  script=${script//&&/;}
  IFS=';' read -ra parts <<<"$script"
  for part in "${parts[@]}"; do
    read -ra words <<<"$part"
    [ "${words[0]:-}" = exec ] && words=("${words[@]:1}")
    [ -n "${words[0]:-}" ] && commands+=("${words[0]}")
  done
else
  read -ra words <<<"$exec_line"
  commands+=("${words[0]:-}")
fi
[ "${#commands[@]}" -gt 0 ] && [ -n "${commands[0]}" ] || fail "Exec names no command: $exec_line"
runs_program=no
for c in "${commands[@]}"; do
  if [ "$c" = sh ]; then
    command -v sh >/dev/null || fail "no sh on this system"
    continue
  fi
  [ -x "$prefix/bin/$c" ] || fail "Exec runs $c, which is not in $prefix/bin"
  [ "$c" = wrenquill ] && runs_program=yes
done
[ "$runs_program" = yes ] || fail "Exec does not start wrenquill: $exec_line"

# The installed programs find every library they need.
for program in wrenquill wrenquill-prepare wrenquill-spell wrenquill-backup; do
  [ -x "$prefix/bin/$program" ] || { fail "no $prefix/bin/$program"; continue; }
  missing=$(ldd "$prefix/bin/$program" 2>&1 | grep 'not found')
  [ -z "$missing" ] || fail "$program: $missing"
done

# The modules, loaded when first needed, are where the installed programs look
# for them, and find their own libraries: a backup made by the installed
# command line needs the zip module.
modules=$(find "$prefix" -name 'wrenquill-*.so')
[ -n "$modules" ] || fail "no module installed"
for module in $modules; do
  missing=$(ldd "$module" 2>&1 | grep 'not found')
  [ -z "$missing" ] || fail "$(basename "$module"): $missing"
done
if [ -x "$prefix/bin/wrenquill-backup" ]; then
  kept=$work/kept
  mkdir -p "$kept/data"
  printf '[File Locations]\r\nDiaryDirectory=%s/data/\r\n' "$kept" >"$kept/WRENQIL.INI"
  "$prefix/bin/wrenquill-backup" --data "$kept/data/" --settings "$kept/WRENQIL.INI" \
    "$kept/backup.zip" >"$kept/log" 2>&1 || fail "the installed wrenquill-backup failed: $(cat "$kept/log")"
  [ -s "$kept/backup.zip" ] || fail "the installed wrenquill-backup made no archive"
fi

# The help pages, every one the program has, for parents to read in a browser.
help=$share/doc/wrenquill/help
for page in "$source"/resources/help/*.html "$source"/resources/help/help.css; do
  cmp -s "$page" "$help/$(basename "$page")" || fail "help page $(basename "$page") not installed in $help"
done
for doc in copyright README shared-folder.md; do
  [ -s "$share/doc/wrenquill/$doc" ] || fail "no $share/doc/wrenquill/$doc"
done

# The word game's own list, and the first start that puts it into a fresh data
# folder, never over a list already there.
words=$share/wrenquill/WORDS.DAT
cmp -s "$source/resources/words/WORDS.DAT" "$words" || fail "the word list is not installed as $words"
if [ -x "$prefix/bin/wrenquill-prepare" ]; then
  fresh=$work/fresh
  prepare() {
    HOME=$fresh XDG_CONFIG_HOME=$fresh/config XDG_DATA_HOME=$fresh/data \
      "$prefix/bin/wrenquill-prepare" >/dev/null 2>&1
  }
  mkdir -p "$fresh"
  prepare || fail "wrenquill-prepare failed in a fresh home"
  cmp -s "$words" "$fresh/data/wrenquill/WORDS.DAT" ||
    fail "wrenquill-prepare did not put the word list into the data folder"
  printf '[Words]\r\nNumWords=0\r\n' >"$fresh/data/wrenquill/WORDS.DAT"
  prepare || fail "wrenquill-prepare failed on its second start"
  [ "$(cat "$fresh/data/wrenquill/WORDS.DAT")" = "$(printf '[Words]\r\nNumWords=0\r\n')" ] ||
    fail "wrenquill-prepare replaced a word list that was already there"
fi

if [ "$failures" -ne 0 ]; then
  echo "install layout: $failures fault(s)" >&2
  exit 1
fi
echo "install layout: all checks passed"
