#!/usr/bin/env bash
# Runs the libFuzzer targets of a -DRF_FUZZ=ON build side by side, each for
# SECONDS, from seed corpora made of content/, tests/scenarios and
# tests/fuzz/seeds. What a run adds to a corpus stays in BUILD_DIR/fuzz/ for
# the next run. A line per target; a crash prints its report and its input,
# and the script fails.
#   scripts/fuzz.sh BUILD_DIR [SECONDS] [TARGET...]   (default: 60 s, every target)
# Extra libFuzzer flags go in RF_FUZZ_FLAGS (for example "-fork=4").
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS] [TARGET...]}" && pwd)"
SECONDS_EACH="${2:-60}"
shift $(($# < 2 ? $# : 2))
TARGETS=("$@")
[ "${#TARGETS[@]}" -gt 0 ] || TARGETS=(json_doc_fuzz prefs_fuzz scenario_fuzz scene_fuzz)
WORK="$BUILD_DIR/fuzz"

# Seeds: every content file for the JSON reader; scenes, and a scene per
# prefab, for the scene target; the scenario files; a few preference files.
seed_files() {
  case "$1" in
    json_doc_fuzz) find "$ROOT/content" "$ROOT/tests/scenarios" -name '*.json' ;;
    scene_fuzz) find "$ROOT/content/scenes" "$ROOT/tests/scenarios" -path '*/scenes/*.json' ! -name build.json ;;
    scenario_fuzz) find "$ROOT/tests/scenarios" -name '*.json' ! -path '*/content/*' ;;
    prefs_fuzz) find "$ROOT/tests/fuzz/seeds/prefs" -name '*.json' ;;
  esac
}

make_seeds() {
  local target="$1" seeds="$WORK/$1/seeds" f
  rm -rf "$seeds"
  mkdir -p "$seeds"
  while read -r f; do
    cp "$f" "$seeds/$(echo "${f#"$ROOT"/}" | tr / _)"
  done < <(seed_files "$target")
  if [ "$target" = scene_fuzz ]; then
    for f in "$ROOT"/content/prefabs/*.json; do
      f="$(basename "$f" .json)"
      printf '{"objects": [{"prefab": "%s"}]}\n' "$f" > "$seeds/prefab_$f.json"
    done
  fi
}

# The fixed tokens, and every key and component type the content uses, so that
# mutations build objects the registry knows.
make_dict() {
  local dict="$WORK/json.dict"
  mkdir -p "$WORK"
  cp "$ROOT/tests/fuzz/json.dict" "$dict"
  {
    grep -rhoE '"type": *"[^"]*"' "$ROOT/content/scenes" "$ROOT/content/prefabs" | sed -E 's/.*: *//'
    grep -rhoE '"[A-Za-z_][A-Za-z0-9_ ]*":' "$ROOT/content/scenes" "$ROOT/content/prefabs" | sed 's/:$//'
  } | sort -u | sed 's/"/\\"/g; s/.*/"&"/' >> "$dict"
}

run_target() {
  local target="$1" dir="$WORK/$1"
  mkdir -p "$dir/corpus" "$dir/crashes"
  make_seeds "$target"
  # Engine logs go to stderr; -close_fd_mask keeps them out of the log, not the reports.
  # shellcheck disable=SC2086
  "$BUILD_DIR/tests/fuzz/$target" "$dir/corpus" "$dir/seeds" \
    -dict="$WORK/json.dict" -max_total_time="$SECONDS_EACH" -close_fd_mask=3 \
    -artifact_prefix="$dir/crashes/" -print_final_stats=1 ${RF_FUZZ_FLAGS:-} \
    > "$dir/log" 2>&1
}

report() {
  local target="$1" status="$2" dir="$WORK/$1" runs
  # The final stats, or in fork mode the last status line.
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' | tail -1)"
  [ -n "$runs" ] || runs="$(grep -Eo '^#[0-9]+' "$dir/log" | tail -1 | tr -d '#')"
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} inputs in ${SECONDS_EACH} s, no fault ($(find "$dir/corpus" -type f | wc -l) in its corpus)"
    return 0
  fi
  echo "$target: FAILED (exit $status); its log, $dir/log, ends:"
  tail -n 60 "$dir/log" | sed 's/^/  /'
  local crash
  for crash in "$dir"/crashes/*; do
    [ -e "$crash" ] || continue
    echo "  input: $crash ($(stat -c %s "$crash") bytes); replay: $BUILD_DIR/tests/fuzz/$target $crash"
  done
  return 1
}

for target in "${TARGETS[@]}"; do
  [ -x "$BUILD_DIR/tests/fuzz/$target" ] || { echo "no fuzz target $BUILD_DIR/tests/fuzz/$target" >&2; exit 2; }
done
make_dict
echo "Fuzzing ${TARGETS[*]}: ${SECONDS_EACH} s each, side by side"
declare -A pids
for target in "${TARGETS[@]}"; do
  run_target "$target" &
  pids[$target]=$!
done
failed=0
for target in "${TARGETS[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  report "$target" "$status" || failed=1
done
exit "$failed"
