// A hash of every active rigid body's place and turn, in the order the
// engine keeps them: two runs that end with the same hash ended in the same
// poses, to the bit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"

namespace rf::app {

struct PoseHash {
  uint64_t hash = 0;
  size_t bodies = 0;
};

PoseHash HashPoses(const Engine& engine);
// "pose hash: 0123456789abcdef (42 bodies)"
std::string FormatPoseHash(const PoseHash& h);

}  // namespace rf::app
