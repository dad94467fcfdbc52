// Small components with a field of every kind scene files can set, and a
// temporary content folder to write scenes and prefabs into.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/io/scene_files.h"

namespace rf::iotest {

std::vector<std::string>& Calls();  // "id.Awake", "id.Start", ...

class Buddy;

class Tint : public Asset {};

class Probe : public Behaviour {
 public:
  float speed = 0;
  int count = 0;
  bool flag = false;
  std::string id = "probe";
  Vector3 axis;
  Color tint;
  std::vector<float> weights;
  Ref<GameObject> target;
  Ref<Buddy> buddy;
  Ref<Tint> paint;
  bool sawTargetInAwake = false;

  void Awake() override;
  void OnEnable() override { Calls().push_back(id + ".OnEnable"); }
  void Start() override { Calls().push_back(id + ".Start"); }
};

class Buddy : public Behaviour {
 public:
  int value = 0;
  Ref<Probe> probe;
  int doubled() const { return value * 2; }
};

// Not a behaviour: has no enabled flag.
class Ballast : public Component {
 public:
  float mass = 1;
};

// A content folder under the system's temp folder, removed afterwards.
class ContentDir {
 public:
  ContentDir();
  ~ContentDir();
  const std::string& path() const { return path_; }
  void Write(const std::string& relative, const std::string& text) const;
  void Remove(const std::string& relative) const;
  void WriteBuildList(const std::vector<std::string>& scenes) const;
  // Messages with the folder shown as "content", as the game's own folder reads.
  std::string Short(std::string message) const;
  std::vector<std::string> Short(std::vector<std::string> messages) const;

 private:
  std::string path_;
};

// An engine reading scenes from a fresh content folder. Tint assets load for
// "tints/NAME" except "tints/missing".
struct SceneTest {
  ContentDir dir;
  Engine engine;
  SceneFiles* files = nullptr;

  SceneTest();
  // Writes scenes/build.json listing `scenes` and opens it as the scene source.
  SceneFiles& Open(const std::vector<std::string>& scenes);
  // Writes scenes/NAME.json, lists it alone and returns CheckScene's messages, shortened.
  std::vector<std::string> Check(const std::string& sceneText, const std::string& name = "s");
  GameObject& Path(const std::string& path);  // throws when there is none
};

}  // namespace rf::iotest
