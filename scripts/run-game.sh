#!/usr/bin/env bash
# Plays the game in a window when a display is present, or as asked when the arguments ask for a
# headless run (or the help); otherwise says how to play headless.
set -euo pipefail
farm="$1"; shift
for arg in "$@"; do
  case "$arg" in
    --headless|--help|-h) exec "$farm" "$@" ;;
  esac
done
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$farm" "$@"
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cat <<MSG
No display here, so no window can open. To play headless, with a script and screenshots:

  $farm --headless --sim-clock --frames 600
  $farm --headless --sim-clock --script '$root/tests/play/scripts/shop_crop_road.json' \\
      --out out/ --data-dir out/data

The second plays the road of one crop through the game's own interface (the shop opened, a
bed bought, dragged and confirmed, wheat bought and dropped on it, pressed for its ring, and
held for a second when ripe to harvest it); its screenshots and state dumps are written to
out/, and its save to out/data. From make: make run ARGS="--headless --sim-clock --frames 600".
See the README's "Playing" and "Content and scripted runs" sections; $farm --help lists the
options. Under Xvfb a real window opens:

  xvfb-run -a -s '-screen 0 1280x720x24' $farm
MSG
