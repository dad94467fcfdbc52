// sandbox.json on the soft-body sandbox: the jelly's picker takes a press and
// hands it back on release, then a drag onto the spiked log wins.
#include <gtest/gtest.h>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"
#include "tests/app/trace_expect.h"

using namespace rf::testing;

TEST(SoftBodySandbox, ScenarioTraceHasTheExpectedLines) {
  TempDir dir;
  const std::string here = RF_SOFTBODY_TESTS;
  ProcessResult r =
      RunProcess(RF_RAGFLING,
                 {"--scenario", here + "/sandbox.json", "--level", "sandbox_softbody", "--content",
                  RF_GAME_CONTENT_DIR, "--data-dir", dir / "data", "--trace", dir / "trace.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  rf::Status s =
      CheckTrace(ReadTrace(dir / "trace.jsonl"), ReadJsonLines(here + "/sandbox.expect.jsonl"));
  EXPECT_TRUE(s) << s.error();
}
