// The asset kinds of this module and how scene fields name them:
//   "anim/NAME"   -> content/anim/NAME.json, a clip or a controller ("kind")
//   "curves/NAME" -> content/curves/NAME.json, a curve
// A field of type Ref<AnimationClip> or Ref<AnimatorController> that names an
// asset of the other kind is a load error, not a silent none.
#pragma once

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/engine.h"
#include "engine/reflect/codecs.h"

namespace rf {

// Registers the "anim" and "curves" asset loaders with the engine.
void RegisterAnimAssetLoaders(Engine& engine);

template <class T>
struct KindCheckedAssetCodec : Codec<Ref<Asset>> {
  static Status LoadAs(const Json& j, Ref<T>& out, RefResolver* refs, const char* kind) {
    Ref<Asset> any;
    Status s = Codec<Ref<Asset>>::Load(j, any, refs);
    if (!s) return s;
    if (any && !dynamic_cast<T*>(any.get()))
      return Error{"'" + any->assetPath + "' is not " + kind};
    out = Ref<T>(dynamic_cast<T*>(any.get()));
    return {};
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap&) { dst = src; }
  static Json Dump(const Ref<T>& r) { return codec::DumpRef(r.get()); }
};

template <>
struct Codec<Ref<AnimationClip>> : KindCheckedAssetCodec<AnimationClip> {
  static Status Load(const Json& j, Ref<AnimationClip>& out, RefResolver* refs) {
    return LoadAs(j, out, refs, "an animation clip");
  }
};

template <>
struct Codec<Ref<AnimatorController>> : KindCheckedAssetCodec<AnimatorController> {
  static Status Load(const Json& j, Ref<AnimatorController>& out, RefResolver* refs) {
    return LoadAs(j, out, refs, "an animator controller");
  }
};

}  // namespace rf
