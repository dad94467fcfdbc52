#!/usr/bin/env bash
# Builds ragfling and runs every test. Extra arguments go to ctest.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"

ensure_packages
configure
build
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$JOBS" "$@"
