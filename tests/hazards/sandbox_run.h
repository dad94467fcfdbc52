// Runs a family's sandbox scenario: ragfling opened on sandbox_FAMILY with
// tests/scenarios/hazards/FAMILY_sandbox.json, its trace checked against
// FAMILY_sandbox.trace.jsonl (the expected-line format of docs/scenarios.md).
// The scenario runner of the app tests opens the stored level; a sandbox sits
// outside the build list and needs --level, hence this runner.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"
#include "tests/app/trace_expect.h"

namespace rf::testing {

inline void RunSandboxScenario(const std::string& family) {
  TempDir dir;
  std::string base = std::string(RF_SCENARIOS_DIR) + "/hazards/" + family + "_sandbox";
  ProcessResult r =
      RunProcess(RF_RAGFLING,
                 {"--level", "sandbox_" + family, "--scenario", base + ".json", "--content",
                  RF_GAME_CONTENT_DIR, "--data-dir", dir / "data", "--trace", dir / "trace.jsonl"},
                 "env SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Status s = CheckTrace(ReadTrace(dir / "trace.jsonl"), ReadJsonLines(base + ".trace.jsonl"));
  EXPECT_TRUE(s) << s.error();
}

}  // namespace rf::testing
