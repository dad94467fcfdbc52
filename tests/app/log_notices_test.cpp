#include "app/log_notices.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/platform/browser.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "tests/app/test_files.h"

using namespace rf;
using namespace rf::app;
using namespace rf::testing;

// Mesa's EGL driver keeps a few one-time allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libEGL_mesa.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

TEST(LogNotices, ShowTheNewestWarningsAndErrorsForAFewSeconds) {
  Engine engine;
  LogNotices& notices = ShowLogNotices(engine);
  engine.Log(LogLevel::Info, "just so you know");
  EXPECT_TRUE(notices.shown().empty()) << "info lines stay in the log file";
  for (const char* m : {"one", "two", "three", "four"}) engine.Log(LogLevel::Warning, m);
  engine.Log(LogLevel::Error, "five");
  EXPECT_EQ(notices.shown(), (std::vector<std::string>{"three", "four", "five"}));

  engine.RunFrame(LogNotices::kShownSeconds - 1);
  engine.Log(LogLevel::Warning, "late");
  engine.RunFrame(1.5);
  EXPECT_EQ(notices.shown(), (std::vector<std::string>{"late"}));
  engine.RunFrame(LogNotices::kShownSeconds);
  EXPECT_TRUE(notices.shown().empty());

  engine.LoadSceneNow("nothing");  // no scene source: a failed load keeps what was there
  engine.Log(LogLevel::Warning, "still here");
  EXPECT_EQ(notices.shown(), (std::vector<std::string>{"still here"}));
}

// In a visible window with no opener on PATH, the privacy link (or any
// address) ends in a warning the player can see.
TEST(LogNotices, AnAddressNothingCanOpenIsShownOnScreen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = OpenWindow({.width = 160, .height = 90, .vsync = false, .hidden = false});
  ASSERT_TRUE(window) << window.error();
  Engine engine;
  engine.AddSystem<RenderSystem>(**window, std::make_unique<NullBackend>());
  ASSERT_TRUE(platform::HasVisibleWindow());
  LogNotices& notices = ShowLogNotices(engine);

  TempDir empty;
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", empty.path.c_str(), 1);
  Status s = Application::OpenURL("https://example.org/privacy");
  setenv("PATH", oldPath.c_str(), 1);

  ASSERT_FALSE(s);
  ASSERT_EQ(notices.shown().size(), 1u);
  EXPECT_EQ(notices.shown()[0],
            "Could not open https://example.org/privacy: no xdg-open to open it with (the "
            "xdg-utils package)");
}

}  // namespace
