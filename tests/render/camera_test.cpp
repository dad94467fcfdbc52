/*
 * Checks the camera's conversions between screen points, world points and rays, and the choice of
 * the main camera. The fixture opens a headless window of 1280 by 720 with a backend that draws
 * nothing, so the expected pixels follow from that size: the centre is 640, 360. Screen points
 * carry their depth in z, which is what lets a point be converted to the world and back.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/render/render_system.h"

namespace rf {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::move(OpenWindow({.width = 1280, .height = 720, .headless = true}).value());
    engine_.AddSystem<RenderSystem>(*window_, std::make_unique<NullBackend>());
    GameObject& go = engine_.CreateObject("cam");
    go.tag = "MainCamera";
    cam_ = &go.AddComponent<Camera>();
  }
  // Declared before the engine so that it is destroyed after it: the render system inside the
  // engine was given a reference to this window.
  std::unique_ptr<Window> window_;
  Engine engine_;
  Camera* cam_ = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, DefaultCameraLooksAlongPlusZWithPlusXOnTheRight) {
  Vector3 centre = cam_->WorldToScreenPoint({0, 0, 10});
  ExpectNear(centre, {640, 360, 10}, 1e-3f);
  Vector3 right = cam_->WorldToScreenPoint({1, 0, 10});
  Vector3 up = cam_->WorldToScreenPoint({0, 1, 10});
  EXPECT_GT(right.x, 640);
  EXPECT_GT(up.y, 360);  // screen y grows upwards
  Ray r = cam_->ScreenPointToRay({640, 360, 0});
  ExpectNear(r.direction, {0, 0, 1}, 1e-5f);
  // A ray starts on the near plane and not at the camera, which stands at the origin here.
  EXPECT_NEAR(r.origin.z, cam_->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, ScreenToWorldAndBackForPointsAndFieldsOfView) {
  cam_->transform().setPosition({2, 3, -5});
  cam_->transform().setEulerAngles({20, -35, 0});
  const float fovs[] = {30, 60, 90};
  // Covers two opposite corners, the centre and, with -50, 900, a point outside the window, which
  // must convert just as well.
  const Vector3 screens[] = {
      {0, 0, 1}, {1280, 720, 5}, {640, 360, 10}, {100, 650, 0.5f}, {-50, 900, 40}};
  for (float fov : fovs)
    for (Vector3 s : screens) {
      cam_->fieldOfView = fov;
      Vector3 world = cam_->ScreenToWorldPoint(s);
      Vector3 back = cam_->WorldToScreenPoint(world);
      SCOPED_TRACE(testing::Message()
                   << "fov " << fov << " screen " << s.x << "," << s.y << "," << s.z);
      ExpectNear(back, s, 2e-2f);
      // The depth is measured along the camera's forward axis.
      EXPECT_NEAR(Vector3::Dot(world - cam_->transform().position(), cam_->transform().forward()),
                  s.z, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenEdgesMatchTheVerticalFieldOfView) {
  cam_->fieldOfView = 90;  // half height at depth d is d * tan(45 degrees) = d
  Vector3 top = cam_->ScreenToWorldPoint({640, 720, 4});
  Vector3 rightEdge = cam_->ScreenToWorldPoint({1280, 360, 4});
  ExpectNear(top, {0, 4, 4}, 1e-4f);
  // Half the width is half the height times the aspect ratio: 4 * 1280 / 720 = 7.11 at depth 4.
  ExpectNear(rightEdge, {4 * 1280.0f / 720.0f, 0, 4}, 1e-3f);
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughItsWorldPoint) {
  cam_->transform().setEulerAngles({10, 45, 0});
  Vector3 s{900, 200, 7};
  Ray r = cam_->ScreenPointToRay(s);
  Vector3 target = cam_->ScreenToWorldPoint(s);
  // Measured from the ray's own origin; from the camera's position the check would not prove that
  // the ray itself passes through the target.
  Vector3 toTarget = (target - r.origin).normalized();
  ExpectNear(toTarget, r.direction, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  GameObject& other = engine_.CreateObject("other");
  Camera& untagged = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam_);
  cam_->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);  // an untagged camera never counts
  other.tag = "MainCamera";
  EXPECT_EQ(Camera::main(), &untagged);
}

TEST_F(CameraTest, OrthographicKeepsSizeAtEveryDepth) {
  cam_->orthographic = true;
  cam_->orthographicSize = 5;
  // orthographicSize is half the visible height, so the top edge lies at y = 5 at both depths,
  // where a perspective view would widen with distance.
  for (float depth : {1.0f, 50.0f}) {
    Vector3 top = cam_->ScreenToWorldPoint({640, 720, depth});
    EXPECT_NEAR(top.y, 5, 1e-4f);
    ExpectNear(cam_->WorldToScreenPoint(top), {640, 720, depth}, 1e-2f);
  }
}

}  // namespace
}  // namespace rf
