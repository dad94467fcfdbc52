/*
 * Turns muscles into JSON, reads them back, and copies them for cloned objects. Dump writes the
 * same keys that Load accepts, so the two have to change together, and Copy needs a line for each
 * field as well. References are left to their own codecs throughout.
 */
#include "engine/kits/puppet/muscle.h"

namespace rf {

namespace {

// In the form a scene file writes it, so that a dumped muscle loads back.
template <class T>
Json RefJson(const Ref<T>& r) {
  // An absent reference is written as a plain null, not as an object around a null path.
  Json path = Codec<Ref<T>>::Dump(r);
  return path.is_null() ? Json(nullptr) : Json{{"ref", path}};
}

}  // namespace

Json Codec<Muscle>::Dump(const Muscle& m) {
  return {{"name", m.name},
          {"rigidbody", RefJson(m.rigidbody)},
          {"joint", RefJson(m.joint)},
          {"target", RefJson(m.target)},
          {"pinWeight", m.pinWeight},
          {"muscleWeight", m.muscleWeight}};
}

Status Codec<Muscle>::Load(const Json& j, Muscle& out, RefResolver* refs) {
  if (!j.is_object()) return codec::Expected("a muscle {\"rigidbody\": {\"ref\": ...}, ...}", j);
  // Filled apart from out, so a failed load leaves the caller's muscle as it was; absent keys keep
  // their defaults.
  Muscle m;
  for (auto& [key, value] : j.items()) {
    Status s;
    if (key == "name")
      s = Codec<std::string>::Load(value, m.name, refs);
    else if (key == "rigidbody")
      s = Codec<Ref<Rigidbody>>::Load(value, m.rigidbody, refs);
    else if (key == "joint")
      s = Codec<Ref<ConfigurableJoint>>::Load(value, m.joint, refs);
    else if (key == "target")
      s = Codec<Ref<Transform>>::Load(value, m.target, refs);
    else if (key == "pinWeight" || key == "muscleWeight") {
      float& w = key == "pinWeight" ? m.pinWeight : m.muscleWeight;
      s = Codec<float>::Load(value, w, refs);
      // The negated range test also refuses NaN, which fails both comparisons.
      if (s && !(w >= 0 && w <= 1)) s = Error{"must be 0 to 1"};
    } else
      s = Error{"unknown key (expected name, rigidbody, joint, target, pinWeight, muscleWeight)"};
    if (!s) return Error{key + ": " + s.error()};
  }
  if (!m.rigidbody) return Error{"a muscle needs a rigidbody"};
  out = std::move(m);
  return {};
}

void Codec<Muscle>::Copy(Muscle& dst, const Muscle& src, const CloneMap& map) {
  dst.name = src.name;
  Codec<Ref<Rigidbody>>::Copy(dst.rigidbody, src.rigidbody, map);
  Codec<Ref<ConfigurableJoint>>::Copy(dst.joint, src.joint, map);
  Codec<Ref<Transform>>::Copy(dst.target, src.target, map);
  dst.pinWeight = src.pinWeight;
  dst.muscleWeight = src.muscleWeight;
}

}  // namespace rf
