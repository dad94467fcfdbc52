/*
 * Puts a real directory into a state that blocks reading prefs.json or replacing it, then checks
 * what a Preferences store warns about and what is left on disk. The obstacle is set up before
 * Open, because Open reads the file and decides there whether the run may save. Values are then
 * set in memory and Flush attempts the write, so a blocked save shows up as a warning and an
 * unchanged file. Recorder collects the warnings so that their number can be checked as well as
 * their text. ReadPrefsFile looks at the disk without going through a store.
 */
#include "engine/core/prefs_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/core/prefs.h"
#include "tests/core/temp_dir.h"

using namespace rf;
using rf::testing::FileText;
using rf::testing::TempDir;
using rf::testing::WriteFile;
namespace fs = std::filesystem;

namespace {

// The level here is 7, a value no test in this file sets, so finding this text again proves the
// file was not rewritten.
const char* kGoodFile = R"({"format": 1, "values": {"CurrentLevel": {"int": 7}}})";

// Permission bits do not stop root, so those cases skip there.
bool RunningAsRoot() { return ::geteuid() == 0; }

struct Recorder {
  std::vector<std::string> warnings;
  // The hook keeps a pointer to this Recorder, so the Recorder must outlive the store. The tests
  // declare it before the Preferences, which is therefore destroyed first.
  Preferences::WarnHook hook() {
    return [this](const std::string& w) { warnings.push_back(w); };
  }
};

TEST(PrefsFile, AFileThatCannotBeReadIsLeftAloneForTheWholeRun) {
  struct Case {
    const char* name;
    // Receives the path of prefs.json while nothing exists there yet.
    std::function<void(const fs::path&)> make;
    const char* reason;
    bool needsNonRoot = false;
  };
  // The loop case links the name to itself: the target is the bare filename, resolved in the
  // link's own folder. The reasons for the loop and for the missing permission are the system's
  // error texts.
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
      {"a link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "Too many levels of symbolic links"},
      {"a link to a missing file",
       [](const fs::path& p) { fs::create_symlink("/nonexistent/rf-prefs", p); },
       "it is a link to a missing file"},
      {"no read permission",
       [](const fs::path& p) {
         WriteFile(p, kGoodFile);
         // Only reading is blocked. The folder stays writable, so a store that tried to replace
         // the file could do so, and the case would catch it.
         fs::permissions(p, fs::perms::owner_write);
       },
       "Permission denied", true},
  };
  for (const Case& c : cases) {
    if (c.needsNonRoot && RunningAsRoot()) {
      std::cout << "[ skipped  ] " << c.name << ": permission bits do not stop root\n";
      continue;
    }
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    c.make(file);
    // Taken without following links. Following them would describe the missing target or fail on
    // the loop instead of describing the link itself.
    const fs::file_status before = fs::symlink_status(file);
    Recorder log;
    Preferences p;
    p.Open(dir.path.string(), log.hook());
    EXPECT_FALSE(p.HasKey("CurrentLevel")) << c.name;
    EXPECT_TRUE(p.keepingFile()) << c.name;
    // Two rounds of set and flush, so the single warning expected below also proves that later
    // flushes stay silent.
    p.SetInt("CurrentLevel", 3);
    p.Flush();
    p.SetInt("CurrentLevel", 4);
    p.Flush();
    EXPECT_EQ(p.GetInt("CurrentLevel"), 4) << "the run goes on in memory";
    ASSERT_EQ(log.warnings.size(), 1u) << c.name;
    EXPECT_NE(log.warnings[0].find(file.string() + " cannot be read (" + c.reason + ")"),
              std::string::npos)
        << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("nothing will be saved"), std::string::npos) << log.warnings[0];
    EXPECT_EQ(fs::symlink_status(file).type(), before.type()) << c.name << " is not replaced";
    // The status of the name itself is tested, so even a dangling link left there would count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "prefs.json.corrupt-1"))) << c.name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "prefs.json.tmp"))) << c.name;
  }
}

TEST(PrefsFile, ADamagedFileThatCannotBeMovedAsideIsSaidSoAndKept) {
  if (RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  WriteFile(dir / "prefs.json", "{ not json");
  // Without write permission on the folder a rename inside it fails, while the file can still be
  // found and read.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  Recorder log;
  Preferences p;
  p.Open(dir.path.string(), log.hook());
  p.SetInt("CurrentLevel", 3);
  p.Flush();
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("cannot be moved to"), std::string::npos) << log.warnings[0];
  EXPECT_EQ(log.warnings[0].find("kept as"), std::string::npos) << "no copy is claimed";
  fs::permissions(dir.path, fs::perms::owner_all);
  EXPECT_EQ(FileText(dir / "prefs.json"), "{ not json");
}

TEST(PrefsFile, AFolderInTheWayOfTheTemporaryFileIsNamedOnce) {
  TempDir dir;
  WriteFile(dir / "prefs.json", kGoodFile);
  fs::create_directory(dir / "prefs.json.tmp");
  Recorder log;
  Preferences p;
  p.Open(dir.path.string(), log.hook());
  // A different level each time gives both flushes something to save, so both run into the folder.
  for (int level : {8, 9}) {
    p.SetInt("CurrentLevel", level);
    p.Flush();
  }
  ASSERT_EQ(log.warnings.size(), 1u) << "the same failure is not repeated";
  EXPECT_NE(log.warnings[0].find("cannot create " + (dir / "prefs.json.tmp").string() + ": "),
            std::string::npos)
      << log.warnings[0];
  EXPECT_EQ(FileText(dir / "prefs.json"), kGoodFile);
  // With the obstacle gone the same store must recover by itself, without being opened again.
  fs::remove(dir / "prefs.json.tmp");
  p.SetInt("CurrentLevel", 10);
  p.Flush();
  EXPECT_EQ(p.lastError(), "");
  EXPECT_EQ(ReadPrefsFile((dir / "prefs.json").string()).parsed.values.at("CurrentLevel"),
            PrefValue{int32_t{10}});
}

TEST(PrefsFile, ALinkInPlaceOfTheTemporaryFileIsNotWrittenThrough) {
  TempDir dir;
  WriteFile(dir / "victim", "keep");
  // The link's target exists, so opening the temporary name in the ordinary way would follow the
  // link and overwrite "keep".
  fs::create_symlink(dir / "victim", dir / "prefs.json.tmp");
  Recorder log;
  Preferences p;
  p.Open(dir.path.string(), log.hook());
  p.SetInt("CurrentLevel", 3);
  p.Flush();
  EXPECT_EQ(FileText(dir / "victim"), "keep");
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("prefs.json.tmp"), std::string::npos) << log.warnings[0];
}

TEST(PrefsFile, AWriteOverTheSizeLimitIsRefusedAndTheOldFileKept) {
  TempDir dir;
  WriteFile(dir / "prefs.json", kGoodFile);
  Recorder log;
  Preferences p;
  p.Open(dir.path.string(), log.hook());
  // The text alone is as long as the limit, so the JSON around it pushes the file over.
  p.SetString("blob", std::string(kPrefsFileLimit, 'x'));
  p.Flush();
  // Even this small change cannot be saved, because the file is written as a whole and the blob is
  // still in it.
  p.SetInt("CurrentLevel", 8);
  p.Flush();
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("over the 1 MB limit"), std::string::npos) << log.warnings[0];
  EXPECT_EQ(FileText(dir / "prefs.json"), kGoodFile);
  // Level 8 was set while saving was refused. It stayed in memory, so this flush writes it.
  p.DeleteKey("blob");
  p.Flush();
  EXPECT_EQ(ReadPrefsFile((dir / "prefs.json").string()).parsed.values.at("CurrentLevel"),
            PrefValue{int32_t{8}})
      << "saving resumes once the store fits again";
}

TEST(PrefsFile, ReadsWithoutAStore) {
  TempDir dir;
  EXPECT_EQ(ReadPrefsFile((dir / "prefs.json").string()).state, PrefsFileRead::State::Missing);
  WriteFile(dir / "prefs.json", kGoodFile);
  PrefsFileRead r = ReadPrefsFile((dir / "prefs.json").string());
  ASSERT_EQ(r.state, PrefsFileRead::State::Read) << r.reason;
  EXPECT_EQ(r.parsed.values.at("CurrentLevel"), PrefValue{int32_t{7}});
}

}  // namespace
