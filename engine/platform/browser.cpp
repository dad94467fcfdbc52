#include "engine/platform/browser.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_api.h"
#include "engine/platform/process.h"
#include "engine/render/render_system.h"
#include "engine/sdk/profile.h"

namespace rf {

namespace {

Status CouldNotOpen(const std::string& url, const std::string& why) {
  Debug::LogWarning("Could not open " + url + ": " + why);
  return Error{"could not open " + url + ": " + why};
}

#if defined(__linux__) && !defined(__ANDROID__)
// An executable of that name in a folder of PATH.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}
#endif

}  // namespace

bool platform::HasVisibleWindow() {
  if (!Engine::HasCurrent()) return false;
  auto* render = engine().GetSystem<RenderSystem>();
  if (!render || render->window().headless()) return false;
  SDL_Window* w = render->window().sdlWindow();
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) == 0;
}

Status Application::OpenURL(const std::string& url) {
  sdk::TraceCall("browser", "OpenURL", {{"url", url}});
  if (!platform::HasVisibleWindow()) return {};
  // The desktop's opener would take a leading dash for an option.
  if (url.empty() || url.front() == '-') return CouldNotOpen("'" + url + "'", "not an address");
#if defined(__linux__) && !defined(__ANDROID__)
  // SDL hands the address to xdg-open and reports success even when there is none.
  if (!OnPath("xdg-open"))
    return CouldNotOpen(url, "no xdg-open to open it with (the xdg-utils package)");
#endif
  if (SDL_OpenURL(url.c_str()) != 0) return CouldNotOpen(url, SDL_GetError());
  return {};
}

}  // namespace rf
