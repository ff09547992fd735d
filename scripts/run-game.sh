#!/usr/bin/env bash
# Plays the game in a window when a display is present; otherwise says how to play headless.
set -euo pipefail
farm="$1"; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$farm" "$@"
fi
cat <<MSG
No display here, so no window can open. To play headless, with a script and screenshots:

  $farm --headless --sim-clock --frames 600
  $farm --headless --sim-clock --script play.json --out out/

A script's screenshots and state dumps are written to out/ (see the README's "Playing"
section for the steps; $farm --help lists the options). Under Xvfb a real window opens:

  xvfb-run -s '-screen 0 1280x720x24' $farm
MSG
