// The render system: each frame it gathers cameras, the sun, renderers, lines
// and particles and hands them to the backend (GL, or null when headless).
//
//   auto backend = rf::CreateRenderBackend(*window);  // GL, or null when headless
//   engine.AddSystem<rf::RenderSystem>(*window, std::move(*backend));
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/render/window.h"

namespace rf {

class Material;

Result<std::unique_ptr<RenderBackend>> CreateRenderBackend(Window& window);

class RenderSystem : public EngineSystem {
 public:
  // Registers the material, texture and sprite asset loaders with the current engine.
  RenderSystem(Window& window, std::unique_ptr<RenderBackend> backend);
  void Render() override;

  Window& window() const { return window_; }
  RenderBackend& backend() const { return *backend_; }
  // What the backend would draw this frame (also used by tests).
  FrameScene BuildFrame() const;

 private:
  Window& window_;
  std::unique_ptr<RenderBackend> backend_;
};

// How a material looks to the backend: shader kind, blend, colour, textures.
void ApplyMaterial(const Material* m, MeshDraw& d);

}  // namespace rf
