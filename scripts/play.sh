#!/usr/bin/env bash
# Builds and plays ragfling: in a window when there is a display, otherwise the
# autoplay bot plays the level cycle headless, a line per level. Extra
# arguments go to ragfling.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"

ensure_packages
configure
build --target ragfling

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/app/ragfling" "$@"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the autoplay bot plays the level cycle."
exec "$BUILD_DIR/app/ragfling" --headless --autoplay --levels 51 "$@"
