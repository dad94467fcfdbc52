/*
 * Loads curve files as assets and reads or writes a curve held in a component field. Files and
 * inline values go through the same ParseCurve, so both accept the same forms; a reference takes
 * its curve from the asset that was loaded instead.
 */
#include "engine/anim/curve_asset.h"

#include "engine/anim/json_file.h"

namespace rf {

Result<std::unique_ptr<Asset>> LoadCurveAsset(const std::string& contentDir,
                                              const std::string& assetPath) {
  std::string file = ContentFileOf(contentDir, assetPath);
  auto j = ReadJsonFile(file);
  if (!j) return Error{j.error()};
  auto curve = ParseCurve(*j);
  if (!curve) return Error{file + ": " + curve.error()};
  auto asset = std::make_unique<CurveAsset>();
  asset->curve = std::move(*curve);
  return std::unique_ptr<Asset>(std::move(asset));
}

// Always writes the array form with all four numbers per key, so a preset or an asset reference
// comes out as plain keys.
Json Codec<AnimationCurve>::Dump(const AnimationCurve& c) {
  Json keys = Json::array();
  for (auto& k : c.keys)
    keys.push_back({codec::Number(k.time), codec::Number(k.value), codec::Number(k.inTangent),
                    codec::Number(k.outTangent)});
  return {{"keys", keys}};
}

Status Codec<AnimationCurve>::Load(const Json& j, AnimationCurve& out, RefResolver* refs) {
  if (j.is_object() && j.contains("asset")) {
    Ref<CurveAsset> asset;
    Status s = Codec<Ref<CurveAsset>>::Load(j, asset, refs);
    if (!s) return s;
    if (!asset) return Error{"'" + j["asset"].dump() + "' is not a curve"};
    // A copy, so the field no longer depends on the asset.
    out = asset->curve;
    return {};
  }
  auto c = ParseCurve(j);
  if (!c) return Error{c.error()};
  out = std::move(*c);
  return {};
}

}  // namespace rf
