// `ragfling --check-levels` on copies of the game's content with one mechanism
// or breakable miswired: each is named with its level, object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/hazards/content_copy.h"

using namespace rf::testing;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

size_t IndexOf(const json& objects, const std::string& name) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].value("name", "") == name) return i;
  throw std::runtime_error("no object " + name);
}

// Edits one prefab instance of a level; returns where the check names it,
// "scenes/LEVEL.json: /objects/N".
std::string EditInstance(const ContentCopy& c, const std::string& level, const std::string& name,
                         const std::function<void(json&)>& change) {
  size_t at = 0;
  c.Edit("scenes/" + level + ".json", [&](json& doc) {
    at = IndexOf(doc["objects"], name);
    change(doc["objects"][at]);
  });
  return "scenes/" + level + ".json: /objects/" + std::to_string(at);
}

// Sets fields of one component inside a prefab instance.
std::string Override(const ContentCopy& c, const std::string& level, const std::string& name,
                     const std::string& path, const std::string& type, const json& fields) {
  return EditInstance(c, level, name, [&](json& instance) {
    instance["overrides"][path]["components"][type] = fields;
  });
}

struct Damage {
  const char* what;
  // Damages the copy; returns where the check names the fault.
  std::function<std::string(const ContentCopy&)> apply;
  std::string line;  // what the check says after the place
};

const std::vector<Damage> kDamages = {
    {"a pane without its shattered versions",
     [](auto& c) {
       return Override(c, "level012", "PaneLeft", "Pane", "BreakGlass",
                       {{"BrokenGlassGO", json::array()}});
     },
     "object 'PaneLeft/Pane', BreakGlass.BrokenGlassGO: no shattered "
     "version: a break only makes the pane vanish"},
    {"a treadmill without its magnet",
     [](auto& c) {
       return Override(c, "level009", "Treadmill", "Belt", "Treadmill", {{"magnetForce", nullptr}});
     },
     "object 'Treadmill/Belt', Treadmill.magnetForce: no magnet object to switch on"},
    {"a tank whose parts the level does not list",
     [](auto& c) {
       EditInstance(c, "level022", "Level", [](json& level) {
         for (json& comp : level["components"])
           if (comp["type"] == "LevelManager") comp["fields"].erase("partsToEffectTankLevel");
       });
       return EditInstance(c, "level022", "Tank", [](json&) {});
     },
     "object 'Tank/Hull', collisionOnBreaker: the level's LevelManager "
     "lists no partsToEffectTankLevel to release"},
};

TEST(HazardContentCheck, EachMiswiringIsNamed) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    ContentCopy copy;
    std::string place = d.apply(copy);
    ProcessResult r = copy.Check();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(copy.root + "/" + place + ": " + d.line), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("1 problem"), std::string::npos) << r.output;
  }
}

}  // namespace
