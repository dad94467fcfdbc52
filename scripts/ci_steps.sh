# Shared by .ci/run: steps that keep their output in a log and print one line
# each, or the whole log when they fail. Source it; it expects ROOT.

CI_LOG_DIR="${CI_LOG_DIR:-$ROOT/build-logs}"
mkdir -p "$CI_LOG_DIR"
CI_START=$SECONDS

elapsed() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# step NAME COMMAND...: runs COMMAND with its output in $CI_LOG_DIR/NAME.log.
step() {
  local name="$1" log="$CI_LOG_DIR/$1.log" start=$SECONDS status=0
  shift
  printf '  %-28s ' "$name"
  "$@" > "$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "ok ($(elapsed $((SECONDS - start))))"
    return 0
  fi
  echo "FAILED (exit $status, $(elapsed $((SECONDS - start)))); $log:"
  # Passing tests and finished build lines say nothing about the failure.
  grep -Ev '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^\[ *[0-9]+%\] (Building|Linking|Built)' "$log" | sed 's/^/    /'
  exit "$status"
}

# stage TITLE: a heading with the time since CI started.
stage() { echo "== $1 (at $(elapsed $((SECONDS - CI_START))))"; }

# ctest_summary LOG: "N tests" from a ctest log.
ctest_summary() { grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -1; }
