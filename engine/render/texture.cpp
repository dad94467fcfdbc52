/*
 * Loads PNG textures by asset path and turns a load error into a placeholder, so the registered
 * loaders hand back a texture either way.
 */
#include "engine/render/texture.h"

#include "engine/core/engine.h"

namespace rf {

std::unique_ptr<Texture> LoadTextureOrPlaceholder(Engine& engine, const std::string& assetPath) {
  std::string file = engine.contentDir + "/" + assetPath + ".png";
  auto img = LoadPng(file);
  if (img) return std::make_unique<Texture>(std::move(*img));
  engine.Log(LogLevel::Warning,
             "missing picture '" + assetPath + "': " + img.error() + "; showing a placeholder");
  auto t = std::make_unique<Texture>(PlaceholderImage());
  t->placeholder = true;
  // Without filtering the placeholder's squares keep their hard edges.
  t->smooth = false;
  return t;
}

void RegisterTextureLoaders(Engine& engine) {
  // Each loader keeps a reference to the engine, which must therefore outlive it.
  for (const char* folder : {"textures", "sprites"})
    engine.RegisterAssetLoader(
        folder, [&engine](const std::string& path) -> Result<std::unique_ptr<Asset>> {
          return std::unique_ptr<Asset>(LoadTextureOrPlaceholder(engine, path));
        });
}

}  // namespace rf
