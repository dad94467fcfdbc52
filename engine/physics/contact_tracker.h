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
  // The pairs touching in this step, in any order, duplicates allowed (sorted in place).
  Changes Update(std::vector<PairKey>& touching);
  // A collider left the world: its pairs end without an exit.
  void Forget(uint64_t seq);
  bool Touching(PairKey k) const;
  const std::vector<PairKey>& current() const { return current_; }

 private:
  std::vector<PairKey> current_;  // sorted, unique
};

}  // namespace rf
