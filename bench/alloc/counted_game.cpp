// The game with its main thread's allocations counted: run it headless (with the
// bot, a scenario) and it says how many it made; with RF_ALLOC_TRACE=FILE each
// one's call stack goes to FILE, and bench/alloc/stacks shows the ones that come
// back frame after frame (a count near the number of frames run).
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "app/launch_options.h"
#include "bench/alloc/alloc_count.h"

int main(int argc, char** argv) {
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);  // as the game's own main
  auto parsed = rf::app::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  rf::bench::AllocationScope scope;
  int code = rf::app::RunApp(*parsed.options);
  std::fprintf(stderr, "counted_game: %" PRIu64 " allocations on the main thread\n", scope.Count());
  return code;
}
