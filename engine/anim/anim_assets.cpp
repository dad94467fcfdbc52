/*
 * Turns asset paths into clips, controllers and curves read from JSON files. The anim loader picks
 * a parser by the file's kind, and a controller's parser asks the engine for its clips, which can
 * enter the same loader again. A set of paths shared by these nested calls stops loops.
 */
#include "engine/anim/anim_assets.h"

#include <memory>
#include <set>

#include "engine/anim/curve_asset.h"
#include "engine/anim/json_file.h"

namespace rf {

namespace {

// Paths being loaded now: a controller that names itself, or a ring of files,
// is an error rather than an endless recursion.
using LoadingSet = std::set<std::string>;

Result<std::unique_ptr<Asset>> LoadAnimFile(Engine& engine, LoadingSet& loading,
                                            const std::string& path) {
  std::string file = ContentFileOf(engine.contentDir, path);
  auto j = ReadJsonFile(file);
  if (!j) return Error{j.error()};
  if (!j->is_object() || !j->contains("kind") || !(*j)["kind"].is_string())
    return Error{file + ": kind: expected \"clip\" or \"controller\""};
  std::string kind = (*j)["kind"].get<std::string>();
  if (kind == "clip") {
    auto clip = ParseClip(*j, file);
    if (!clip) return Error{file + ": " + clip.error()};
    return std::unique_ptr<Asset>(std::move(*clip));
  }
  if (kind != "controller")
    return Error{file + ": kind: unknown kind '" + kind + "' (clip, controller)"};
  // If A names B and B names A, loading A marks anim/A, and B's lookup then finds that mark and
  // fails. Clips are not marked, as they look up nothing here.
  loading.insert(path);
  ClipLookup clips = [&](const std::string& name) -> Result<const AnimationClip*> {
    std::string clipPath = "anim/" + name;
    if (loading.count(clipPath)) return Error{"'" + name + "' is being loaded already (a loop)"};
    auto a = engine.FindAsset(clipPath);
    if (!a) return Error{a.error()};
    auto* clip = dynamic_cast<const AnimationClip*>(*a);
    if (!clip) return Error{"'" + name + "' is not a clip"};
    return clip;
  };
  auto controller = ParseController(*j, file, clips);
  // Erased before the error test, so a failed load does not block a later try.
  loading.erase(path);
  if (!controller) return Error{file + ": " + controller.error()};
  return std::unique_ptr<Asset>(std::move(*controller));
}

}  // namespace

void RegisterAnimAssetLoaders(Engine& engine) {
  // Shared ownership keeps the set alive inside the loader after this function returns.
  auto loading = std::make_shared<LoadingSet>();
  engine.RegisterAssetLoader("anim", [&engine, loading](const std::string& path) {
    return LoadAnimFile(engine, *loading, path);
  });
  engine.RegisterAssetLoader("curves", [&engine](const std::string& path) {
    return LoadCurveAsset(engine.contentDir, path);
  });
}

}  // namespace rf
