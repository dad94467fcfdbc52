#include <cstdlib>

#include "app/app.h"
#include "app/launch_options.h"

int main(int argc, char** argv) {
  // SDL would turn SIGINT/SIGTERM into quit events that only a window reads, so
  // a headless run would not stop when told to. An environment setting, not a
  // hint: SDL_Quit clears hints. Preference writes are atomic anyway.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
  auto parsed = rf::app::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  return rf::app::RunApp(*parsed.options);
}
