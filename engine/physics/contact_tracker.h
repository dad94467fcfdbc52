// Which collider pairs touch, step after step: the pairs that began touching
// and the ones that stopped, in a stable order. Colliders are named by the
// world's creation sequence numbers, so the order never depends on addresses.
#pragma once

#include <cstdint>
#include <vector>

namespace rf {

struct PairKey {
  uint64_t a = 0, b = 0;  // a < b
  static PairKey Of(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }
  auto operator<=>(const PairKey&) const = default;
};

class ContactTracker {
 public:
  struct Changes {
    std::vector<PairKey> began;  // sorted
    std::vector<PairKey> ended;  // sorted
  };
  // The pairs touching in this step, in any order, duplicates allowed (the list
  // may be left sorted). The answer lives until the next call.
  const Changes& Update(std::vector<PairKey>& touching);
  // A collider left the world: its pairs end without an exit.
  void Forget(uint64_t seq);
  bool Touching(PairKey k) const;
  const std::vector<PairKey>& current() const { return current_; }
  // Moves on whenever the touching pairs change.
  uint64_t version() const { return version_; }

 private:
  std::vector<PairKey> current_;  // sorted, unique
  // The last list given to Update as it came, while current_ is what it made:
  // resting contacts give the same list in the same order step after step.
  std::vector<PairKey> lastGiven_;
  bool lastGivenValid_ = false;
  Changes changes_;  // kept so that its lists keep their room
  uint64_t version_ = 0;
};

}  // namespace rf
