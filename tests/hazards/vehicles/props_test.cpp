// The parking barrier's tap, the horn, the vehicle stream, the loose wheel and
// the level triggers.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/kits/rider/rider_limb_ik.h"
#include "engine/physics/collision.h"
#include "engine/render/camera.h"
#include "game/camera/camera_follow.h"
#include "game/hazards/vehicles/level_triggers.h"
#include "game/hazards/vehicles/vehicle_props.h"
#include "tests/hazards/physics_fixture.h"

using namespace rf;
using rf::testing::HazardWorld;

namespace {

// The camera sits 10 m back from the button, with the post 4 m to the side as a second target. The
// Animator starts disabled and the hint active, so opening shows as both having flipped.
class Barrier : public HazardWorld {
 protected:
  InputSystem* input = nullptr;
  Camera* camera = nullptr;
  parkingRoadHitter* hitter = nullptr;
  Animator* lift = nullptr;
  GameObject* hint = nullptr;
  GameObject* button = nullptr;

  void SetUp() override {
    HazardWorld::SetUp();
    input = &e.AddSystem<InputSystem>();
    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    button = &Wall("Button", {0, 0, 0}, {1, 1, 1});
    button->tag = "interactable";
    Wall("Post", {4, 0, 0}, {1, 1, 1});
    GameObject& barrier = e.CreateObject("Barrier");
    lift = &barrier.AddComponent<Animator>();
    lift->setEnabled(false);
    hint = &e.CreateObject("Hint");
    GameObject& go = e.CreateObject("Parking");
    hitter = &go.AddComponent<parkingRoadHitter>();
    hitter->parkingBarier = &barrier;
    hitter->buttonAnim = hint;
    Frames(1);
  }
  // Drops the depth, leaving the pixel at which the object's centre is seen, so taps need no fixed
  // coordinates.
  Vector2 ScreenOf(const GameObject& go) {
    Vector3 s = camera->WorldToScreenPoint(go.transform().position());
    return {s.x, s.y};
  }
  // Both effects are required: the Animator running and the hint gone.
  bool Opened() const { return lift->enabled() && !hint->activeSelf(); }
};

TEST_F(Barrier, ATouchThatBeginsOnTheButtonLiftsIt) {
  input->TouchDown(0, ScreenOf(*button));
  Frames(1);
  EXPECT_TRUE(Opened());
  EXPECT_TRUE(Logged("Touched object: Button"));
}

TEST_F(Barrier, ATouchMovingOntoTheButtonDoesNot) {
  // Begins near the corner of the screen, away from the button, so the later moves belong to a
  // touch that started elsewhere.
  input->TouchDown(0, {5, 5});
  Frames(1);
  input->TouchMove(0, ScreenOf(*button));
  Frames(3);
  EXPECT_FALSE(Opened()) << "a moving touch is not a tap";
  input->TouchUp(0);
  Frames(1);
  // A fresh touch at the same spot works, which shows that the moves failed for their phase and
  // not for their position.
  input->TouchDown(0, ScreenOf(*button));
  Frames(1);
  EXPECT_TRUE(Opened());
}

TEST_F(Barrier, AClickOnTheButtonLiftsItAndOtherObjectsDoNot) {
  input->Press(ScreenOf(*e.Find("Post")));
  Frames(1);
  // The release needs a frame of its own, so that the press on the button counts as a new one.
  input->Release();
  Frames(1);
  EXPECT_FALSE(Opened()) << "not tagged interactable";
  input->Press(ScreenOf(*button));
  Frames(1);
  EXPECT_TRUE(Opened());
  // A second call must not toggle the barrier shut or bring the hint back.
  hitter->hitRod();  // again: harmless
  EXPECT_TRUE(Opened());
}

TEST_F(Barrier, TheCheckerWantsTheBarrierAnimator) {
  std::vector<ContentProblem> problems;
  hitter->CheckContent(problems);
  EXPECT_TRUE(problems.empty());
  // The hint stands in as a barrier because it is an object without an Animator. The list is still
  // empty here, so the single problem comes from this second check.
  hitter->parkingBarier = hint;
  hitter->CheckContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].what, "the barrier has no Animator to lift it");
}

class VehicleProps : public HazardWorld {};

TEST_F(VehicleProps, HornHonksAfterATenthOfASecondAndEveryFiveSeconds) {
  GameObject& go = e.CreateObject("Horn");
  auto& source = go.AddComponent<AudioSource>();
  // Keeps the source silent on its own, so whatever plays was started by the horn.
  source.playOnAwake = false;
  auto& horn = go.AddComponent<HornPlayer>();
  AudioClip clip;
  clip.setSamples(std::make_shared<std::vector<float>>(AudioClip::kFrequency, 0.0f));  // 1 s
  horn.Horn = &clip;
  Frames(1, 0.05);
  EXPECT_EQ(horn.audioS, &source);
  EXPECT_FALSE(source.isPlaying());
  // The clock goes from 0.05 s to 0.15 s, past the first honk at 0.1 s.
  Frames(2, 0.05);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip, &clip);
  source.Stop();
  // This ends at 4.65 s and the next 12 frames at 5.25 s, on either side of the second honk at
  // about 5.1 s. The clip lasts 1 s, so it is still sounding at the last check.
  Frames(90, 0.05);  // 4.5 s on
  EXPECT_FALSE(source.isPlaying());
  Frames(12, 0.05);
  EXPECT_TRUE(source.isPlaying()) << "the next honk, 5 s after the first";
}

TEST_F(VehicleProps, SpawnerSendsACopyEveryIntervalTilted) {
  GameObject& holder = e.CreateObject("Templates");
  // The inactive holder keeps the template out of play. It also means the template is no scene
  // root, so the count below sees the copies alone.
  holder.SetActive(false);
  GameObject& templ = e.CreateObject("Van", &holder.transform());
  GameObject& go = e.CreateObject("Spawner");
  go.transform().setPosition({3, 6, 0});
  auto& spawner = go.AddComponent<initiateCar>();
  spawner.objectToInstantiate = &templ;
  Frames(1, 0.25);
  auto copies = [&] {
    int n = 0;
    // Matched by the start of the name, so a copy may carry a suffix.
    for (GameObject* root : e.SceneRoots(e.GetActiveScene().id)) n += root->name.starts_with("Van");
    return n;
  };
  EXPECT_EQ(copies(), 1) << "the first before the first frame";
  // Twelve frames of 0.25 s have now run and there is still one copy. The 13th brings the second,
  // 12 steps or 3 s after the frame in which the spawner started.
  Frames(11, 0.25);
  EXPECT_EQ(copies(), 1);
  Frames(1, 0.25);
  EXPECT_EQ(copies(), 2) << "3 s later";
  GameObject* copy = nullptr;
  for (GameObject* root : e.SceneRoots(e.GetActiveScene().id))
    if (root->name.starts_with("Van")) copy = root;
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  Vector3 at = copy->transform().position();
  EXPECT_NEAR(Vector3::Distance(at, {3, 6, 0}), 0, 1e-5);
  // Compared as an angle between rotations, since different Euler angles can describe the same
  // rotation.
  EXPECT_LT(Quaternion::Angle(copy->transform().rotation(), Quaternion::Euler(45, 180, 0)), 0.01f);
}

TEST_F(VehicleProps, ALooseWheelDropsWhenItMeetsTheGround) {
  Rigidbody& wheel = Body("Wheel", {0, 2, 0});
  wheel.setIsKinematic(true);
  auto& loose = wheel.gameObject().AddComponent<wheelDestroy>();
  GameObject& crate = e.CreateObject("Crate");
  // The collision is made by hand with just its gameObject filled in, which is enough for a
  // decision by tag.
  Collision byCrate;
  byCrate.gameObject = &crate;
  loose.OnCollisionEnter(byCrate);
  EXPECT_TRUE(wheel.isKinematic());
  GameObject& floor = e.CreateObject("Floor");
  floor.tag = "ground";
  Collision byGround;
  byGround.gameObject = &floor;
  loose.OnCollisionEnter(byGround);
  EXPECT_FALSE(wheel.isKinematic());
}

TEST_F(VehicleProps, HelicopterVolumeTurnsTheCameraFollowOn) {
  GameObject& cam = e.CreateObject("Main Camera");
  auto& follow = cam.AddComponent<cameraFollow>();
  follow.setEnabled(false);
  GameObject& volume = e.CreateObject("Heli");
  auto& heli = volume.AddComponent<HelliTrigger>();
  heli.mainCam = &cam;
  // Both bodies are passed to the callback by hand and no frame runs, so their sharing one
  // position has no effect.
  Rigidbody& crate = Body("Crate", {});
  heli.OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_FALSE(follow.enabled());
  Rigidbody& part = Body("Part", {}, "ragdoll");
  heli.OnTriggerEnter(*part.GetComponent<Collider>());
  EXPECT_TRUE(follow.enabled());
}

TEST_F(VehicleProps, ScooterTripDismountsAfterOneAndAHalfSecondsFromTheLastTrip) {
  GameObject& road = e.CreateObject("Road");
  GameObject& scooter = e.CreateObject("Scooter", &road.transform());
  // With the rider 1 m above it, the scooter at z = 5 puts the rider at {0, 1, 5} in the world.
  scooter.transform().setPosition({0, 0, 5});
  GameObject& rider = e.CreateObject("Rider", &scooter.transform());
  rider.transform().setLocalPosition({0, 1, 0});
  auto& arm = e.CreateObject("Arm", &rider.transform()).AddComponent<RiderLimbIK>();
  GameObject& sign = e.CreateObject("Sign");
  sign.SetActive(false);
  auto& trip = e.CreateObject("Trip").AddComponent<Trigger>();
  trip.player = &rider;
  trip.scooty = &scooter;
  trip.PM = &sign;
  trip.ik = {&arm};
  Rigidbody& deck = Body("Deck", {}, "Trigger");
  Collider& tripper = *deck.GetComponent<Collider>();
  Frames(1, 0.1);
  trip.OnTriggerEnter(tripper);
  EXPECT_TRUE(sign.activeSelf());
  Frames(10, 0.1);
  trip.OnTriggerEnter(tripper);  // 1 s later: the wait starts again
  // Now 2 s after the first trip and 1 s after the second. The first wait would have ended at 1.5
  // s, so a rider still attached shows that it was dropped.
  Frames(10, 0.1);
  EXPECT_EQ(rider.transform().parent(), &scooter.transform()) << "2 s after the first trip";
  EXPECT_TRUE(arm.enabled());
  // 1.7 s after the second trip, just past its 1.5 s.
  Frames(7, 0.1);
  EXPECT_EQ(rider.transform().parent(), &road.transform()) << "1.5 s after the second";
  EXPECT_FALSE(arm.enabled());
  EXPECT_NEAR(rider.transform().position().y, 1, 1e-5) << "where it was";
  // The world position survives the change of parent. Keeping the local {0, 1, 0} under the road,
  // which is at the origin, would put z at 0.
  EXPECT_NEAR(rider.transform().position().z, 5, 1e-5);
}

}  // namespace
