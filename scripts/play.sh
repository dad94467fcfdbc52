#!/usr/bin/env bash
# Builds and plays ragfling: in a window when there is a display, otherwise a
# headless run that prints its progress. Extra arguments go to ragfling.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"

ensure_packages
configure
build --target ragfling

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/app/ragfling" "$@"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): playing headless for 30 game seconds."
exec "$BUILD_DIR/app/ragfling" --headless --seconds 30 --progress "$@"
