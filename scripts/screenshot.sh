#!/bin/sh
# Takes the README's screenshot: the window in its resting state, as a new user first sees it.
# Usage: scripts/screenshot.sh [program] [output.png]
set -eu
program=${1:-build/kordevan}
output=${2:-docs/screenshot.png}
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  "$1" & pid=$!
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 0.5
  import -silent -window "$window" "$2"
  kill "$pid"
' screenshot "$program" "$output"
