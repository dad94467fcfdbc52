#!/usr/bin/env bash
# Redraws the pictures of the docs with the software renderer, off-screen:
# docs/images/play.png (the README's) and one per hazard family's sandbox,
# listed in docs/sandboxes.md (rewritten here, so a new sandbox shows up).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/, built first)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="$ROOT/docs/images"
cmake --build "$BUILD" --target ragfling > /dev/null
mkdir -p "$OUT"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

shot() {  # shot SCENE FRAMES FILE
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
    "$BUILD/app/ragfling" --level "$1" --frames "$2" --screenshot "$3" \
    --data-dir "$DATA/$1" --window 1280x720
  echo "wrote ${3#"$ROOT"/}"
}

shot level004 150 "$OUT/play.png"

INDEX="$ROOT/docs/sandboxes.md"
{
  echo "# Sandboxes"
  echo
  echo "Each hazard family's pieces side by side, with a ragdoll to throw at them:"
  echo "\`build/app/ragfling --level sandbox_NAME\`. The pictures are redrawn by"
  echo "\`scripts/screenshots.sh\` (software renderer, off-screen), which also writes this page."
} > "$INDEX"
for scene in "$ROOT"/content/scenes/sandbox_*.json; do
  [ -e "$scene" ] || continue
  name="$(basename "$scene" .json)"
  shot "$name" 90 "$OUT/$name.png"
  printf '\n## %s\n\n`--level %s`\n\n![%s](images/%s.png)\n' \
    "${name#sandbox_}" "$name" "$name" "$name" >> "$INDEX"
done
echo "wrote ${INDEX#"$ROOT"/}"
