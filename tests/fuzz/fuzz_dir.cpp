/*
 * Gives the fuzz targets a scratch folder and a way to put each input into a file, aborting when
 * either fails.
 */
#include "tests/fuzz/fuzz_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace rf::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path BaseDir() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("FUZZ_TMPDIR"); env && *env) return env;
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

struct Scratch {
  fs::path path;
  Scratch() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string.
    std::string pattern = (BaseDir() / "rf_fuzz_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~Scratch() {
    // With an error code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

const fs::path& ScratchDir() {
  static Scratch scratch;
  return scratch.path;
}

void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Flushing brings out write errors here, before the file is used.
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
}

}  // namespace rf::fuzz
