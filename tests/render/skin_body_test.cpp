// A skin naming a body the render system cannot get: one error naming the skin and
// the body, and the capsules drawn as before. A body it gets is posed again each frame.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace rf {
namespace {

class SkinBody : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::move(OpenWindow({.width = 320, .height = 180, .headless = true}).value());
    render_ = &engine_.AddSystem<RenderSystem>(*window_, std::make_unique<NullBackend>());
    engine_.CreateObject("cam").AddComponent<Camera>();
    engine_.logListeners.push_back([this](LogLevel level, const std::string& m) {
      if (level == LogLevel::Error) errors_.push_back(m);
    });
    GameObject& body = engine_.CreateObject("body");
    GameObject& hips = engine_.CreateObject("hips", &body.transform());
    GameObject& head = engine_.CreateObject("head", &hips.transform());
    head.transform().setLocalPosition({0, 0.6f, 0});
    skin_ = &body.AddComponent<SkinnedMeshRenderer>();
    skin_->bones = {&hips.transform(), &head.transform()};
    skin_->body = "giant";
  }
  size_t Draws() { return render_->BuildFrame().views.at(0).meshes.size(); }

  std::unique_ptr<Window> window_;
  Engine engine_;
  RenderSystem* render_ = nullptr;
  SkinnedMeshRenderer* skin_ = nullptr;
  std::vector<std::string> errors_;
};

TEST_F(SkinBody, ABodyThatFailsToBuildIsReportedOnceAndDrawnAsCapsules) {
  render_->setBodySource(
      [](const SkinnedMeshRenderer&) -> Result<SkinMesh> { return Error{"no rig 'giant'"}; });
  EXPECT_EQ(Draws(), 2u);  // a capsule and a ball
  EXPECT_EQ(Draws(), 2u);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("body: SkinnedMeshRenderer body 'giant': no rig 'giant'"),
            std::string::npos)
      << errors_[0];
}

TEST_F(SkinBody, ABodyWithMoreBonesThanTheSkinNamesIsRefused) {
  render_->setBodySource([](const SkinnedMeshRenderer&) -> Result<SkinMesh> {
    SkinMesh m;
    m.parents = {-1, 0, 1};
    m.bindPositions.resize(3);
    return m;
  });
  EXPECT_EQ(Draws(), 2u);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("the body has 3 bones and the skin names 2"), std::string::npos)
      << errors_[0];
}

// The body is posed into meshes the render system keeps: each frame's skin is at a new
// address with a new version (so a backend refills its buffers), follows its bones, and
// a frame someone kept a copy of is not written over.
TEST_F(SkinBody, EachFrameRefillsTheBodyAndLeavesAKeptFrameAlone) {
  render_->setBodySource([](const SkinnedMeshRenderer&) -> Result<SkinMesh> {
    SkinMesh m;
    m.parents = {-1, 0};
    m.bindPositions = {{0, 0, 0}, {0, 0.6f, 0}};
    SkinSlot slot;
    slot.vertices = {{{-0.1f, 0, 0}, {0, 0, -1}, {0, 0}, 0},
                     {{0.1f, 0, 0}, {0, 0, -1}, {0, 0}, 0},
                     {{0, 0.6f, 0}, {0, 0, -1}, {0, 1}, 1}};  // on the head
    slot.triangles = {0, 1, 2};
    m.slots.push_back(slot);
    return m;
  });
  auto skinDraw = [&](const FrameScene& f) -> const MeshDraw* {
    for (const MeshDraw& d : f.views.at(0).meshes)
      if (d.streamOwner == skin_) return &d;
    return nullptr;
  };
  Transform& head = *skin_->bones[1];
  const FrameScene kept = render_->BuildFrame();
  ASSERT_TRUE(skinDraw(kept));
  const float keptX = skinDraw(kept)->mesh->vertices.at(2).x;
  const Mesh* last = skinDraw(kept)->mesh.get();
  uint64_t lastVersion = skinDraw(kept)->streamVersion;
  for (int frame = 1; frame <= 4; ++frame) {
    head.setLocalPosition({0.01f * frame, 0.6f, 0});
    const MeshDraw* d = skinDraw(render_->BuildFrame());
    ASSERT_TRUE(d) << "frame " << frame;
    EXPECT_NEAR(d->mesh->vertices.at(2).x, 0.01f * frame, 1e-5f) << "frame " << frame;
    EXPECT_NE(d->mesh.get(), last) << "frame " << frame;
    EXPECT_GT(d->streamVersion, lastVersion) << "frame " << frame;
    last = d->mesh.get();
    lastVersion = d->streamVersion;
  }
  EXPECT_EQ(skinDraw(kept)->mesh->vertices.at(2).x, keptX);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SkinBody, WithoutASourceTheSkinSaysSo) {
  EXPECT_EQ(Draws(), 2u);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("nothing builds bodies here"), std::string::npos) << errors_[0];
}

}  // namespace
}  // namespace rf
