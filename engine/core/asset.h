// Shared assets (materials, clips, curves): loaded once by path, such as
// "materials/grey", and referenced from many objects.
#pragma once

#include <string>

#include "engine/core/ref.h"

namespace rf {

class Asset : public Object {
 public:
  std::string assetPath;
};

}  // namespace rf
