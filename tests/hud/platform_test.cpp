/*
 * Starts real child processes and opens addresses through Application, to check what reaches the
 * other program and when none is started. The headless test reads the trace file for the recorded
 * calls. The DesktopBrowser tests go through a child process instead and wait for the file it
 * leaves behind. They change environment variables of the whole process, which is why TearDown
 * puts PATH back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/browser.h"
#include "engine/platform/process.h"
#include "tests/hud/hud_world.h"

using namespace rf;

// Mesa's EGL driver keeps a few one-time allocations for the life of the
// process; they are not ours, and LeakSanitizer should not fail the run on
// them. The driver has no frame pointers, so only the slow unwinder sees EGL.
extern "C" const char* __lsan_default_suppressions() { return "leak:libEGL_mesa.so\n"; }
// The sanitizer runtimes find both hooks by their exact C names, so they stay outside the unnamed
// namespace.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

TEST(Process, AnArgumentReachesTheProgramAsOneWordWithoutAShell) {
  hud_testing::TempDir dir;
  // Blanks, quotes, semicolon, $( ) and | all mean something to a shell; one pass through it and
  // touch would make other files than this.
  const std::string name = dir / "a b;c $(echo no) 'q' \"d\" | e";
  Result<pid_t> pid = platform::Spawn("touch", {name});
  ASSERT_TRUE(pid) << pid.error();
  Result<int> code = platform::WaitFor(*pid);
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(std::filesystem::exists(name));
  // Counts the entries, since a split name could leave extra files beside the right one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(Process, AProgramThatIsNotThereIsAnErrorNamingIt) {
  Result<pid_t> pid = platform::Spawn("rf-no-such-program-here", {"x"});
  ASSERT_FALSE(pid);
  EXPECT_NE(pid.error().find("rf-no-such-program-here"), std::string::npos) << pid.error();
  EXPECT_FALSE(platform::SpawnDetached("rf-no-such-program-here", {"x"}));
}

TEST(Browser, HeadlessOnlyRecordsTheAddress) {
  hud_testing::TempDir dir;
  hud_testing::World w;
  ASSERT_TRUE(w.engine.trace().Open(dir / "trace.jsonl"));
  EXPECT_FALSE(platform::HasVisibleWindow());
  EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
  EXPECT_TRUE(Application::OpenURL("-not-an-address")) << "nothing is started headless";
  w.engine.trace().Close();
  auto lines = hud_testing::TraceLines(dir / "trace.jsonl", "sdk");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["sdk"], "browser");
  EXPECT_EQ(lines[0]["call"], "OpenURL");
  EXPECT_EQ(lines[0]["args"]["url"], "https://example.com/privacy");
  EXPECT_EQ(lines[1]["args"]["url"], "-not-an-address");
  EXPECT_TRUE(w.logs.empty());
}

TEST(Browser, NoRenderSystemMeansNoWindow) {
  Engine e;
  EXPECT_FALSE(platform::HasVisibleWindow());
}

}  // namespace

namespace {

// A visible window on SDL's off-screen driver, and a stand-in `xdg-open` first
// on PATH that writes down its arguments.
class DesktopBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver when it starts video, so this has to come before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::ofstream script(dir_ / "xdg-open");
    // The script writes the argument count and the first argument, then renames the finished file,
    // so a reader that sees "opened" never meets a half-written one.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir_ / "opened.tmp") << "\"\n"
           << "mv \"" << (dir_ / "opened.tmp") << "\" \"" << (dir_ / "opened") << "\"\n";
    // Closed before use: Linux refuses to run a file still open for writing.
    script.close();
    std::filesystem::permissions(dir_ / "xdg-open", std::filesystem::perms::owner_all);
    // The old path stays behind the folder because the script needs mv.
    setenv("PATH", (dir_.path.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
  std::unique_ptr<Window> Open(bool hidden) {
    auto w = OpenWindow({.width = 160, .height = 90, .vsync = false, .hidden = hidden});
    EXPECT_TRUE(w) << w.error();
    return w ? std::move(*w) : nullptr;
  }
  // The opener runs on its own; give it a few seconds to write its file.
  std::vector<std::string> WaitForOpened() {
    std::vector<std::string> lines;
    // 500 waits of 10 ms make about 5 seconds; after that the list comes back empty and the
    // caller's comparison fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir_ / "opened"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir_ / "opened");
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  hud_testing::TempDir dir_;
  std::string oldPath_;
};

TEST_F(DesktopBrowser, AVisibleWindowHandsTheAddressToXdgOpenAsOneArgument) {
  auto window = Open(false);
  ASSERT_TRUE(window);
  Engine e;
  e.AddSystem<RenderSystem>(*window, std::make_unique<NullBackend>());
  ASSERT_TRUE(platform::HasVisibleWindow());
  // A shell would break this address apart at its blank and signs; the expected "1" is the
  // script's argument count.
  const std::string url = "https://example.com/privacy?a=1&b=two words;$(no)";
  EXPECT_TRUE(Application::OpenURL(url));
  EXPECT_EQ(WaitForOpened(), (std::vector<std::string>{"1", url}));
}

TEST_F(DesktopBrowser, AHiddenWindowOnlyRecords) {
  auto window = Open(true);
  ASSERT_TRUE(window);
  Engine e;
  e.AddSystem<RenderSystem>(*window, std::make_unique<NullBackend>());
  EXPECT_FALSE(platform::HasVisibleWindow());
  // With no opener anywhere on PATH, trying to start one would fail.
  std::filesystem::remove(dir_ / "xdg-open");
  setenv("PATH", dir_.path.c_str(), 1);
  // True therefore means that nothing was started.
  EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
}

TEST_F(DesktopBrowser, ALeadingDashIsRefusedRatherThanReadAsAnOption) {
  auto window = Open(false);
  ASSERT_TRUE(window);
  Engine e;
  e.AddSystem<RenderSystem>(*window, std::make_unique<NullBackend>());
  // A headless run accepts such text because it starts nothing; with a visible window it would
  // reach the opener as an option.
  EXPECT_FALSE(Application::OpenURL("--help"));
}

}  // namespace
