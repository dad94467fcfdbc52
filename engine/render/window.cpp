/*
 * Opens an SDL window with an OpenGL 3.3 core context, reads its pixels back and paces frames.
 * OpenWindow fills a Window step by step, and sdl_ steers the rest: while it is null, sizes come
 * from the headless fields and Present does nothing. Once the SDL window exists, a failing step
 * can just return, as the destructor undoes what was set up. The GL calls act on the current
 * context, which OpenWindow leaves set to the new window's.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rf {

namespace {
// A variable set to the empty string counts as unset.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Only the drivers the environment names: when none of them answers, SDL would
// fall through to its off-screen driver and run on with no window at all.
void PickVideoDrivers() {
  if (EnvSet("SDL_VIDEODRIVER")) return;  // asked for by name
  std::string drivers;
  if (EnvSet("DISPLAY")) drivers = "x11";
  // With both displays named the list is "x11,wayland", and SDL tries them in that order.
  if (EnvSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The variables that chose where the window goes, as "DISPLAY=:0".
std::string DisplayNames() {
  std::string names;
  for (const char* var : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!EnvSet(var)) continue;
    names += (names.empty() ? "" : ", ") + std::string(var) + "=" + std::getenv(var);
    if (names.starts_with("SDL_VIDEODRIVER")) break;  // the driver asked for is what failed
  }
  return names;
}
}  // namespace

// Of the SDL_VIDEODRIVER values only offscreen is enough by itself; x11 with neither display
// variable set still gives false.
bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "offscreen") == 0) return true;
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

std::string NoDisplayMessage() {
  return "no display found (DISPLAY and WAYLAND_DISPLAY are unset). Run with --headless to play "
         "without drawing, or set SDL_VIDEODRIVER=offscreen to draw off-screen (screenshots).";
}

Window::~Window() {
  // The context goes before the window it was made for.
  if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
  if (sdl_) {
    SDL_DestroyWindow(sdl_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

int Window::width() const {
  if (!sdl_) return headlessWidth_;
  int w = 0, h = 0;
  // The drawable size can be larger than the window size on a high-DPI display, and it is the one
  // that matches GL's pixels.
  SDL_GL_GetDrawableSize(sdl_, &w, &h);
  return w;
}

int Window::height() const {
  if (!sdl_) return headlessHeight_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_, &w, &h);
  return h;
}

void Window::Present() {
  if (sdl_) SDL_GL_SwapWindow(sdl_);
}

Result<PixelImage> Window::ReadPixels() const {
  if (!sdl_) return Error{"a headless run draws nothing, so it has no picture to save"};
  PixelImage img{width(), height(), {}};
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  // Rows must come without padding, as the buffer size and the flip below count exactly four bytes
  // a pixel.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL leaves the back buffer undefined after a swap, so the read has to come before Present.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL rows run bottom to top; PNG rows top to bottom.
  size_t row = static_cast<size_t>(img.width) * 4;
  // Row 0 trades places with the last row, and so on inwards; at height 5 there are two swaps and
  // the middle row stays put.
  for (int y = 0; y < img.height / 2; ++y)
    std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row,
                     img.rgba.begin() + (img.height - 1 - y) * row);
  // The alpha left in the framebuffer is a by-product of drawing and could make the saved picture
  // see-through.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

Status Window::SaveScreenshot(const std::string& path) const {
  auto img = ReadPixels();
  if (!img) return Error{"screenshot " + path + ": " + img.error()};
  return SavePng(path, *img);
}

std::string Window::rendererName() const {
  if (!sdl_) return "none (headless)";
  const GLubyte* r = glGetString(GL_RENDERER);
  const GLubyte* v = glGetString(GL_VERSION);
  return std::string(r ? reinterpret_cast<const char*>(r) : "?") + " (OpenGL " +
         (v ? reinterpret_cast<const char*>(v) : "?") + ")";
}

std::string Window::videoDriver() const {
  const char* d = sdl_ ? SDL_GetCurrentVideoDriver() : nullptr;
  return d ? d : "";
}

Result<std::unique_ptr<Window>> OpenWindow(const WindowOptions& o) {
  // Tested ahead of the headless branch, so a headless size must be positive too.
  if (o.width <= 0 || o.height <= 0)
    return Error{"window size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                 " is not positive"};
  auto w = std::unique_ptr<Window>(new Window());
  if (o.headless) {
    w->headlessWidth_ = o.width;
    w->headlessHeight_ = o.height;
    return w;
  }
  if (!DisplayAvailable()) return Error{NoDisplayMessage()};
  // SDL reads the driver hint while the video subsystem starts, so it has to be set first.
  PickVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return Error{"cannot open a window on " + DisplayNames() + " (" + SDL_GetError() +
                 "); check that the display is running, or run with --headless"};
  // These attributes shape the window's pixel format as well as the context, so they must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->sdl_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, flags);
  if (!w->sdl_) {
    // The destructor leaves SDL alone while sdl_ is null, so the subsystem is released here by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{std::string("cannot open a window: ") + SDL_GetError()};
  }
  w->gl_ = SDL_GL_CreateContext(w->sdl_);
  if (!w->gl_) return Error{std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError()};
  SDL_GL_MakeCurrent(w->sdl_, static_cast<SDL_GLContext>(w->gl_));
  // epoxy gives ten times the major version plus the minor, so 3.3 is 33 and 21 prints as 2.1. It
  // asks the current context, hence its place after SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33)
    return Error{"OpenGL 3.3 is needed; this driver gives " +
                 std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10)};
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  return w;
}

// The first Wait measures from construction.
FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()) {}

double FramePacer::Wait(double targetFps) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  if (targetFps > 0) {
    const double frame = 1.0 / targetFps;
    for (;;) {
      double elapsed = (SDL_GetPerformanceCounter() - last_) / freq;
      if (elapsed >= frame) break;
      double left = frame - elapsed;
      // SDL_Delay may oversleep, so it stops short and the loop spins through the rest. At 60 fps
      // with 10 ms gone, 6.7 ms are left: it sleeps 5 ms, then spins for about 1.7 ms.
      if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
  }
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = (now - last_) / freq;
  // Counting restarts from the real time, not the planned one, so a late frame is not made up by
  // shorter ones after it.
  last_ = now;
  return dt;
}

}  // namespace rf
