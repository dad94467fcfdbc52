// A skin naming a body the render system cannot get: one error naming the skin and
// the body, and the capsules drawn as before.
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

TEST_F(SkinBody, WithoutASourceTheSkinSaysSo) {
  EXPECT_EQ(Draws(), 2u);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("nothing builds bodies here"), std::string::npos) << errors_[0];
}

}  // namespace
}  // namespace rf
