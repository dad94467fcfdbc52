// Review outcomes the stand-in does not know stop a run before it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"

using namespace rf::testing;

namespace {

const std::string kProbeContent = std::string(RF_SCENARIOS_DIR) + "/probe/content";

TEST(SdkSettings, AReviewOutcomeThatIsNoCodeIsOneLineAndExitCodeTwo) {
  TempDir dir;
  // The steps are empty, so the review outcome is what the run has to refuse. The temporary stream
  // closes at the end of the statement, before the program reads the file.
  std::ofstream(dir / "bad.json") << R"({"sdk": {"review.launch": "sometimes"}, "steps": []})";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;  // empty: nothing
  };
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "1", "--sdk", "review.request=bogus"},
       2,
       "--sdk: review.request: expected one of ok, StoreNotFound"},
      {{"--scenario", dir / "bad.json"}, 2, "sdk: review.launch: expected one of ok"},
      {{"--headless", "--frames", "1", "--sdk", "review.request=StoreNotFound"}, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--content", kProbeContent, "--data-dir", dir / "data"});
    auto r = RunProcess(RF_RAGFLING_PROBE, args, "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    // A case with an empty text is judged by its exit code alone; its output is not checked.
    if (*c.says) {
      EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
      // Exactly one newline means the refusal stands alone, with no usage text or log line around
      // it.
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
  }
}

}  // namespace
