// An engine with an SDK profile and a trace, for tests of the SDK stand-ins
// and of the game code that calls them. One engine at a time: a table test
// makes an SdkWorld per case inside a plain TEST.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/profile.h"
#include "tests/app/test_files.h"

namespace rf::testing {

struct SdkWorld {
  TempDir dir;
  Engine e;
  std::vector<std::string> logs;
  std::vector<std::string> warnings;

  SdkWorld() {
    EXPECT_TRUE(e.trace().Open(dir / "trace.jsonl"));
    e.logListeners.push_back([this](LogLevel level, const std::string& m) {
      (level == LogLevel::Info ? logs : warnings).push_back(m);
    });
    e.AddSystem<sdk::SdkProfile>();
  }
  // Before the first use of a stand-in: the backend reads its clock when it starts.
  void SetProfile(const std::map<std::string, std::string>& values) {
    e.GetSystem<sdk::SdkProfile>()->values = values;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  }
  // The trace's "sdk" lines, optionally of one stand-in and one call or callback.
  std::vector<nlohmann::json> SdkLines(const std::string& sdk = "",
                                       const std::string& what = "") const {
    std::vector<nlohmann::json> out;
    for (auto& line : ReadTrace(dir / "trace.jsonl")) {
      if (line["k"] != "sdk" || (!sdk.empty() && line["sdk"] != sdk)) continue;
      if (!what.empty() && line.value("call", line.value("cb", "")) != what) continue;
      out.push_back(line);
    }
    return out;
  }
  // The calls only, without the callbacks of the same name.
  std::vector<nlohmann::json> SdkCalls(const std::string& sdk, const std::string& call) const {
    std::vector<nlohmann::json> out;
    for (auto& line : SdkLines(sdk, call))
      if (line.contains("call")) out.push_back(line);
    return out;
  }
  // "backend LogEvent GD_BTN_x", "gamestats DesignEvent GD_BTN_x", ...: the
  // stand-in, the call and its name argument, for comparing event lists.
  std::vector<std::string> SentEvents() const {
    std::vector<std::string> out;
    for (auto& l : SdkLines()) {
      std::string call = l.value("call", "");
      if (call != "LogEvent" && call != "DesignEvent" && call != "ProgressionEvent") continue;
      std::string what =
          l["args"].contains("name") ? l["args"]["name"].get<std::string>() : l["args"].dump();
      out.push_back(l["sdk"].get<std::string>() + " " + call + " " + what);
    }
    return out;
  }
};

struct SdkFixture : ::testing::Test, SdkWorld {};

}  // namespace rf::testing
