/*
 * Folds the name path, position and rotation of each rigid body into one running FNV-1a hash and
 * counts the bodies. Each step builds on the value so far, so the order of bodies and of fields is
 * part of the result, and changing either makes new hashes incomparable with stored ones.
 */
#include "app/pose_hash.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace rf::app {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;  // FNV-1a, 64 bits
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * kFnvPrime;
}

void MixFloats(uint64_t& h, std::initializer_list<float> values) {
  for (float v : values) {
    if (v == 0) v = 0;  // -0 and +0 are the same place
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Mix(h, &bits, sizeof bits);
  }
}

}  // namespace

PoseHash HashPoses(const Engine& engine) {
  PoseHash out{kFnvOffset, 0};
  for (Rigidbody* body : engine.FindObjectsOfType<Rigidbody>()) {
    std::string path = PathOf(body->gameObject());
    // The extra byte is the string's closing zero, which marks where the path ends and the pose
    // bytes begin.
    Mix(out.hash, path.data(), path.size() + 1);
    const Transform& t = body->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    MixFloats(out.hash, {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    ++out.bodies;
  }
  return out;
}

std::string FormatPoseHash(const PoseHash& h) {
  return fmt::format("pose hash: {:016x} ({} bod{})", h.hash, h.bodies,
                     h.bodies == 1 ? "y" : "ies");
}

}  // namespace rf::app
