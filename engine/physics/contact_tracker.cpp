/*
 * Turns each step's list of touching pairs into sorted lists of pairs begun and ended, by
 * comparing it with the sorted, unique set kept from before.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <iterator>

namespace rf {

const ContactTracker::Changes& ContactTracker::Update(std::vector<PairKey>& touching) {
  Changes& c = changes_;
  c.began.clear();
  c.ended.clear();
  if (lastGivenValid_ && touching == lastGiven_) return c;
  lastGiven_ = touching;
  lastGivenValid_ = true;
  std::sort(touching.begin(), touching.end());
  touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
  if (touching == current_) return c;  // the usual step: the same pairs as before
  // With current {1,2},{1,3} and touching {1,3},{2,3}, began gets {2,3} and ended gets {1,2}.
  std::set_difference(touching.begin(), touching.end(), current_.begin(), current_.end(),
                      std::back_inserter(c.began));
  std::set_difference(current_.begin(), current_.end(), touching.begin(), touching.end(),
                      std::back_inserter(c.ended));
  current_.assign(touching.begin(), touching.end());
  ++version_;
  return c;
}

void ContactTracker::Forget(uint64_t seq) {
  std::erase_if(current_, [seq](const PairKey& k) { return k.a == seq || k.b == seq; });
  // Without this, an identical next list would take the early return and a pair just dropped would
  // not be reported as begun again.
  lastGivenValid_ = false;
  ++version_;
}

bool ContactTracker::Touching(PairKey k) const {
  return std::binary_search(current_.begin(), current_.end(), k);
}

}  // namespace rf
