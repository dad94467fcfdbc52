/*
 * Splits casters into still and moving by looking each pose's hash up among last frame's, then
 * folds the still ones and the light's box into one key. Comparing that key with the previous
 * call's and the last drawn one decides whether to redraw.
 */
#include "engine/render/still_casters.h"

#include <algorithm>
#include <bit>

#include "engine/core/bit_mix.h"

namespace rf {

namespace {

uint64_t HashFloats(uint64_t h, const float* f, size_t n) {
  // The raw bits are hashed, so 0.0 and -0.0 go in as different values.
  for (size_t i = 0; i < n; ++i) h = MixBits(h ^ std::bit_cast<uint32_t>(f[i]));
  return h;
}

uint64_t PoseHash(const CasterPose& c) {
  uint64_t h = MixBits(reinterpret_cast<uintptr_t>(c.mesh));
  return HashFloats(h, c.model.m.data(), c.model.m.size());
}

}  // namespace

const StillCasters::Split& StillCasters::Update(const std::vector<CasterPose>& casters,
                                                const Matrix4x4& lightViewProjection) {
  Split& split = split_;
  split.still.clear();
  split.moving.clear();
  thisFrame_.clear();
  // The sum of mixed hashes does not depend on the casters' order.
  uint64_t key = HashFloats(0, lightViewProjection.m.data(), lightViewProjection.m.size());
  for (size_t i = 0; i < casters.size(); ++i) {
    uint64_t h = PoseHash(casters[i]);
    thisFrame_.push_back(h);
    if (std::binary_search(lastFrame_.begin(), lastFrame_.end(), h)) {
      split.still.push_back(i);
      key += MixBits(h + 1);
    } else {
      split.moving.push_back(i);
    }
  }
  key = MixBits(key ^ split.still.size());
  split.stillKey = key;
  // For one unmoving caster and a fixed light, call 1 lists it as moving, call 2 as still under a
  // new key, call 3 settles and asks for the redraw, and call 4 asks for nothing.
  split.settled = lastKey_ == key;
  split.redrawStill = split.settled && drawnKey_ != key;
  if (split.redrawStill) drawnKey_ = key;
  lastKey_ = key;
  // The next call's binary search needs this order.
  std::sort(thisFrame_.begin(), thisFrame_.end());
  std::swap(lastFrame_, thisFrame_);
  return split;
}

}  // namespace rf
