// ragfling itself on the blades: the level checker on copies of the game's content with one blade,
// trap or electric piece of a level damaged (each miss named with its file, JSON path and object).
// The sandbox scenario is in tests/scenarios/hazards.
#include <gtest/gtest.h>

#include "tests/hazards/content_copy.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

// Gives the first match if a name occurs twice. An object without a name counts as having an empty
// one, and a name not found throws, so a renamed object in the content stops the test with a clear
// message.
size_t IndexOf(const json& objects, const std::string& name) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].value("name", "") == name) return i;
  throw std::runtime_error("no object " + name);
}

// Overrides one prefab instance of a level; returns the line the check must print about it.
std::string Override(const ContentCopy& c, const std::string& level, const std::string& name,
                     const json& overrides, const std::string& what) {
  std::string file = "scenes/" + level + ".json";
  size_t at = 0;
  // The callback fills in `at`, so the expected line can be put together only after Edit has
  // returned.
  c.Edit(file, [&](json& doc) {
    at = IndexOf(doc["objects"], name);
    // Replaces whatever overrides the instance had; nothing is merged.
    doc["objects"][at]["overrides"] = overrides;
  });
  // For a Saw at index 12 of level005 the line starts "scenes/level005.json: /objects/12: object
  // 'Saw', ".
  return file + ": /objects/" + std::to_string(at) + ": object '" + name + "', " + what;
}

// Nests the fields under the component type and "components". nlohmann turns a braced list of
// pairs that each start with a string into an object, so the brace depth matters here and in the
// entries below.
json Fields(const std::string& type, const json& fields) {
  return {{"", {{"components", {{type, fields}}}}}};
}

// The damage and the line expected for it stay together: `apply` edits the copy and returns that
// line, while `what` labels a failure.
struct Damage {
  const char* what;
  std::function<std::string(const ContentCopy&)> apply;  // the line the check must print
};

const std::vector<Damage> kDamages = {
    {"a socket without its sparks",
     [](auto& c) {
       return Override(c, "level015", "ElectricSocket",
                       Fields("electricSocket", {{"particlePrefab", nullptr}}),
                       "electricSocket.particlePrefab: no spark effect to copy, so the shock "
                       "shows nothing");
     }},
    {"a tower without its sparks",
     [](auto& c) {
       return Override(c, "level015", "ElectricTower",
                       Fields("electricTower", {{"electricParticles", nullptr}}),
                       "electricTower.electricParticles: no spark effect to switch on, so the "
                       "shock shows nothing");
     }},
    {"a tower whose sparks already show",
     [](auto& c) {
       return Override(c, "level015", "ElectricTower", {{"Sparks", {{"active", true}}}},
                       "electricTower.electricParticles: 'ElectricTower/Sparks' is active in "
                       "the scene before any shock");
     }},
    {"a bear trap without its saws",
     [](auto& c) {
       // Both jaws lose their teeth, because a saw anywhere under the trap would be enough for the
       // check.
       return Override(
           c, "level005", "BearTrap",
           {{"JawLeft/Teeth", {{"active", false}}}, {"JawRight/Teeth", {{"active", false}}}},
           "BearTrap: no saw on its object or under it, so the closing claw cuts nothing");
     }},
    {"a bear trap that cannot be sprung",
     [](auto& c) {
       // The collider stays but becomes solid, so it no longer counts as the trigger.
       return Override(c, "level005", "BearTrap", Fields("BoxCollider", {{"isTrigger", false}}),
                       "BearTrap: no trigger collider on its object, so no ragdoll part can "
                       "spring it");
     }},
    {"a silent saw",
     [](auto& c) {
       return Override(c, "level005", "Saw", Fields("BladeSawSound", {{"bladeSoundClip", nullptr}}),
                       "BladeSawSound.bladeSoundClip: no clip, so the blade stays silent");
     }},
    {"a saw nothing can touch",
     [](auto& c) {
       return Override(c, "level005", "Saw", Fields("MeshCollider", {{"enabled", false}}),
                       "saw: no solid collider on its object, so no ragdoll part can touch the "
                       "blade");
     }},
};

// Looks for a substring, so a printed line may carry more text around the expected one.
bool Has(const std::vector<std::string>& lines, const std::string& want) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(want) != std::string::npos; });
}

TEST(BladesLevelCheck, EachMissIsNamedWithItsFileAndPlace) {
  for (const Damage& d : kDamages) {
    // A fresh copy for each entry, so damages do not add up and one miss cannot hide another.
    ContentCopy c;
    std::string want = d.apply(c);
    // Starts at 0, so a code that was not set would fail the check for 1.
    int exitCode = 0;
    std::vector<std::string> lines = c.CheckLines(exitCode);
    EXPECT_EQ(exitCode, 1) << d.what;
    EXPECT_TRUE(Has(lines, want)) << d.what << ": expected\n  " << want << "\nnot among:\n"
                                  << ::testing::PrintToString(lines);
  }
}

}  // namespace
