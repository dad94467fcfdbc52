// An SdkWorld with helpers for the ad stand-ins: run real seconds of frames,
// and the callback names of one stand-in in the order they reached the trace.
#pragma once

#include <string>
#include <vector>

#include "tests/sdk/sdk_fixture.h"

namespace rf::testing {

struct AdWorld : SdkWorld {
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  std::vector<std::string> Callbacks(const std::string& sdk) const {
    std::vector<std::string> out;
    for (auto& line : SdkLines(sdk))
      if (line.contains("cb")) out.push_back(line["cb"].get<std::string>());
    return out;
  }
};

struct AdFixture : ::testing::Test, AdWorld {};

}  // namespace rf::testing
