/*
 * Settles on one data folder, creates it with its parents and turns a failure into an error text.
 * Only an empty request goes through the platform's choices.
 */
#include "app/data_dir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rf::app {

namespace {

std::string PlatformDataDir() {
  if (char* p = SDL_GetPrefPath("", "ragfling")) {
    std::string dir = p;
    // SDL allocated this text, so it is copied first and freed here.
    SDL_free(p);
    return dir;
  }
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/ragfling";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/ragfling";
  return "";
}

}  // namespace

Result<std::string> ResolveDataDir(const std::string& requested) {
  std::string dir = requested.empty() ? PlatformDataDir() : requested;
  if (dir.empty()) return Error{"no data folder: set HOME or pass --data-dir"};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    return Error{"cannot use data folder " + dir + ": " +
                 (ec ? ec.message() : std::string("not a folder"))};
  return dir;
}

}  // namespace rf::app
