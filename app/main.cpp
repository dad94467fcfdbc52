#include "app/app.h"
#include "app/launch_options.h"

int main(int argc, char** argv) {
  auto parsed = rf::app::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  return rf::app::RunApp(*parsed.options);
}
