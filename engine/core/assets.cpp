// Shared assets: loaded once by path through the loader of their first path segment.
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"

namespace rf {

// Registering a folder again replaces its loader; assets already loaded stay as they are.
void Engine::RegisterAssetLoader(const std::string& folder, AssetLoader loader) {
  impl_->assetLoaders[folder] = std::move(loader);
}

Result<Asset*> Engine::FindAsset(const std::string& path) {
  if (auto it = impl_->assets.find(path); it != impl_->assets.end()) return it->second.get();
  std::string folder = path.substr(0, path.find('/'));
  auto loader = impl_->assetLoaders.find(folder);
  if (loader == impl_->assetLoaders.end())
    return Error{"no asset '" + path + "' (nothing loads assets of kind '" + folder + "')"};
  // A failed load is not remembered, so the next request for the path tries again.
  auto loaded = loader->second(path);
  if (!loaded) return Error{loaded.error()};
  Asset* a = loaded->get();
  a->assetPath = path;
  impl_->assets[path] = std::move(*loaded);
  return a;
}

void Engine::ForgetLoadedAssets() {
  // Forgotten assets are kept alive, since objects may still point at them; only the lookup is
  // emptied, so the next FindAsset loads the path afresh.
  for (auto& [path, asset] : impl_->assets) impl_->forgottenAssets.push_back(std::move(asset));
  impl_->assets.clear();
}

}  // namespace rf
