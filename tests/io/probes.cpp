/*
 * Registers the probe components by name and sets up the temporary content folder and engine that
 * the scene tests share. Writing files comes first, then Open hands the folder to the engine as
 * its scene source, and Check or a scene load reads from it. Probes append their lifecycle calls
 * to one process-wide log, which the SceneTest constructor empties.
 */
#include "tests/io/probes.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "engine/reflect/register.h"

namespace rf::iotest {

// These names are the keys scene files use under "fields". sawTargetInAwake is not registered
// because Awake computes it.
RF_COMPONENT(Probe, Behaviour) {
  t.field("speed", &Probe::speed);
  t.field("count", &Probe::count);
  t.field("flag", &Probe::flag);
  t.field("id", &Probe::id);
  t.field("axis", &Probe::axis);
  t.field("tint", &Probe::tint);
  t.field("weights", &Probe::weights);
  t.field("target", &Probe::target);
  t.field("buddy", &Probe::buddy);
  t.field("paint", &Probe::paint);
}
RF_COMPONENT(Buddy, Behaviour) {
  t.field("value", &Buddy::value);
  t.field("probe", &Buddy::probe);
  // Computed from value, so there is a getter and a null in place of a setter.
  t.property<int>("doubled", &Buddy::doubled, nullptr);
}
RF_COMPONENT(Ballast, Component) { t.field("mass", &Ballast::mass); }

namespace fs = std::filesystem;

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Probe::Awake() {
  // Keeps what Awake itself saw, so a test can later tell whether references were set before it
  // ran.
  sawTargetInAwake = static_cast<bool>(target);
  Calls().push_back(id + ".Awake");
}

// The process id keeps test processes running at the same time apart, and the counter separates
// folders within one process.
ContentDir::ContentDir() {
  static std::atomic<int> counter{0};
  fs::path p = fs::temp_directory_path() /
               ("rf_io_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  // An earlier process with the same id may have left a folder behind.
  fs::remove_all(p);
  fs::create_directories(p / "scenes");
  fs::create_directories(p / "prefabs");
  path_ = p.string();
}

ContentDir::~ContentDir() {
  // With an error code the removal reports failure without throwing, which in a destructor would
  // end the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void ContentDir::Write(const std::string& relative, const std::string& text) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  // Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
  // so the text is on disk before anyone reads it.
  std::ofstream(p, std::ios::binary) << text;
}

void ContentDir::Remove(const std::string& relative) const {
  fs::remove(fs::path(path_) / relative);
}

void ContentDir::WriteBuildList(const std::vector<std::string>& scenes) const {
  std::string list;
  // {"a", "b"} becomes "a", "b" with the quotes included.
  for (auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
  Write("scenes/build.json", "{\"scenes\": [" + list + "]}");
}

std::string ContentDir::Short(std::string m) const {
  for (size_t at = m.find(path_); at != std::string::npos; at = m.find(path_, at))
    m.replace(at, path_.size(), "content");
  return m;
}

std::vector<std::string> ContentDir::Short(std::vector<std::string> ms) const {
  for (auto& m : ms) m = Short(m);
  return ms;
}

SceneTest::SceneTest() {
  Calls().clear();
  engine.RegisterAssetLoader("tints",
                             [](const std::string& path) -> Result<std::unique_ptr<Asset>> {
                               if (path == "tints/missing")
                                 return Error{"no tint file for '" + path + "'"};
                               return std::unique_ptr<Asset>(std::make_unique<Tint>());
                             });
}

SceneFiles& SceneTest::Open(const std::vector<std::string>& scenes) {
  dir.WriteBuildList(scenes);
  auto opened = SceneFiles::Open(dir.path());
  if (!opened) throw std::runtime_error(opened.error());
  // Taken before the move below, which empties the owning pointer. From then on the engine holds
  // the object and files only points to it.
  files = opened->get();
  engine.SetSceneSource(std::move(*opened));
  return *files;
}

std::vector<std::string> SceneTest::Check(const std::string& sceneText, const std::string& name) {
  dir.Write("scenes/" + name + ".json", sceneText);
  // Only the first call opens the folder, so a later Check with another name keeps the first build
  // list.
  if (!files) Open({name});
  return dir.Short(files->CheckScene(engine, name));
}

GameObject& SceneTest::Path(const std::string& path) {
  GameObject* go = engine.FindPath(path);
  if (!go) throw std::runtime_error("no object '" + path + "'");
  return *go;
}

}  // namespace rf::iotest
