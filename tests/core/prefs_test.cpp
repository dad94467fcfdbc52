/*
 * Covers the Preferences store as a game uses it: typed reads and writes, setting damaged files
 * aside, and the moment at which changes reach the disk. Setters change memory and call the write
 * hook at once, while the file changes at Flush, at the end of an engine frame or when the owner
 * goes away. To see the disk apart from that memory, tests open a second store on the same folder,
 * mostly through OnDisk. The last test kills a writing process to show that each save replaces the
 * file as a whole.
 */
#include "engine/core/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_api.h"
#include "tests/core/temp_dir.h"

using namespace rf;
using rf::testing::FileText;
using rf::testing::TempDir;
using rf::testing::WriteFile;
namespace fs = std::filesystem;

namespace {

// What a second reader finds on disk right now (a start after a kill).
PrefValues OnDisk(const TempDir& dir) {
  Preferences p;
  p.Open(dir.path.string(), nullptr);
  PrefValues out;
  // Only these keys are looked at, and as ints. A test that uses another key has to add it here or
  // its value will go unseen.
  for (const char* key : {"CurrentLevel", "currentLevelText", "a", "b"})
    if (p.HasKey(key)) out[key] = p.GetInt(key);
  return out;
}

TEST(Preferences, TypedValuesDefaultsAndDeletion) {
  TempDir dir;
  std::vector<std::string> written;
  {
    Preferences p;
    p.Open(dir.path.string(), nullptr);
    p.SetWriteHook([&](const std::string& k, const Preferences::Value*) { written.push_back(k); });
    EXPECT_EQ(p.GetInt("CurrentLevel", 0), 0);
    EXPECT_FALSE(p.HasKey("CurrentLevel"));
    p.SetInt("CurrentLevel", -7);
    p.SetFloat("volume", 0.25f);
    p.SetString("name", "r\"ag\n");
    // Seed stores a value without calling the write hook. That is why "seeded" is found after
    // reopening but is missing from the list compared at the end.
    p.Seed("seeded", 3);
    EXPECT_EQ(p.GetInt("volume", 9), 9) << "a float key read as int gives the default";
  }
  Preferences again;
  again.Open(dir.path.string(), nullptr);
  EXPECT_EQ(again.GetInt("CurrentLevel"), -7);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_EQ(again.GetString("name"), "r\"ag\n");
  EXPECT_EQ(again.GetInt("seeded"), 3);
  again.DeleteKey("name");
  EXPECT_FALSE(again.HasKey("name"));
  EXPECT_EQ(written, (std::vector<std::string>{"CurrentLevel", "volume", "name"}));
}

TEST(Preferences, CorruptFileIsKeptAsideAndDefaultsApply) {
  TempDir dir;
  // Well-formed JSON, so its size is the only reason to reject it.
  const std::string overLimit =
      "{\"values\": {\"a\": {\"text\": \"" + std::string(kPrefsFileLimit, 'x') + "\"}}}";
  // In order: cut off before its closing braces, a list at the top level, no "values", and too
  // large. Each pass leaves one more copy aside, so the fourth input ends up in
  // prefs.json.corrupt-4.
  for (const std::string& bad : {std::string("{\"values\": {\"a\": {\"int\": 1}"),
                                 std::string("[1,2]"), std::string("{\"format\": 1}"), overLimit}) {
    WriteFile(dir / "prefs.json", bad);
    std::string warning;
    Preferences p;
    p.Open(dir.path.string(), [&](const std::string& w) { warning = w; });
    const std::string shown = bad.substr(0, 40);
    EXPECT_FALSE(p.HasKey("a")) << shown;
    EXPECT_NE(warning.find("unreadable"), std::string::npos) << shown;
    // The bad file is moved, not copied, which frees the name for the save below.
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json"));
    p.SetInt("a", 2);
    p.Flush();
    EXPECT_TRUE(fs::exists(dir.path / "prefs.json"));
  }
  EXPECT_NE(FileText(dir / "prefs.json.corrupt-4").find("xxxx"), std::string::npos)
      << "the file over the limit is kept whole";
  EXPECT_TRUE(fs::exists(dir.path / "prefs.json.corrupt-1"));
  EXPECT_TRUE(fs::exists(dir.path / "prefs.json.corrupt-4"))
      << "earlier copies are not overwritten";
}

TEST(Preferences, AFileOverTheSizeLimitIsNamedWithTheLimit) {
  TempDir dir;
  // Far over the limit: the message gives the file's size, not how much was read.
  const size_t size = 3 * kPrefsFileLimit + 7;
  // The JSON text is 14 characters long, so with the padding the file has exactly size bytes.
  // Leading spaces are legal JSON, which leaves the length as the only fault.
  WriteFile(dir / "prefs.json", std::string(size - 14, ' ') + "{\"values\": {}}");
  std::string warning;
  Preferences p;
  p.Open(dir.path.string(), [&](const std::string& w) { warning = w; });
  EXPECT_NE(warning.find("over the 1 MB limit"), std::string::npos) << warning;
  EXPECT_NE(warning.find(std::to_string(size) + " bytes"), std::string::npos) << warning;
  EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt-1"));
}

TEST(Preferences, WritesReachTheFileTogetherAtTheFlush) {
  TempDir dir;
  Preferences p;
  p.Open(dir.path.string(), nullptr);
  p.SetInt("a", 1);
  p.Flush();
  std::vector<PrefValues> seenByHook;
  // The hook runs inside each setter, so it captures the disk between the writes and not just
  // after the last one.
  p.SetWriteHook(
      [&](const std::string&, const Preferences::Value*) { seenByHook.push_back(OnDisk(dir)); });
  p.SetInt("a", 2);
  p.SetInt("b", 3);
  p.DeleteKey("a");
  ASSERT_EQ(seenByHook.size(), 3u) << "every write is reported as it happens";
  for (const PrefValues& disk : seenByHook)
    EXPECT_EQ(disk, (PrefValues{{"a", 1}})) << "a kill before the flush leaves the old file";
  EXPECT_TRUE(p.dirty());
  p.Flush();
  EXPECT_FALSE(p.dirty());
  EXPECT_EQ(OnDisk(dir), (PrefValues{{"b", 3}}));
}

TEST(Preferences, TheEngineSavesAtTheEndOfEachFrameAndWhenItShutsDown) {
  TempDir dir;
  {
    Engine e;
    e.prefs().Open(dir.path.string(), nullptr);
    PlayerPrefs::SetInt("a", 1);
    // The value is in memory only, as no frame has run yet.
    EXPECT_EQ(OnDisk(dir), PrefValues{});
    e.RunFrame(1.0 / 60);
    EXPECT_EQ(OnDisk(dir), (PrefValues{{"a", 1}}));
    // No frame follows this write, so only the engine's shutdown at the end of the scope can save
    // it.
    PlayerPrefs::SetInt("b", 2);
  }
  EXPECT_EQ(OnDisk(dir), (PrefValues{{"a", 1}, {"b", 2}}));
}

// A writer killed at random moments leaves the old or the new file, never half
// of one, and never one of two values written together without the other.
TEST(Preferences, KilledWriterNeverLeavesAHalfWrittenFile) {
  TempDir dir;
  // A large text makes each save longer, which gives the kill a better chance of landing inside
  // one.
  const std::string big(20000, 'x');
  for (int round = 0; round < 12; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child never leaves this block: the loop has no exit, so it cannot return into the test
    // runner and ends only by the signal.
    if (pid == 0) {
      Preferences p;
      p.Open(dir.path.string(), nullptr);
      for (int i = 0;; ++i) {
        // All three values are set before one Flush, so in every complete file counterPlusOne is
        // counter + 1.
        p.SetString("blob", big + std::to_string(i));
        p.SetInt("counter", i);
        p.SetInt("counterPlusOne", i + 1);
        p.Flush();
      }
    }
    // The delay grows from 5 ms in round 0 to 38 ms in round 11, to hit different points of the
    // child's work. Waiting for the child afterwards ensures that it is gone before the file is
    // read.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string warning;
    Preferences p;
    p.Open(dir.path.string(), [&](const std::string& w) { warning = w; });
    EXPECT_TRUE(warning.empty()) << warning;
    // An early kill may come before the first save, and then there is nothing to compare.
    if (p.HasKey("blob")) {
      EXPECT_EQ(p.GetString("blob").substr(0, big.size()), big);
      EXPECT_EQ(p.GetInt("counterPlusOne"), p.GetInt("counter") + 1);
    }
  }
}

}  // namespace
