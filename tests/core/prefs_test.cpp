#include "engine/core/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace rf;
namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           ("rf_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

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
  for (const char* bad : {"{\"values\": {\"a\": {\"int\": 1}", "[1,2]", "{\"values\": {\"a\": 5}}",
                          "{\"values\": {\"a\": {\"int\": 99999999999}}}"}) {
    { std::ofstream(dir.path / "prefs.json") << bad; }
    std::string warning;
    Preferences p;
    p.Open(dir.path.string(), [&](const std::string& w) { warning = w; });
    EXPECT_FALSE(p.HasKey("a")) << bad;
    EXPECT_NE(warning.find("unreadable"), std::string::npos) << bad;
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json"));
    p.SetInt("a", 2);
    EXPECT_TRUE(fs::exists(dir.path / "prefs.json"));
  }
  EXPECT_TRUE(fs::exists(dir.path / "prefs.json.corrupt-1"));
  EXPECT_TRUE(fs::exists(dir.path / "prefs.json.corrupt-4"))
      << "earlier copies are not overwritten";
}

// A writer killed at random moments leaves the old or the new file, never half of one.
TEST(Preferences, KilledWriterNeverLeavesAHalfWrittenFile) {
  TempDir dir;
  const std::string big(20000, 'x');
  for (int round = 0; round < 12; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Preferences p;
      p.Open(dir.path.string(), nullptr);
      for (int i = 0;; ++i) {
        p.SetString("blob", big + std::to_string(i));
        p.SetInt("counter", i);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string warning;
    Preferences p;
    p.Open(dir.path.string(), [&](const std::string& w) { warning = w; });
    EXPECT_TRUE(warning.empty()) << warning;
    if (p.HasKey("blob")) {
      EXPECT_EQ(p.GetString("blob").substr(0, big.size()), big);
    }
  }
}

}  // namespace
