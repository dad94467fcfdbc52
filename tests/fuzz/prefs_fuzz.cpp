// The preference store on an arbitrary prefs.json: a file it cannot read is
// set aside with a warning; a file it reads, it writes back readable, so the
// next launch keeps every value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/prefs.h"
#include "tests/fuzz/fuzz_dir.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::path dir = rf::fuzz::ScratchDir() / "prefs";
  fs::remove_all(dir);
  fs::create_directories(dir);
  rf::fuzz::WriteFile(dir / "prefs.json", data, size);

  bool unreadable = false;
  rf::Preferences prefs;
  prefs.Open(dir.string(), [&](const std::string&) { unreadable = true; });
  if (unreadable) return 0;
  prefs.Flush();
  if (!prefs.lastError().empty()) {
    std::fprintf(stderr, "%s\n", prefs.lastError().c_str());
    std::abort();
  }
  rf::Preferences again;
  std::string warning;
  again.Open(dir.string(), [&](const std::string& m) { warning = m; });
  if (!warning.empty()) {
    std::fprintf(stderr, "a file the store read and wrote back is unreadable: %s\n",
                 warning.c_str());
    std::abort();
  }
  return 0;
}
