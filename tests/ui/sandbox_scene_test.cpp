// The sandbox scene uses only names the registry knows, and its button works.
// A small builder of the scene file format stands in for the scene loader here.
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "hud_fixture.h"

namespace rf {
namespace {

// Resolves object references in a scene's fields against the roots that Build has collected,
// because those objects are still staged when the fields are set. Assets come from the engine.
class StagedResolver : public RefResolver {
 public:
  explicit StagedResolver(Engine& e) : engine_(e) {}
  std::vector<GameObject*> roots;
  Result<GameObject*> FindObject(const std::string& path) override {
    // "HUD/LogButton" splits into the root HUD and the rest LogButton. If several roots share a
    // name, the search goes on until one of them holds the rest.
    std::string root = path.substr(0, path.find('/'));
    std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
    for (GameObject* go : roots)
      if (go->name == root)
        if (Transform* t = go->transform().Find(rest)) return &t->gameObject();
    return Error{"no object '" + path + "'"};
  }
  Result<Asset*> FindAsset(const std::string& path) override { return engine_.FindAsset(path); }

 private:
  Engine& engine_;
};

// Field values wait here until the whole tree exists, because a reference may name an object
// further down the file. The path in where goes in front of an error.
struct PendingFields {
  Component* component;
  Json fields;
  std::string where;
};

// Creates one object with its components, then its children by recursion. On an error it returns
// at once and leaves what it made for the caller to discard. A missing name or type throws from
// at(), while keys read with value() have defaults.
Status Build(Engine& e, const Json& j, Transform* parent, std::vector<PendingFields>& pending,
             StagedResolver& refs, const std::string& where) {
  GameObject& go = e.CreateObject(j.at("name").get<std::string>(), parent);
  if (!parent) refs.roots.push_back(&go);
  go.tag = j.value("tag", "Untagged");
  go.layer = j.value("layer", 0);
  if (j.contains("transform")) {
    auto& t = j["transform"];
    Vector3 v;
    // v is applied only when the codec accepts the value; otherwise the object keeps the position
    // it has. Rotation and scale work the same way.
    if (t.contains("position") && Codec<Vector3>::Load(t["position"], v, nullptr))
      go.transform().setLocalPosition(v);
    if (t.contains("rotation") && Codec<Vector3>::Load(t["rotation"], v, nullptr))
      go.transform().setLocalEulerAngles(v);
    if (t.contains("scale") && Codec<Vector3>::Load(t["scale"], v, nullptr))
      go.transform().setLocalScale(v);
  }
  for (auto& c : j.value("components", Json::array())) {
    std::string type = c.at("type").get<std::string>();
    Component* comp = go.AddComponent(type);
    if (!comp) return Error{where + "/" + go.name + ": unknown component " + type};
    pending.push_back(
        {comp, c.value("fields", Json::object()), where + "/" + go.name + "/" + type});
  }
  for (auto& child : j.value("children", Json::array())) {
    Status s = Build(e, child, &go.transform(), pending, refs, where + "/" + go.name);
    if (!s) return s;
  }
  if (!j.value("active", true)) go.SetActive(false);
  return {};
}

// Works in two passes between BeginStaging and CommitStaged: objects first, then fields. An error
// status from either pass discards everything staged, so the active scene gets nothing from it.
Status LoadScene(Engine& e, const std::string& file) {
  std::ifstream in(file);
  // With exceptions off, bad text gives a discarded value, and so does a file that cannot be
  // opened, so both end in the error below.
  Json scene = Json::parse(in, nullptr, false);
  if (scene.is_discarded()) return Error{file + ": not JSON"};
  StagedResolver refs(e);
  std::vector<PendingFields> pending;
  e.BeginStaging();
  for (auto& o : scene.at("objects")) {
    Status s = Build(e, o, nullptr, pending, refs, "");
    // The comma operator drops the staged objects first, then returns s.
    if (!s) return e.DiscardStaged(), s;
  }
  for (auto& p : pending)
    for (auto& [field, value] : p.fields.items()) {
      Status s = SetField(*p.component, field, value, &refs);
      if (!s) return e.DiscardStaged(), Error{p.where + "." + field + ": " + s.error()};
    }
  e.CommitStaged(e.GetActiveScene().id);
  return {};
}

// SetUp destroys the fixture's canvas, so elements added in these tests need an explicit parent.
class Sandbox : public testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    engine_->Destroy(canvas_);  // the scene brings its own
    engine_->AddSystem<AudioSystem>(AudioOutput::Silent);
    const char* src = std::getenv("RF_SOURCE_DIR");
    engine_->contentDir = std::string(src ? src : ".") + "/content";
    Status s = LoadScene(*engine_, engine_->contentDir + "/scenes/sandbox.json");
    ASSERT_TRUE(s) << s.error();
    Frame();
  }
};

TEST_F(Sandbox, LoadsWithEveryPartInPlace) {
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 55);
  auto effects = engine_->FindObjectsOfType<ParticleSystem>();
  ASSERT_EQ(effects.size(), 2u);
  for (auto* ps : effects) EXPECT_TRUE(ps->isPlaying());
  auto frame = engine_->GetSystem<RenderSystem>()->BuildFrame();
  ASSERT_EQ(frame.views.size(), 1u);
  EXPECT_GE(frame.views[0].meshes.size(), 8u + 10u);  // primitives and the dummy's bones
  EXPECT_TRUE(frame.light.present);
}

TEST_F(Sandbox, TheButtonLogsALineAndClicks) {
  GameObject* button = engine_->FindPath("HUD/LogButton");
  ASSERT_NE(button, nullptr);
  auto centre = ScreenCentreOf(*button);
  ASSERT_TRUE(centre);
  EXPECT_EQ(*centre, Vector2(1280 - 24 - 110, 24 + 42));
  auto* sound = button->GetComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  // Silent before the click, so the sound found playing at the end comes from it.
  EXPECT_FALSE(sound->isPlaying());
  std::string log;  // the log lines, one a line
  engine_->logListeners.push_back([&](LogLevel, const std::string& m) { log += m + "\n"; });
  // Press and release both arrive before the next frame, and still count as a click.
  input_->Press(*centre);
  input_->Release();
  Frame();
  Frame();
  EXPECT_NE(log.find("sandbox: the button was clicked"), std::string::npos) << log;
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FALSE(sound->clip->placeholder);
}

}  // namespace
}  // namespace rf
