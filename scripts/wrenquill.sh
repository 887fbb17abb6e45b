#!/usr/bin/env bash
# Sets Wrenquill up on a Debian 12 machine and runs it, its tests or its benchmarks.
#   scripts/wrenquill.sh run     install what is missing, build, start the program
#   scripts/wrenquill.sh test    install what is missing, build, run every test headless
#   scripts/wrenquill.sh bench   install what is missing, build, run the benchmarks
#   scripts/wrenquill.sh build   install what is missing and build
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${WRENQUILL_BUILD_DIR:-$top/build}"

# Debian packages the build, the program and the tests need.
packages=(
  cmake ninja-build g++ pkg-config libx11-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool xclip x11-utils imagemagick
  at-spi2-core python3-pyatspi python3-gi dbus dbus-x11
  hyperfine ripgrep poppler-utils file dpkg-dev desktop-file-utils
  clang libclang-rt-14-dev util-linux
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build"
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build
    # Prepares the data folder and its setting, then starts the program.
    "$build/app/wrenquill-prepare"
    exec "$build/app/wrenquill"
    ;;
  test)
    install_missing
    configure_and_build
    cd "$build"
    ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  bench)
    install_missing
    configure_and_build
    for b in "$build"/bench/*_bench; do "$b"; done
    bash "$top/bench/startup.sh" "$build"
    ;;
  build)
    install_missing
    configure_and_build
    ;;
  *)
    echo "usage: $0 run|test|bench|build" >&2
    exit 2
    ;;
esac
