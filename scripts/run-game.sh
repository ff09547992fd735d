#!/usr/bin/env bash
# Plays the game in a window when a display is present; otherwise says how to play headless.
set -euo pipefail
farm="$1"; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$farm" "$@"
fi
cat <<MSG
No display here, so no window can open. To play headless, with a script and screenshots:

  $farm --headless --sim-clock --frames 600 --out out/
  $farm --headless --sim-clock --script tests/play/scripts/first_crop.json --out out/

Screenshots and state dumps are written to out/. Under Xvfb a real window opens:

  xvfb-run -s '-screen 0 1280x720x24' $farm
MSG
