#include "engine/platform/browser.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_api.h"
#include "engine/platform/process.h"
#include "engine/render/render_system.h"

namespace rf {

bool platform::HasVisibleWindow() {
  if (!Engine::HasCurrent()) return false;
  auto* render = engine().GetSystem<RenderSystem>();
  if (!render || render->window().headless()) return false;
  SDL_Window* w = render->window().sdlWindow();
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) == 0;
}

Status Application::OpenURL(const std::string& url) {
  engine().TraceEvent("platform", {{"call", "OpenURL"}, {"url", url}});
  if (!platform::HasVisibleWindow()) return {};
  // xdg-open would take a leading dash for an option.
  if (url.empty() || url.front() == '-') {
    Debug::LogWarning("OpenURL: not an address: '" + url + "'");
    return Error{"not an address: '" + url + "'"};
  }
  Status s = platform::SpawnDetached("xdg-open", {url});
  if (!s) Debug::LogWarning("OpenURL " + url + ": " + s.error());
  return s;
}

}  // namespace rf
