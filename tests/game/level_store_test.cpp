// The level cycle against stored values it did not write itself: indices
// outside the cycle, numbers at the 32-bit edge, a kill in the middle of an
// advance.
#include <limits>

#include "engine/core/prefs_file.h"
#include "tests/core/temp_dir.h"
#include "tests/game/level_cycle_fixture.h"

using namespace rf;
using rf::testing::LevelCycle;
using rf::testing::TempDir;

namespace {

constexpr int kIntMax = std::numeric_limits<int32_t>::max();
constexpr int kIntMin = std::numeric_limits<int32_t>::min();

class LevelStore : public LevelCycle {
 protected:
  int Warnings() const {
    // Matches by the start of the line, because the stored value and the scene name in the rest of
    // it differ from case to case.
    return static_cast<int>(std::count_if(logs.begin(), logs.end(), [](const std::string& m) {
      return m.starts_with("stored CurrentLevel");
    }));
  }
  bool InBuildList(const std::string& scene) const {
    auto list = source->BuildList();
    return std::find(list.begin(), list.end(), scene) != list.end();
  }
};

TEST_F(LevelStore, AStoredIndexOutsideTheCycleIsReadAsTheWrapMakesIt) {
  struct Case {
    int stored;
    const char* scene;
  };
  // The remainder by 52 comes first, then anything outside 0..50 becomes 0. 1000 leaves 12, so
  // level013; 103 leaves 51, so level001; the largest int leaves 23, so level024. Negative values
  // keep a negative remainder and end at level001.
  const Case cases[] = {{51, "level001"},      {52, "level001"},     {103, "level001"},
                        {1000, "level013"},    {-1, "level001"},     {-7, "level001"},
                        {kIntMin, "level001"}, {kIntMax, "level024"}};
  Boot();
  int warned = 0;
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("CurrentLevel", c.stored);
    // Two reloads in a row read the same stored value twice, and the name check below reads it
    // again, yet each value may warn only once.
    gm->reloadLevel();
    gm->reloadLevel();
    Frames(2);
    EXPECT_EQ(e.GetActiveScene().name, c.scene) << c.stored;
    EXPECT_EQ(GameManager::LevelSceneName(GameManager::currentLevel()), c.scene) << c.stored;
    EXPECT_EQ(Warnings(), ++warned) << "one warning for " << c.stored;
  }
  // A name outside the build list would show up as a failed load, so the log must hold no such
  // line.
  EXPECT_EQ(logs.end(), std::find_if(logs.begin(), logs.end(), [](const std::string& m) {
              return m.find("failed to load") != std::string::npos;
            }));
  EXPECT_NE(
      std::find(logs.begin(), logs.end(),
                "stored CurrentLevel 1000 is outside the level cycle 0..50; playing level013"),
      logs.end());
}

TEST_F(LevelStore, TheGameStartsAndMovesOnFromAnIndexLeftAtTheWrap) {
  Boot(51, 52);  // a kill between the wrap's two writes, as an older build could leave
  EXPECT_EQ(e.GetActiveScene().name, "level001");
  EXPECT_EQ(Caption(), "Level 52");
  EXPECT_EQ(Warnings(), 1);
  // Goes on from the index as read, 0, and not from the stored 51, so the next level is index 1.
  gm->GoToNextLevel();
  Frames(3);
  EXPECT_EQ(e.GetActiveScene().name, "level002");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 1) << "the next advance stores a good index";
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(LevelStore, ANegativeIndexSetThroughThePropertyPlaysTheFirstLevel) {
  Boot(5, 6);
  // -7 is smaller in size than 52, so the remainder is -7 itself and the store keeps it; only the
  // reading turns it into 0.
  GameManager::setCurrentLevel(-7);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), -7) << "the setter keeps the dividend's sign";
  EXPECT_EQ(GameManager::currentLevel(), 0);
  gm->reloadLevel();
  Frames(2);
  EXPECT_EQ(e.GetActiveScene().name, "level001");
  // Index 0 has no level before it, so this logs a line instead of moving.
  gm->prevLevel();
  EXPECT_EQ(Count("already at the first level"), 1);
}

TEST_F(LevelStore, NumbersAtThe32BitEdgeNeitherOverflowNorWrap) {
  Boot(kIntMax, kIntMax);
  EXPECT_EQ(e.GetActiveScene().name, "level024");
  // Adding 1 to the stored index would overflow. The advance starts from the reading, 23, and
  // gives 24, which is level025; the caption has no wrap and stays at its largest value.
  gm->GoToNextLevel();
  Frames(3);
  EXPECT_EQ(e.GetActiveScene().name, "level025");
  EXPECT_EQ(GameManager::currentLevelText(), kIntMax) << "the caption stops at the largest value";
  EXPECT_EQ(Caption(), "Level 2147483647");
  EXPECT_TRUE(InBuildList(GameManager::LevelSceneName(GameManager::currentLevel())));
}

// Reads the file as a start after a kill at each write of an advance would.
TEST_F(LevelStore, AKillDuringTheWrapLeavesTheOldOrTheNewPlaceNeverAMix) {
  TempDir dir;
  // Opened before Boot, so that the stored place goes to this file; the hook below needs both keys
  // on disk, as at() throws on a missing one.
  e.prefs().Open(dir.path.string(), nullptr);
  Boot(50, 51);
  std::vector<std::pair<int, int>> onDisk;
  const std::string file = (dir / "prefs.json").string();
  // Called for every value the advance sets, and reads the file rather than the values in memory,
  // so it sees what a kill at that moment would leave.
  e.prefs().SetWriteHook([&](const std::string&, const Preferences::Value*) {
    const PrefValues& v = ReadPrefsFile(file).parsed.values;
    onDisk.emplace_back(std::get<int32_t>(v.at("CurrentLevel")),
                        std::get<int32_t>(v.at("currentLevelText")));
  });
  gm->GoToNextLevel();
  ASSERT_EQ(onDisk.size(), 3u) << "51, the caption, then 0, each traced";
  // While the advance runs, the file still holds the old pair at each of the three writes, so
  // neither the passing 51 nor a new caption beside an old index can be found there.
  for (auto [index, number] : onDisk) {
    EXPECT_EQ(index, 50);
    EXPECT_EQ(number, 51);
  }
  // One frame brings the finished pair to disk together.
  Frames(1);
  const PrefValues& saved = ReadPrefsFile(file).parsed.values;
  EXPECT_EQ(saved.at("CurrentLevel"), PrefValue{int32_t{0}});
  EXPECT_EQ(saved.at("currentLevelText"), PrefValue{int32_t{52}});
}

}  // namespace
