// The level checker on copies of the soft-body and spike levels, each missing a
// reference its drag controller or soft-body picker needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_process.h"
#include "tests/app/test_files.h"

using namespace rf::testing;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Returns a reference into the document, so a change made through it ends up in the level file
// written later. Only the given array is searched, not the children of its objects. A missing name
// throws, so a case cannot go on with a level it failed to damage.
json& Named(json& objects, const std::string& name) {
  for (json& o : objects)
    if (o.value("name", "") == name) return o;
  throw std::runtime_error("no object " + name);
}

// Finds the first component of the type, again by reference and again throwing when there is none.
json& Component(json& object, const std::string& type) {
  for (json& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type);
}

// One way to damage a level: the change is made to the level's parsed objects, and the checker
// must then report it.
struct Missing {
  const char* what;
  const char* level;
  std::function<void(json& objects)> damage;
  const char* says;  // the end of the line: "object 'PATH', TYPE.FIELD: what"
};

// The ragdoll's controller sits on the first child of "Character", which the expected paths call
// "Controls". The spike is renamed rather than removed, because the checker looks it up by name.
const std::vector<Missing> kMissing = {
    {"soft-body drag without its particle picker", "level013",
     [](json& o) {
       Component(Named(o, "Character")["children"][0], "forcePointObi")["fields"].erase(
           "obiParticlePicker");
     },
     "object 'Character/Controls', forcePointObi.obiParticlePicker: not set: a soft-body level "
     "needs its particle picker, or every press drags the ragdoll"},
    {"a particle picker without its soft body", "level023",
     [](json& o) { Component(Named(o, "Jelly"), "ParticlePicker")["fields"].erase("softBody"); },
     "object 'Jelly', ParticlePicker.softBody: not set, so a press picks nothing"},
    {"a spike level without a spike", "level024",
     [](json& o) { Named(o, "spike")["name"] = "log"; },
     "object 'Character/Controls', forcePointNotForce: no object named \"spike\" with a collider "
     "and a rigid body in the scene, so nothing can be dragged"},
    {"a spike level without the ragdoll's puppet", "level024",
     [](json& o) {
       Component(Named(o, "Character")["children"][0], "forcePointNotForce")["fields"].erase(
           "ragdollPuppet");
     },
     "object 'Character/Controls', forcePointNotForce.ragdollPuppet: not set, so the pinning "
     "never changes"},
};

// The size check must come first: with a shorter s the subtraction would wrap around and compare
// would throw.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(SoftLevelCheck, EachMissingReferenceIsNamedInItsLevel) {
  for (const Missing& m : kMissing) {
    SCOPED_TRACE(m.what);
    TempDir dir;
    std::string root = dir / "content";
    // Each case damages its own full copy, so the game's content stays as it is and damage from
    // one case does not carry into the next.
    fs::copy(RF_GAME_CONTENT_DIR, root, fs::copy_options::recursive);
    std::string file = root + "/scenes/" + m.level + ".json";
    json doc = json::parse(std::ifstream(file));
    m.damage(doc["objects"]);
    std::ofstream(file) << doc.dump(1);
    ProcessResult r =
        RunProcess(RF_RAGFLING, {"--check-levels", "--content", root, "--data-dir", dir / "data"},
                   "env SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    std::istringstream lines(r.output);
    // A line counts when it starts with the damaged file's path and ends with the expected text;
    // what lies between is left open, and other lines may appear too.
    bool found = false;
    for (std::string line; std::getline(lines, line);)
      found = found || (line.rfind(file + ": ", 0) == 0 && EndsWith(line, m.says));
    EXPECT_TRUE(found) << "missing: " << m.says << "\n" << r.output;
  }
}
