#!/usr/bin/env bash
# Sets Wrenquill up on a Debian 12 machine and runs it, its tests or its benchmarks.
#   scripts/wrenquill.sh run     install what is missing, build, start the program
#   scripts/wrenquill.sh test    install what is missing, build, run every test headless
#   scripts/wrenquill.sh bench   install what is missing, build, run the benchmarks
#   scripts/wrenquill.sh build   install what is missing and build
#   scripts/wrenquill.sh sanitize  every test in an AddressSanitizer + UBSan build (build-asan/)
#   scripts/wrenquill.sh fuzz [S]  every fuzz target for S seconds each (default 600; build-fuzz/)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${WRENQUILL_BUILD_DIR:-$top/build}"
asan_build="${WRENQUILL_ASAN_DIR:-$top/build-asan}"
fuzz_build="${WRENQUILL_FUZZ_DIR:-$top/build-fuzz}"

# Debian packages the build, the program and the tests need.
packages=(
  cmake ninja-build g++ pkg-config libx11-dev libxdamage-dev libxtst-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool xclip x11-utils imagemagick openbox
  at-spi2-core python3-pyatspi python3-gi dbus dbus-x11
  hyperfine ripgrep poppler-utils file dpkg-dev desktop-file-utils
  clang libclang-rt-14-dev util-linux
  libespeak-ng-dev espeak-ng-data libpulse-dev pulseaudio
  libaspell-dev aspell aspell-en scowl hunspell hunspell-en-us libhunspell-dev
  bindfs fuse3
  libzip-dev zip unzip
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

# The sanitizer build: a memory error, a leak or undefined behaviour stops the
# test that hit it.
sanitize_flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

configure_asan() {
  cmake -S "$top" -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS=$sanitize_flags" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    >/dev/null
}

# Runs each fuzz target for $1 seconds from its seed corpus in fuzz/corpus/; what
# a run adds goes to build-fuzz/corpus/, a crash to build-fuzz/artifacts/.
run_fuzzers() {
  local seconds=$1 failed=0
  cmake -S "$top" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DWRENQUILL_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
  cmake --build "$fuzz_build" --target fuzzers
  mkdir -p "$fuzz_build/artifacts"
  for seeds in "$top"/fuzz/corpus/*/; do
    local name
    name=$(basename "$seeds")
    mkdir -p "$fuzz_build/corpus/$name"
    echo "fuzzing $name for ${seconds}s"
    "$fuzz_build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$fuzz_build/artifacts/$name-" \
      "$fuzz_build/corpus/$name" "$seeds" >"$fuzz_build/$name.log" 2>&1 || {
      echo "FUZZ FAILURE in $name, see $fuzz_build/$name.log" >&2
      failed=1
    }
    grep -E '^stat::number_of_executed_units|^Done' "$fuzz_build/$name.log" | tail -n 1
  done
  return $failed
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
    (cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
    # The logic and platform tests again, under AddressSanitizer and UBSan; the
    # build names them (tests/CMakeLists.txt).
    configure_asan
    mapfile -t logic_tests <"$asan_build/sanitized-tests.txt"
    cmake --build "$asan_build" --target "${logic_tests[@]}"
    regex="^($(IFS='|'; echo "${logic_tests[*]}"))([.]|$)"
    (cd "$asan_build" && ctest --output-on-failure -j "$(nproc)" --timeout 900 -R "$regex")
    # A short run of every fuzz target.
    run_fuzzers "${WRENQUILL_FUZZ_SECONDS:-10}"
    ;;
  sanitize)
    install_missing
    configure_asan
    cmake --build "$asan_build"
    cd "$asan_build"
    ctest --output-on-failure -j "$(nproc)" --timeout 900
    ;;
  fuzz)
    install_missing
    run_fuzzers "${2:-600}"
    ;;
  bench)
    install_missing
    configure_and_build
    for b in "$build"/bench/*_bench; do "$b"; done
    bash "$top/bench/screen.sh" "$build"
    bash "$top/bench/find_search.sh" "$build"
    bash "$top/bench/readaloud.sh" "$build"
    bash "$top/bench/backup.sh" "$build"
    "$build/bench/spelling_rank" "$top/bench/spelling/devtable.txt" "$build/app/wrenquill-spell"
    ;;
  build)
    install_missing
    configure_and_build
    ;;
  *)
    echo "usage: $0 run|test|bench|build|sanitize|fuzz [seconds]" >&2
    exit 2
    ;;
esac
