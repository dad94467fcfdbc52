// Curve files content/curves/NAME.json, shared as the asset "curves/NAME", and
// the field codec that lets a component hold a curve: inline, as in
//   "movementCurve": {"keys": [[0, 0], [1, 1, 2, 0]]}
// or copied from a curve file: "movementCurve": {"asset": "curves/easeInOut"}.
#pragma once

#include "engine/anim/curve.h"
#include "engine/core/asset.h"
#include "engine/reflect/codecs.h"

namespace rf {

class CurveAsset final : public Asset {
 public:
  AnimationCurve curve;
};

// Reads content/curves/NAME.json for the asset path "curves/NAME".
Result<std::unique_ptr<Asset>> LoadCurveAsset(const std::string& contentDir,
                                              const std::string& assetPath);

template <>
struct Codec<AnimationCurve> : PlainCopy<AnimationCurve> {
  static constexpr const char* name = "AnimationCurve";
  static Json Dump(const AnimationCurve& c);
  static Status Load(const Json& j, AnimationCurve& out, RefResolver* refs);
};

}  // namespace rf
