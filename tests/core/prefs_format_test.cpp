/*
 * Checks how entries in the preferences JSON become typed values, and how values survive being
 * written and read again. The first test hands text straight to ParsePrefs; the others use a file
 * in a TempDir, where one store saves by the time its scope ends and a second store reads the
 * result. That scope matters, since the second store must not open before the first has written.
 * Bad entries are mostly tested next to a good CurrentLevel, so damage spreading to a neighbour
 * would be noticed.
 */
#include "engine/core/prefs_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/core/prefs.h"
#include "tests/core/temp_dir.h"

using namespace rf;
using rf::testing::FileText;
using rf::testing::TempDir;
using rf::testing::WriteFile;
namespace fs = std::filesystem;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The entry is pasted in as raw text after the key "a". A caller can therefore close that value
// and add further keys, as the last test does with "b".
std::string FileWith(const std::string& entry) {
  return R"({"format": 1, "values": {"CurrentLevel": {"int": 7}, "a": )" + entry + "}}";
}

TEST(PrefsFormat, EachEntryIsReadOrDroppedAlone) {
  struct Case {
    const char* entry;
    std::optional<PrefValue> read;  // none: dropped
    const char* why = "";
  };
  // The whole-number cases sit on and beyond the int32 range. 18446744073709551615 is 2^64 - 1,
  // which would turn into -1 and seem to fit if it were read as a signed 64-bit number. 1e39 is
  // above the largest float, about 3.4e38. Infinities are written as texts because JSON has no
  // number for them.
  const Case cases[] = {
      {R"({"int": -2147483648})", int32_t{INT32_MIN}},
      {R"({"int": 2147483647})", int32_t{INT32_MAX}},
      {R"({"float": 0.25})", 0.25f},
      {R"({"float": "inf"})", kInf},
      {R"({"float": "-inf"})", -kInf},
      {R"({"text": "r\"ag"})", std::string("r\"ag")},
      {R"(5)", {}, "not one"},
      {R"({"int": 99999999999})", {}, "32-bit range"},
      {R"({"int": 18446744073709551615})", {}, "32-bit range"},
      {R"({"int": 1.5})", {}, "not a whole number"},
      {R"({"float": 1e39})", {}, "float range"},
      {R"({"float": null})", {}, "not a number"},
      {R"({"float": "fast"})", {}, "neither a number"},
      {R"({"text": 3})", {}, "not a text"},
      {R"({"int": 1, "float": 2})", {}, "not one"},
      {R"({"bool": true})", {}, "no int, float or text"},
  };
  for (const Case& c : cases) {
    Result<ParsedPrefs> parsed = ParsePrefs(FileWith(c.entry));
    // A dropped entry is not a parse failure, so this must hold for the bad cases too.
    ASSERT_TRUE(parsed) << c.entry << ": " << parsed.error();
    EXPECT_EQ(parsed->values.at("CurrentLevel"), PrefValue{int32_t{7}}) << c.entry;
    if (c.read) {
      EXPECT_EQ(parsed->values.at("a"), *c.read) << c.entry;
      EXPECT_TRUE(parsed->dropped.empty()) << c.entry;
      continue;
    }
    EXPECT_EQ(parsed->values.count("a"), 0u) << c.entry;
    ASSERT_EQ(parsed->dropped.size(), 1u) << c.entry;
    // A search with rfind from position 0 can match only at the start, so the message has to begin
    // with the key.
    EXPECT_EQ(parsed->dropped[0].rfind("\"a\" (", 0), 0u) << parsed->dropped[0];
    EXPECT_NE(parsed->dropped[0].find(c.why), std::string::npos) << parsed->dropped[0];
  }
  // Kept out of the table because NaN is not equal to itself, so the comparison there would fail
  // even on a correct read.
  EXPECT_TRUE(
      std::isnan(std::get<float>(ParsePrefs(FileWith(R"({"float": "nan"})"))->values["a"])));
}

TEST(PrefsFormat, NonFiniteAndExtremeFloatsRoundTripThroughTheFile) {
  TempDir dir;
  const float values[] = {kInf,
                          -kInf,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -0.0f,
                          0.1f};
  {
    Preferences p;
    p.Open(dir.path.string(), nullptr);
    p.SetFloat("huge", static_cast<float>(1e39));  // becomes inf once stored
    for (size_t i = 0; i < std::size(values); ++i) p.SetFloat("f" + std::to_string(i), values[i]);
    p.SetInt("CurrentLevel", 12);
  }
  EXPECT_NE(FileText(dir / "prefs.json").find(R"("float": "-inf")"), std::string::npos);
  std::string warning;
  Preferences again;
  again.Open(dir.path.string(), [&](const std::string& w) { warning += w; });
  EXPECT_EQ(warning, "");
  EXPECT_EQ(again.GetInt("CurrentLevel"), 12);
  EXPECT_EQ(again.GetFloat("huge"), kInf);
  for (size_t i = 0; i < std::size(values); ++i) {
    // The default 99 is none of the stored values, so a key lost on the way cannot pass as a
    // match.
    float got = again.GetFloat("f" + std::to_string(i), 99);
    // The bytes are compared because -0.0f == 0.0f holds and would hide a lost sign. For NaN it is
    // enough that some NaN comes back.
    if (std::isnan(values[i]))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(std::memcmp(&got, &values[i], sizeof got), 0) << values[i] << " read " << got;
  }
}

TEST(PrefsFormat, TextsThatAreNotUtf8AreSavedReadably) {
  TempDir dir;
  {
    Preferences p;
    p.Open(dir.path.string(), nullptr);
    // The bytes ff and fe occur nowhere in valid UTF-8. Each is replaced by U+FFFD, which is ef bf
    // bd in UTF-8, so two bad bytes become six.
    p.SetString("name", "ok\xff\xfe");
    // A lone lead byte used as a key. It must not make the file unreadable for the next start.
    p.SetInt("\xc3", 1);
  }
  std::string warning;
  Preferences again;
  again.Open(dir.path.string(), [&](const std::string& w) { warning += w; });
  EXPECT_EQ(warning, "");
  EXPECT_EQ(again.GetString("name"), "ok\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(PrefsFormat, ABadEntryIsDroppedAloneAndTheOriginalKeptAside) {
  TempDir dir;
  const std::string original = FileWith(R"({"float": null}, "b": {"int": "x"})");
  WriteFile(dir / "prefs.json", original);
  std::vector<std::string> warnings;
  {
    Preferences p;
    p.Open(dir.path.string(), [&](const std::string& w) { warnings.push_back(w); });
    EXPECT_EQ(p.GetInt("CurrentLevel"), 7) << "the good key beside the bad ones is kept";
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_FALSE(p.HasKey("b"));
  }
  // Two entries were dropped, but they share one warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("dropped \"a\" (\"float\" is not a number), \"b\""), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[0].find("prefs.json.corrupt-1"), std::string::npos) << warnings[0];
  EXPECT_EQ(FileText(dir / "prefs.json.corrupt-1"), original);
  // Saved again without them, so the next start is clean.
  warnings.clear();
  Preferences again;
  again.Open(dir.path.string(), [&](const std::string& w) { warnings.push_back(w); });
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(again.GetInt("CurrentLevel"), 7);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt-2"));
}

}  // namespace
