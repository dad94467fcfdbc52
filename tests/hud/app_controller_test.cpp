/*
 * Checks the static helpers of AppController_GP: float conversions that depend on the screen size,
 * and two switches over lists of objects. The conversions get only a value, so every row of the
 * table builds a World of its own size before it calls the function. The list tests look at what
 * changed, and at what did not.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/hud/app_controller_gp.h"
#include "tests/hud/hud_world.h"

using namespace rf;
using hud_testing::World;

namespace {

struct Conversion {
  int width, height;
  float (*fn)(float);
  const char* name;
  float in, out;  // bit for bit
};

TEST(AppControllerGP, ConversionsFollowTheirFixedFloatOrder) {
  const Conversion cases[] = {
      {1920, 1080, &AppController_GP::getMWidth, "getMWidth", 1280, 1920},
      {1920, 1080, &AppController_GP::getMHeight, "getMHeight", 720, 1080},
      {1920, 1080, &AppController_GP::getRWidth, "getRWidth", 1920, 1280},
      {1920, 1080, &AppController_GP::getRHeight, "getRHeight", 1080, 720},
      {1000, 600, &AppController_GP::getRHeight, "getRHeight", 600, 720},
      {1280, 720, &AppController_GP::getMWidth, "getMWidth", 0, 0},
      {1280, 720, &AppController_GP::getMHeight, "getMHeight", -360, -360},
      {2340, 1080, &AppController_GP::getMHeight, "getMHeight", 360, 540},
      // Where x 100 / ref / 100 x screen rounds differently from p / ref x screen.
      {1366, 768, &AppController_GP::getRWidth, "getRWidth", 0x1.7ae148p-2f, 0x1.6306dp-2f},
      {1366, 768, &AppController_GP::getMWidth, "getMWidth", 0x1.33d70ap+2f, 0x1.4885e2p+2f},
  };
  for (const Conversion& c : cases) {
    World w(c.width, c.height);
    // Compared exactly, not within a tolerance, because a reordered product may differ in the last
    // bits. On 2340x1080, getMHeight(360) is 360 / 720 x 1080 = 540.
    EXPECT_EQ(c.fn(c.in), c.out) << c.name << "(" << c.in << ") on " << c.width << "x" << c.height;
  }
}

TEST(AppControllerGP, ButtonsOffSwitchesEveryObjectAndSkipsEmptySlots) {
  World w;
  GameObject& a = w.engine.CreateObject("a");
  GameObject& b = w.engine.CreateObject("b");
  // Starts inactive: a helper that flipped states, rather than setting them, would turn b on in
  // the first call.
  b.SetActive(false);
  // The empty slot sits before b, so b also proves that the loop goes on past it.
  std::vector<Ref<GameObject>> objects{&a, nullptr, &b};
  AppController_GP::ButtonsOff(objects, false);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  AppController_GP::ButtonsOff(objects, true);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
}

TEST(AppControllerGP, CollidersOffSwitchesTheCollidersOnly) {
  World w;
  GameObject& withCollider = w.engine.CreateObject("withCollider");
  auto& box = withCollider.AddComponent<BoxCollider>();
  GameObject& plain = w.engine.CreateObject("plain");
  std::vector<Ref<GameObject>> objects{&withCollider, &plain};
  AppController_GP::CollidersOff(objects, false);
  EXPECT_FALSE(box.enabled());
  EXPECT_TRUE(withCollider.activeSelf()) << "the object itself stays";
  AppController_GP::CollidersOff(objects, true);
  EXPECT_TRUE(box.enabled());
}

}  // namespace
