/*
 * Exercises materials at three levels: property storage by shader, sharing or copying between
 * renderers, and loading from JSON through the engine's asset lookup. The tests that read files
 * use a fixture that points the engine's content directory at a temporary folder and registers the
 * loaders before any lookup. The last test follows values out of a material into the draw record
 * that a backend takes.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace rf {
namespace {

TEST(Material, HasExactlyItsShadersProperties) {
  struct Case {
    const char* shader;
    const char* property;
    bool present;
  };
  // Names match by exact case: Standard has "_Color", so "_color" is absent.
  const Case cases[] = {
      {"Standard", "_Color", true},         {"Standard", "_MainTex", true},
      {"Standard", "_OutlineColor", false}, {"Outline", "_OutlineColor", true},
      {"Unlit", "_Glossiness", false},      {"Beam", "_Noise", true},
      {"Standard", "_color", false},
  };
  for (auto& c : cases) {
    Material m(c.shader);
    EXPECT_EQ(m.HasProperty(c.property), c.present) << c.shader << " " << c.property;
  }
}

TEST(Material, AbsentPropertyStaysAbsentWhenWritten) {
  Material m("Standard");
  // Writing a property the shader lacks is silently dropped, so the read below gives black and not
  // the red written here.
  m.SetColor("_OutlineColor", {1, 0, 0, 1});
  EXPECT_FALSE(m.HasProperty("_OutlineColor"));
  EXPECT_EQ(m.GetColor("_OutlineColor"), Color::black());
  m.SetFloat("_Color", 3);  // wrong kind: ignored
  EXPECT_EQ(m.color(), Color::white());
}

TEST(Material, TextureOffsetAndScale) {
  Material m("Standard");
  m.setMainTextureOffset({0, 0.25f});
  // The main texture accessors and the named "_MainTex" ones share one slot: the scale set here is
  // read back by name. Offset and scale are kept even while no texture is set.
  m.setMainTextureScale({2, 3});
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0.25f));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
  EXPECT_EQ(m.mainTexture(), nullptr);
}

TEST(Renderer, MaterialIsAnOwnCopySharedMaterialIsNot) {
  Engine e;
  Material shared("Standard");
  shared.setColor({0, 1, 0, 1});
  GameObject& a = CreatePrimitive(e, PrimitiveType::Cube, "a");
  GameObject& b = CreatePrimitive(e, PrimitiveType::Cube, "b");
  auto* ra = a.GetComponent<MeshRenderer>();
  auto* rb = b.GetComponent<MeshRenderer>();
  ra->setSharedMaterial(&shared);
  rb->setSharedMaterial(&shared);
  // The first call to material() makes a copy and puts it in the renderer's slot in place of the
  // shared one. That is why sharedMaterial() on a returns the red copy at the end, while b, which
  // never asked for its own, still points at the shared material.
  Material* own = ra->material();
  ASSERT_NE(own, &shared);
  EXPECT_EQ(ra->material(), own);  // made once
  own->setColor({1, 0, 0, 1});
  EXPECT_EQ(shared.color(), Color(0, 1, 0, 1));
  EXPECT_EQ(rb->sharedMaterial(), &shared);
  shared.setColor({0, 0, 1, 1});  // a shared change no longer reaches a's copy
  EXPECT_EQ(ra->sharedMaterial()->color(), Color(1, 0, 0, 1));
}

TEST(Renderer, SkinMaterialsAreSwappedAsAWhole) {
  Engine e;
  Material skin("Standard"), grey("Standard");
  GameObject& go = e.CreateObject("body");
  auto& s = go.AddComponent<SkinnedMeshRenderer>();
  s.sharedMaterials = {&skin, &skin};
  // The new list replaces the old one whole, so its length may differ: two entries become three.
  s.setMaterials({&grey, &grey, &grey});
  ASSERT_EQ(s.sharedMaterials.size(), 3u);
  for (auto& m : s.sharedMaterials) EXPECT_EQ(m.get(), &grey);
}

class MaterialFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test binaries that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("rf_materials_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "materials");
    engine_.contentDir = dir_.string();
    RegisterMaterialLoader(engine_);
    RegisterTextureLoaders(engine_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // lookup reads it.
    std::ofstream(dir_ / "materials" / (name + ".json")) << text;
  }
  std::filesystem::path dir_;
  Engine engine_;
};

TEST_F(MaterialFile, LoadsPropertiesAndAMissingTextureAsAPlaceholder) {
  Write("wood", R"({"shader": "Standard", "properties": {"_Color": [0.5, 0.4, 0.3],
                   "_MainTex": {"texture": "textures/none", "scale": [2, 2]}}})");
  auto a = engine_.FindAsset("materials/wood");
  ASSERT_TRUE(a) << a.error();
  auto* m = dynamic_cast<Material*>(*a);
  ASSERT_NE(m, nullptr);
  // The file gives three numbers; alpha is filled in as 1.
  EXPECT_EQ(m->color(), Color(0.5f, 0.4f, 0.3f, 1));
  EXPECT_EQ(m->mainTextureScale(), Vector2(2, 2));
  // Nothing is written under "textures", so the name cannot be found. The material still loads,
  // with a non-null texture that is flagged as a placeholder.
  ASSERT_NE(m->mainTexture(), nullptr);
  EXPECT_TRUE(m->mainTexture()->placeholder);
  EXPECT_EQ(*engine_.FindAsset("materials/wood"), *a);  // loaded once
}

TEST_F(MaterialFile, BadFilesNameFileAndPlace) {
  struct Case {
    const char* text;
    const char* expect;
  };
  // The expected texts are fragments, searched for within the message. A fault is placed by a
  // dotted path down to the key, as in properties._MainTex.tile. The second case names no shader
  // and is judged as Standard.
  const Case cases[] = {
      {R"({"shader": "Shiny"})", "no shader 'Shiny'"},
      {R"({"properties": {"_OutlineColor": [1, 0, 0]}})",
       "properties._OutlineColor: shader Standard has no such property"},
      {R"({"properties": {"_Color": "red"}})", "properties._Color: expected"},
      {R"({"properties": {"_MainTex": {"tile": 2}}})", "properties._MainTex.tile: unknown key"},
      {R"({"colour": 1})", "colour: unknown key"},
      {R"({"shader": )", "not valid JSON"},
  };
  int i = 0;
  for (auto& c : cases) {
    // A new name for each case keeps an earlier lookup from answering for a later one.
    std::string name = "bad" + std::to_string(i++);
    Write(name, c.text);
    auto a = engine_.FindAsset("materials/" + name);
    ASSERT_FALSE(a) << c.text;
    EXPECT_NE(a.error().find(c.expect), std::string::npos) << a.error();
    EXPECT_NE(a.error().find(name + ".json"), std::string::npos) << a.error();
  }
  auto missing = engine_.FindAsset("materials/nothing");
  EXPECT_FALSE(missing);
}

TEST(MaterialLook, ReachesTheBackendThroughApplyMaterial) {
  Material outline("Outline");
  outline.SetColor("_OutlineColor", {1, 0, 0, 1});
  outline.SetFloat("_Outline", 0.05f);
  MeshDraw d;
  // Named properties become typed fields here: the shader name "Outline" turns into
  // ShaderKind::Outline and "_Outline" into a width of 0.05.
  ApplyMaterial(&outline, d);
  EXPECT_EQ(d.kind, ShaderKind::Outline);
  EXPECT_EQ(d.outlineColor, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(d.outlineWidth, 0.05f);
}

}  // namespace
}  // namespace rf
