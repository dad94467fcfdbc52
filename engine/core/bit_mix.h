// splitmix64's finaliser: every input bit moves about half the output bits, so
// nearby inputs (seeds, hashes of poses) give unrelated results. 0 maps to 0.
#pragma once

#include <cstdint>

namespace rf {

inline uint64_t MixBits(uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  return h ^ (h >> 31);
}

}  // namespace rf
