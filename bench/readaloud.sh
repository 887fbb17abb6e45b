#!/usr/bin/env bash
# Reading aloud from the key to the first sound handed to the sound server, with
# a private PulseAudio whose only sound device is silent.
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
tmp=$(mktemp -d)
trap 'kill $pulse 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME="$tmp" XDG_RUNTIME_DIR="$tmp" PULSE_SERVER="unix:$tmp/pulse.sock"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  -L "module-null-sink sink_name=silent" \
  -L "module-native-protocol-unix socket=$tmp/pulse.sock auth-anonymous=1" \
  >"$tmp/pulseaudio.log" 2>&1 &
pulse=$!
for _ in $(seq 1 100); do [ -S "$tmp/pulse.sock" ] && break; sleep 0.1; done
[ -S "$tmp/pulse.sock" ] || { cat "$tmp/pulseaudio.log" >&2; exit 1; }
"$build/bench/readaloud_latency"
