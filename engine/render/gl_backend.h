// OpenGL 3.3 core backend (through libepoxy): a shadow map from the sun,
// instanced meshes grouped by mesh, look and texture, a gradient sky, and
// camera-facing lines and particles.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/render_backend.h"

namespace rf {

class GlBackend : public RenderBackend {
 public:
  // Needs a current GL 3.3 context; fails when a shader does not build.
  static Result<std::unique_ptr<GlBackend>> Create();
  ~GlBackend() override;

  bool draws() const override { return true; }
  void Draw(const FrameScene& frame) override;
  unsigned TextureHandle(const Texture& t) override;
  std::string rendererName() const override;

 private:
  struct Program;
  struct GpuMesh;
  struct GpuTexture;
  struct Impl;
  GlBackend();
  std::unique_ptr<Impl> impl_;
};

}  // namespace rf
