// The window and its GL 3.3 context (SDL2), or a headless stand-in of a given
// size for runs that draw nothing. The app opens one at start-up:
//
//   if (!options.headless && !rf::DisplayAvailable()) { print NoDisplayMessage(); exit 2; }
//   auto window = rf::OpenWindow(options);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/pixel_image.h"

struct SDL_Window;

namespace rf {

struct WindowOptions {
  int width = 1280;  // pixels
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen
  bool vsync = true;
  bool headless = false;  // no window and no GL: the null backend
  bool hidden = false;    // a real GL context in a window nobody sees (tests, benchmarks)
  std::string title = "ragfling";
};

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool headless() const { return sdl_ == nullptr; }
  int width() const;  // drawable pixels
  int height() const;
  SDL_Window* sdlWindow() const { return sdl_; }
  void* glContext() const { return gl_; }
  // Shows the frame just drawn (swaps buffers); nothing when headless.
  void Present();
  // The frame drawn so far (call before Present), rows top to bottom.
  Result<PixelImage> ReadPixels() const;
  Status SaveScreenshot(const std::string& pngPath) const;
  std::string rendererName() const;  // GL_RENDERER, or "none (headless)"
  std::string videoDriver() const;   // SDL's driver: x11, wayland, offscreen; "" headless

 private:
  friend Result<std::unique_ptr<Window>> OpenWindow(const WindowOptions&);
  Window() = default;
  SDL_Window* sdl_ = nullptr;
  void* gl_ = nullptr;
  int headlessWidth_ = 1280, headlessHeight_ = 720;
};

// A display to open a window on: DISPLAY or WAYLAND_DISPLAY is set, or SDL is
// told to draw off-screen (SDL_VIDEODRIVER=offscreen).
bool DisplayAvailable();
std::string NoDisplayMessage();

Result<std::unique_ptr<Window>> OpenWindow(const WindowOptions& options);

// Holds the frame rate at a target by sleeping out the rest of each frame.
class FramePacer {
 public:
  FramePacer();
  // Waits until 1/targetFps after the previous call (no wait when targetFps <= 0)
  // and returns the real seconds since then.
  double Wait(double targetFps);

 private:
  uint64_t last_;
};

}  // namespace rf
