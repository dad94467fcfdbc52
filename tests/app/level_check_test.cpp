// `ragfling --check-levels` on copies of the game's own content, each with one
// kind of damage a level author (or a hostile one) could do: every damage is
// named with its file and place, and the run exits 1; the real content passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/hazards/content_copy.h"

using namespace rf::testing;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Paths are relative to the content folder. They serve both to edit the copy and to build the
// expected lines, and the tests put the copy's root in front when they compare.
const std::string kLevel = "scenes/level001.json";
const std::string kRagdoll = "prefabs/ragdoll_old.json";

// Returns the first entry with that name; entries without a name are passed over. Throwing when
// there is none makes a renamed object in the content fail the test at once, instead of damaging
// nothing.
size_t IndexOf(const json& objects, const std::string& name) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].value("name", "") == name) return i;
  throw std::runtime_error("no object " + name);
}

// The reference points into the array itself, so adding or erasing entries can leave it dangling.
// Look the object up again after such a change.
json& Named(json& objects, const std::string& name) { return objects[IndexOf(objects, name)]; }

// Finds the first component of the type. An object without components ends in the throw as well.
json& Component(json& object, const std::string& type) {
  for (json& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type);
}

// The hips are the first child of the prefab's root. The expected places that start with
// /root/children/0 rest on the same order.
json& Hips(json& prefab) { return prefab["root"]["children"][0]; }

void EditLevel(const ContentCopy& c, const std::function<void(json& objects)>& change) {
  c.Edit(kLevel, [&](json& doc) { change(doc["objects"]); });
}

// Where an object of level001 stands in its file: the entry of the object, or
// of the prefab instance it comes from.
std::string PointerOf(const ContentCopy& c, const std::string& path) {
  // Reads the copy as it is now, so call this after the damage is done: an edit that adds or
  // erases objects shifts the indices.
  json doc = c.Read(kLevel);
  json* list = &doc["objects"];
  std::string at = "/objects", pointer;
  std::istringstream steps(path);
  for (std::string step; std::getline(steps, step, '/');) {
    // An object without children leaves a null here, and the walk ends with the pointer of the
    // last object found. The null is only put into this local document, not into the file.
    if (!list->is_array()) break;
    size_t i = IndexOf(*list, step);
    pointer = at + "/" + std::to_string(i);
    // The parts of a prefab instance stand in another file, so the walk stops at the instance.
    // With Character at index 5 and the ragdoll as its child 2, the path
    // Character/oldRagdoll/mixamorig:Hips gives /objects/5/children/2.
    if ((*list)[i].contains("prefab")) break;
    at = pointer + "/children";
    list = &(*list)[i]["children"];
  }
  return pointer;
}

// What level001 says about one object: "scenes/level001.json: /objects/N: object 'PATH': WHAT".
std::string About(const ContentCopy& c, const std::string& path, const std::string& what) {
  return kLevel + ": " + PointerOf(c, path) + ": object '" + path + "': " + what;
}

// What level001 lacks as a whole.
std::string Lacks(const std::string& what) { return kLevel + ": /objects: " + what; }

// Pads to two digits: 3 gives chain/p03 and 12 gives chain/p12. The name has no folder or
// extension, as a "prefab" field wants it; the file itself is written as prefabs/chain/p03.json.
std::string ChainFile(int i) {
  return std::string(i < 10 ? "chain/p0" : "chain/p") + std::to_string(i);
}

// chain/pNN instances chain/pNN+1 twice: 2^21 objects from 21 small files.
std::vector<std::string> AddDoublingChain(const ContentCopy& c) {
  std::string chain;
  // Link i is instanced 2^i times, so links 0 to 20 make 2^21 - 1 = 2097151 objects, far over the
  // limit of 20000. The expected message lists every link, which is why the chain text grows along
  // with the files.
  for (int i = 0; i < 21; ++i) {
    json kids = json::array();
    // The last link keeps its empty list of children, which ends the chain.
    if (i < 20) kids = {{{"prefab", ChainFile(i + 1)}}, {{"prefab", ChainFile(i + 1)}}};
    c.Write("prefabs/" + ChainFile(i) + ".json", {{"root", {{"name", "n"}, {"children", kids}}}});
    chain += (i ? " -> " : "") + ChainFile(i);
  }
  size_t at = 0;
  EditLevel(c, [&](json& objects) {
    // The size before the push is the index the new object gets.
    at = objects.size();
    objects.push_back({{"prefab", ChainFile(0)}});
  });
  return {kLevel + ": /objects/" + std::to_string(at) +
          "/prefab: more than 20000 objects, the most one scene may have; building stopped in the "
          "prefab chain " +
          chain};
}

// Moves both ragdolls of level001's character.
void MoveRagdolls(const ContentCopy& c, json position) {
  EditLevel(c, [&](json& o) {
    // The ragdolls are the children that come from a prefab, so the Controls object beside them
    // stays where it is. The position is the one inside Character, not in the world.
    for (json& kid : Named(o, "Character")["children"])
      if (kid.contains("prefab")) kid["transform"]["position"] = position;
  });
}

// Builds the full message for one ragdoll. Only the nearest part and the reason differ between
// cases, so a change to the reach rule's wording is made here and in the level013 text further
// down.
std::string OutOfReach(const ContentCopy& c, const std::string& ragdoll, const std::string& part,
                       const std::string& why) {
  return About(c, "Character/" + ragdoll,
               "out of the drag's reach from 'Main Camera': a press pulls a part tagged "
               "\"ragdoll\" that shows in the view, above its bottom tenth, within 5 m of the "
               "point 10 m from the camera along the press's ray; its nearest part, '" +
                   part + "', " + why);
}

// One entry does the damage and says what must be printed, because many expected places hold an
// index that is known only from the edited file.
struct Damage {
  const char* what;
  // Damages the copy; returns lines the check must print, from the content folder on.
  std::function<std::vector<std::string>(const ContentCopy&)> apply;
};

// Each entry runs on a fresh copy, so damages never add up. An entry lists lines that must appear;
// the check may print others too, as one damage can have several effects.
const std::vector<Damage> kDamages = {
    {"zero scale on the ground",
     [](auto& c) {
       EditLevel(c, [](json& o) {
         // A single zero axis is enough to be reported.
         Named(o, "Ground")["transform"]["scale"] = json::array({40, 0, 8});
       });
       return std::vector{
           About(c, "Ground", "scale (40, 0, 8) is zero or not finite on a physics object")};
     }},
    {"zero scale on the character",
     [](auto& c) {
       // The character is reported for what hangs below it: its scale applies to the physics
       // objects under it, hence "above physics objects" in the message.
       EditLevel(c, [](json& o) {
         Named(o, "Character")["transform"]["scale"] = json::array({0, 0, 0});
       });
       return std::vector{
           About(c, "Character", "scale (0, 0, 0) is zero or not finite above physics objects")};
     }},
    {"zero scale on a ragdoll part",
     [](auto& c) {
       // The damage is in the prefab's file, but the expected line names the level's file and the
       // instance entry, with the path down to the part. Problems that show only once the level is
       // built are placed there.
       c.Edit(kRagdoll, [](json& p) {
         Hips(p)["children"][0]["transform"]["scale"] = json::array({1, 0, 1});
       });
       return std::vector{About(c, "Character/oldRagdoll/mixamorig:Hips/mixamorig:LeftUpLeg",
                                "scale (1, 0, 1) is zero or not finite on a physics object")};
     }},
    {"a far position",
     [](auto& c) {
       EditLevel(c, [](json& o) {
         Named(o, "Crate")["transform"]["position"] = json::array({1e30, 0.5, 0});
       });
       return std::vector{
           About(c, "Crate", "position (1e+30, 0.5, 0) is more than 10 km from the origin")};
     }},
    {"a huge box",
     [](auto& c) {
       // The expected width of 3e+38 is three times the size written here, so the check does not
       // just repeat the field.
       EditLevel(c, [](json& o) {
         Component(Named(o, "Platform"), "BoxCollider")["fields"]["size"] =
             json::array({1e38, 1, 1});
       });
       return std::vector{About(c, "Platform", "BoxCollider is 3e+38 m across, more than 10 km")};
     }},
    {"a huge ragdoll mass",
     [](auto& c) {
       // The mass is positive, so it is not refused as a bad field the way -5 is in the shared
       // prefab test. It breaks the upper limit of 10^6 kg instead.
       c.Edit(kRagdoll, [](json& p) { Component(Hips(p), "Rigidbody")["fields"]["mass"] = 1e38; });
       return std::vector{About(c, "Character/oldRagdoll/mixamorig:Hips",
                                "Rigidbody mass 1e+38 kg is more than 10^6 kg")};
     }},
    {"ragdolls behind the camera",
     [](auto& c) {
       MoveRagdolls(c, {-4, 5, -30});
       return std::vector{OutOfReach(c, "oldRagdoll", "mixamorig:Hips", "is behind the camera"),
                          OutOfReach(c, "newRagdoll", "mixamorig:Hips", "is behind the camera")};
     }},
    {"ragdolls in view but too deep to pull",
     [](auto& c) {
       // The distance is measured from the point 10 m along the ray, not from the camera, and 60.1
       // m is far beyond the 5 m allowed. The nearest part is a foot here, not the hips.
       MoveRagdolls(c, {-4, 5, 60});
       return std::vector{
           OutOfReach(c, "oldRagdoll", "mixamorig:RightFoot", "is 60.1 m from that point")};
     }},
    {"ragdolls under the out-of-world net",
     [](auto& c) {
       MoveRagdolls(c, {-4, -30, 0});
       // The floor's top is at 0 and the net 10 m under it; the rigs' hips differ.
       auto under = [&](const std::string& ragdoll, const std::string& hips) {
         return About(c, "Character/" + ragdoll,
                      "its hips start at a height of " + hips +
                          " m, under the out-of-world net at -10 m, so "
                          "the level reloads before it can be played");
       };
       return std::vector{under("oldRagdoll", "-29"), under("newRagdoll", "-29.18")};
     }},
    {"a drag controller without a camera",
     [](auto& c) {
       EditLevel(c, [](json& o) {
         // Controls is the first child of Character in this level; the entries below that change
         // the drag rely on it too.
         Component(Named(o, "Character")["children"][0], "forcePoint")["fields"].erase(
             "mainCamera");
       });
       return std::vector{
           About(c, "Character/Controls", "forcePoint has no mainCamera, so no press can pick")};
     }},
    {"a camera without its tag",
     [](auto& c) {
       EditLevel(c, [](json& o) { Named(o, "Main Camera")["tag"] = "Untagged"; });
       return std::vector{About(c, "Main Camera",
                                "its camera is tagged \"Untagged\", but the level needs exactly "
                                "one camera tagged \"MainCamera\"")};
     }},
    {"no camera at all",
     [](auto& c) {
       EditLevel(c, [](json& o) {
         o.erase(IndexOf(o, "Main Camera"));
         // The reference goes along with the camera. Left in place it would name an object that no
         // longer exists, which is a different problem, covered by the missing reference entry.
         Component(Named(o, "Character")["children"][0], "forcePoint")["fields"].erase(
             "mainCamera");
       });
       return std::vector{
           Lacks("no camera tagged \"MainCamera\": the level has no camera at all"),
           About(c, "Character/Controls", "forcePoint has no mainCamera, so no press can pick")};
     }},
    {"a second camera tagged MainCamera that the drag looks through",
     [](auto& c) {
       EditLevel(c, [](json& o) {
         // A copy, not a reference, since push_back can move the array. It goes to the end, so
         // 'Main Camera' stays the first tagged camera and the copy is the one reported as second.
         json second = Named(o, "Main Camera");
         second["name"] = "Overview";
         o.push_back(second);
         Component(Named(o, "Character")["children"][0], "forcePoint")["fields"]["mainCamera"] =
             json::object({{"ref", "Overview"}, {"component", "Camera"}});
       });
       return std::vector{
           About(c, "Overview",
                 "a second camera tagged \"MainCamera\" (the first is 'Main Camera'): the level "
                 "must have exactly one"),
           About(c, "Character/Controls",
                 "forcePoint.mainCamera is 'Overview', not the camera tagged \"MainCamera\" "
                 "('Main Camera') the walls and the follow use")};
     }},
    {"ground without its tag",
     [](auto& c) {
       EditLevel(c, [](json& o) { Named(o, "Ground")["tag"] = "Untagged"; });
       // What is missing has no entry of its own to point at, so the expected line names the
       // level's whole object list.
       return std::vector{
           Lacks("nothing tagged \"ground\" with a solid collider: landings break nothing and "
                 "the out-of-world net has no floor to measure from")};
     }},
    {"a side wall without its tag",
     [](auto& c) {
       EditLevel(c, [](json& o) { Named(o, "leftWall")["tag"] = "Untagged"; });
       return std::vector{
           Lacks("nothing tagged \"leftWall\" with a solid collider: a fling can "
                 "send the ragdoll out of the set")};
     }},
    {"no LevelManager",
     [](auto& c) {
       EditLevel(c, [](json& o) { RemoveComponents(Named(o, "Level"), "LevelManager"); });
       return std::vector{Lacks("no LevelManager: the level never starts nor ends")};
     }},
    {"no ragdoll switcher",
     [](auto& c) {
       EditLevel(c, [](json& o) { RemoveComponents(Named(o, "Level"), "ragdollSwitcherAB"); });
       return std::vector{
           Lacks("no ragdollSwitcherAB: neither ragdoll is turned on when the level starts")};
     }},
    {"a switcher without the new rig",
     [](auto& c) {
       std::string at;
       EditLevel(c, [&](json& o) {
         // The switcher is component 1 of 'Level', and the manager is component 0 in a later
         // entry. Reordering these components in level001 means changing the numbers here.
         at = "/objects/" + std::to_string(IndexOf(o, "Level")) + "/components/1/fields/newRagdoll";
         // The expected place ends in the field that is erased here: it says where the field
         // belongs, although the file no longer has it.
         Component(Named(o, "Level"), "ragdollSwitcherAB")["fields"].erase("newRagdoll");
       });
       return std::vector{kLevel + ": " + at +
                          ": object 'Level', ragdollSwitcherAB.newRagdoll: not set: levels 11 on "
                          "play no ragdoll"};
     }},
    {"no drag controller",
     [](auto& c) {
       EditLevel(c, [](json& o) {
         RemoveComponents(Named(o, "Character")["children"][0], "forcePoint");
       });
       return std::vector{
           Lacks("no drag controller (a forcePoint, forcePointObi or forcePointNotForce)")};
     }},
    {"a drag without its picker",
     [](auto& c) {
       std::string at;
       EditLevel(c, [&](json& o) {
         // The place is that of forcePoint, the component that needs the picker, not of the picker
         // that was removed. It stays component 0 after the removal.
         at = "/objects/" + std::to_string(IndexOf(o, "Character")) +
              "/children/0/components/0/fields/selectNearestJoint";
         RemoveComponents(Named(o, "Character")["children"][0], "selectNearestJoint");
       });
       return std::vector{kLevel + ": " + at +
                          ": object 'Character/Controls', forcePoint.selectNearestJoint: no "
                          "selectNearestJoint on this object, so nothing is picked"};
     }},
    {"a camera that follows nothing",
     [](auto& c) {
       std::string at;
       EditLevel(c, [&](json& o) {
         // cameraFollow is component 2 of the camera object.
         at = "/objects/" + std::to_string(IndexOf(o, "Main Camera")) +
              "/components/2/fields/target";
         Component(Named(o, "Main Camera"), "cameraFollow")["fields"].erase("target");
       });
       return std::vector{kLevel + ": " + at +
                          ": object 'Main Camera', cameraFollow.target: not set, so the camera "
                          "never follows the ragdoll"};
     }},
    {"a level manager without its break effect",
     [](auto& c) {
       std::string at;
       EditLevel(c, [&](json& o) {
         at = "/objects/" + std::to_string(IndexOf(o, "Level")) +
              "/components/0/fields/ragdollBreakPart2";
         Component(Named(o, "Level"), "LevelManager")["fields"].erase("ragdollBreakPart2");
       });
       return std::vector{kLevel + ": " + at +
                          ": object 'Level', LevelManager.ragdollBreakPart2: not set, so the "
                          "ragdoll breaks without its effect"};
     }},
    {"a drag on the rig the switcher leaves off",
     [](auto& c) {
       EditLevel(c, [](json& o) {
         // The old rig plays levels 1 to 10, so in level 1 a drag on the new rig would pull one
         // that is off. The level015 case further down is the reverse.
         Component(Named(o, "Character")["children"][0], "forcePoint")["fields"]["ragdollPuppet"] =
             json::object({{"ref", "Character/newRagdoll"}, {"component", "RagdollPuppet"}});
       });
       return std::vector{About(c, "Character/Controls",
                                "forcePoint.ragdollPuppet is on 'Character/newRagdoll', but in "
                                "level 1 the switcher turns on 'Character/oldRagdoll' (the old "
                                "rig plays levels 1 to 10)")};
     }},
    {"a missing reference",
     [](auto& c) {
       size_t at = 0;
       EditLevel(c, [&](json& o) {
         at = IndexOf(o, "Character");
         // One letter is missing from the name, so the reference fits no object. The message
         // carries the field's place and the name as written.
         Component(o[at]["children"][0], "forcePoint")["fields"]["mainCamera"] =
             json::object({{"ref", "Main Camra"}, {"component", "Camera"}});
       });
       return std::vector{kLevel + ": /objects/" + std::to_string(at) +
                          "/children/0/components/0/fields/mainCamera: cannot find 'Main Camra' "
                          "in this scene: no top-level object 'Main Camra'"};
     }},
    {"an unknown component",
     [](auto& c) {
       std::string at;
       EditLevel(c, [&](json& o) {
         json& comps = Named(o, "Crate")["components"];
         // The index is taken before the push, so it is that of the new component. The type
         // differs from Rigidbody only in one capital, which is close enough for the suggestion.
         at = "/objects/" + std::to_string(IndexOf(o, "Crate")) + "/components/" +
              std::to_string(comps.size());
         comps.push_back({{"type", "RigidBody"}});
       });
       return std::vector{kLevel + ": " + at +
                          "/type: unknown component type 'RigidBody' (did you mean 'Rigidbody'?)"};
     }},
    {"a prefab chain that doubles 21 times", [](auto& c) { return AddDoublingChain(c); }},
    {"a component's own expectations, at their place in the file",
     [](auto& c) {
       std::string at;
       EditLevel(c, [&](json& o) {
         // One new object must give two lines, one at the component and one at its field: it has
         // neither target nor tap, and 99 s is over the limit of 30 s.
         at = "/objects/" + std::to_string(o.size()) + "/components/0";
         o.push_back({{"name", "Hint"},
                      {"components", {{{"type", "BotHint"}, {"fields", {{"holdSeconds", 99}}}}}}});
       });
       return std::vector{
           kLevel + ": " + at +
               ": object 'Hint', BotHint: neither a target nor a tap: the hint "
               "changes nothing",
           kLevel + ": " + at +
               "/fields/holdSeconds: object 'Hint', BotHint.holdSeconds: should be between 0 "
               "and 30 s"};
     }},
};

// A newline at the end of the text adds no empty line, so the last entry is the line with the
// count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

// The base for the other tests: the untouched content prints nothing but the count, so whatever
// they see comes from their damage.
TEST(LevelCheck, TheGamesContentPasses) {
  ContentCopy copy;
  ProcessResult r = copy.Check();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "0 problems\n");
}

TEST(LevelCheck, EveryDamageIsNamedWithItsFileAndPlace) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    ContentCopy copy;
    std::vector<std::string> expected = d.apply(copy);
    ProcessResult r = copy.Check();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    auto lines = Lines(r.output);
    ASSERT_FALSE(lines.empty());
    // The last line is the count and each line before it is one problem: three lines must end in
    // "2 problems", two in "1 problem".
    size_t problems = lines.size() - 1;
    EXPECT_EQ(lines.back(), std::to_string(problems) + (problems == 1 ? " problem" : " problems"))
        << "one line per problem, then the count";
    // Each wanted line must match a whole line of the output, with the copy's root in front; their
    // order does not matter.
    for (const std::string& want : expected)
      EXPECT_NE(std::find(lines.begin(), lines.end(), copy.root + "/" + want), lines.end())
          << "missing: " << want << "\n"
          << r.output;
  }
}

// Every level instances the ragdoll prefab: its fault is one problem, listed once.
TEST(LevelCheck, AFaultInASharedPrefabIsListedOnce) {
  ContentCopy copy;
  copy.Edit(kRagdoll, [](json& p) { Component(Hips(p), "Rigidbody")["fields"]["mass"] = -5; });
  ProcessResult r = copy.Check();
  EXPECT_EQ(r.exitCode, 1) << r.output;
  // The whole output is compared, since a search for the line would also pass if it were printed
  // once per level. A mass of -5 is wrong in the field itself, so the place is in the prefab's
  // file, unlike the damages that show only in the built level.
  EXPECT_EQ(r.output, copy.root + "/" + kRagdoll +
                          ": /root/children/0/components/1/fields/mass: mass must be more than 0 "
                          "(kg), got -5.000000\n1 problem\n");
}

// The second manager removes its object while the level loads; the next load
// must not read it after it is freed.
TEST(LevelCheck, ASecondLevelManagerIsNamedAndTheNextLoadIsSafe) {
  ContentCopy copy;
  EditLevel(copy, [](json& o) {
    json second = Component(Named(o, "Level"), "LevelManager");  // a copy, its fields set
    // Added at the end, so the manager on 'Level' stays the first one and 'Level2' is the one to
    // be named.
    o.push_back({{"name", "Level2"}, {"components", {second}}});
  });
  ProcessResult r = copy.Check();
  EXPECT_EQ(r.exitCode, 1) << r.output;
  // An exact match again: the copied manager has its fields, so the only problem left is that it
  // is the second. The pointer is worked out after the edit, when 'Level2' is in the file.
  EXPECT_EQ(r.output, copy.root + "/" +
                          About(copy, "Level2",
                                "a second LevelManager (the first is on 'Level'), which removes "
                                "its own object when the level starts") +
                          "\n1 problem\n");
}

namespace {

// Later levels play the new rig, some with another kind of drag.
struct OtherLevel {
  const char* what;
  const char* file;
  std::function<void(json& objects)> damage;
  std::string says;  // the line after the content folder
};

// Holds only while Controls is the first child of Character; the expected places with /children/0
// say the same.
json& Controls(json& objects) { return Named(objects, "Character")["children"][0]; }

const std::vector<OtherLevel> kOtherLevels = {
    {"a new-rig level whose drag pulls the old rig", "scenes/level015.json",
     [](json& o) {
       // Level 15 is past the old rig's last level, 10, so the switcher turns on the new rig and a
       // drag on the old one pulls nothing that plays.
       Component(Controls(o), "forcePoint")["fields"]["ragdollPuppet"] =
           json::object({{"ref", "Character/oldRagdoll"}, {"component", "RagdollPuppet"}});
     },
     "scenes/level015.json: /objects/5/children/0: object 'Character/Controls': "
     "forcePoint.ragdollPuppet is on 'Character/oldRagdoll', but in level 15 the switcher turns "
     "on 'Character/newRagdoll' (the old rig plays levels 1 to 10)"},
    {"a soft-body drag's ragdolls out of reach", "scenes/level013.json",
     [](json& o) {
       // Moves every ragdoll under Character, but only the line for the new one is asked for, as
       // that is the rig level 13 plays.
       for (json& kid : Named(o, "Character")["children"])
         if (kid.contains("prefab")) kid["transform"]["position"] = {0, 1, -40};
     },
     "scenes/level013.json: /objects/5/children/2: object 'Character/newRagdoll': out of the "
     "drag's reach from 'Main Camera': a press pulls a part tagged \"ragdoll\" that shows in the "
     "view, above its bottom tenth, within 5 m of the point 10 m from the camera along the "
     "press's ray; its nearest part, 'mixamorig:Hips', is behind the camera"},
};

}  // namespace

TEST(LevelCheck, DamageToLaterLevelsIsNamedWithItsFileAndPlace) {
  for (const OtherLevel& l : kOtherLevels) {
    SCOPED_TRACE(l.what);
    // A fresh copy for each level, so the damage to one file is not there when the other is
    // checked.
    ContentCopy copy;
    copy.Edit(l.file, [&](json& doc) { l.damage(doc["objects"]); });
    ExpectProblem(copy, l.says);
  }
}
