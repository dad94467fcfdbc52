/*
 * Reads and writes C++ members by their registered names, with JSON as the value format, and calls
 * member functions the same way. RF_COMPONENT and RF_CLASS bind the names to the members of Gadget
 * and Switches; the tests then pass only strings and JSON to the lookup functions. References to
 * scene objects also need the engine's resolver, so the objects they name must exist before the
 * field is set. Failures are returned as messages naming the class and the member, and the tests
 * compare them in full.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/reflect/object_fields.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

struct Gadget : Behaviour {
  float power = 1;
  int count = 0;
  bool armed = false;
  std::string label;
  Vector3 offset;
  Color tint;
  std::vector<int> steps;
  Ref<GameObject> target;
  // Not registered below. The operations write to it so that a test can see which one ran and with
  // what argument.
  std::string lastCall;
  void Fire() { lastCall = "Fire"; }
  // The cast drops the decimals, so 5 is recorded as "Charge 5" and not as "Charge 5.000000".
  void Charge(float f) { lastCall = "Charge " + std::to_string(static_cast<int>(f)); }
};

// Static members belong to the whole process, so a value set by one test is still there for the
// next.
struct Switches {
  static inline int32_t threshold = 0;
  static inline bool enabled = true;
  static inline int64_t memory = 300;
};

}  // namespace

// The string is the name used for lookup. Members of the named base are reachable as well: the
// tests set "enabled" on a Gadget although it is not listed here.
RF_COMPONENT(Gadget, Behaviour) {
  t.field("power", &Gadget::power);
  t.field("count", &Gadget::count);
  t.field("armed", &Gadget::armed);
  t.field("label", &Gadget::label);
  t.field("offset", &Gadget::offset);
  t.field("tint", &Gadget::tint);
  t.field("steps", &Gadget::steps);
  t.field("target", &Gadget::target);
  t.op("Fire", &Gadget::Fire);
  t.op("Charge", &Gadget::Charge);
}
RF_CLASS(Switches) {
  t.staticField("threshold", &Switches::threshold);
  t.staticField("enabled", &Switches::enabled);
  t.staticField("memory", &Switches::memory);
}

namespace {

TEST(Reflect, FieldsRoundTripThroughJson) {
  Engine e;
  auto& go = e.CreateObject("g");
  auto& g = go.AddComponent<Gadget>();
  // Needed only so that the resolver can find an object called "other".
  auto& other = e.CreateObject("other");
  RefResolver& refs = e.sceneResolver();
  struct Case {
    const char* field;
    Json in;
    Json out;
  };
  // The value read back can differ in form from the one set. A tint of three numbers returns with
  // a fourth, alpha 1.0, and a target set as {"ref": "other"} returns as the plain name. The cases
  // run in order on one object, so the null target clears a reference that was really set.
  std::vector<Case> cases = {
      {"power", 2.5, 2.5},
      {"count", 3, 3},
      {"armed", true, true},
      {"label", "hi", "hi"},
      {"offset", {1, 2, 3}, {1.0, 2.0, 3.0}},
      {"tint", {0, 0.5, 1}, {0.0, 0.5, 1.0, 1.0}},
      {"steps", {1, 2}, {1, 2}},
      {"target", {{"ref", "other"}}, "other"},
      {"target", nullptr, nullptr},
      {"enabled", false, false},
      {"power", "inf", "inf"},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(SetField(g, c.field, c.in, &refs)) << c.field;
    auto got = GetField(g, c.field);
    // Must stop the test on failure, because the result is dereferenced next.
    ASSERT_TRUE(got) << c.field;
    EXPECT_EQ(*got, c.out) << c.field;
  }
  (void)other;
}

TEST(Reflect, BadValuesAndNamesGiveMessages) {
  Engine e;
  auto& g = e.CreateObject("g").AddComponent<Gadget>();
  RefResolver& refs = e.sceneResolver();
  struct Case {
    const char* field;
    Json in;
    const char* message;
  };
  // The message for "steps" carries the zero-based index of the bad element: [1] is the "a" after
  // the valid 1. A target can fail in two ways, by naming an object that does not exist or by
  // having the wrong JSON type.
  std::vector<Case> cases = {
      {"power", "fast", "Gadget.power: expected a number, got a text"},
      {"count", 1.5, "Gadget.count: expected a whole number, got a number"},
      {"offset", {1, 2}, "Gadget.offset: expected [x, y, z], got a list of 2"},
      {"steps", {1, "a"}, "Gadget.steps: [1]: expected a whole number, got a text"},
      {"target", {{"ref", "nowhere"}}, "Gadget.target: no object 'nowhere' in the loaded scenes"},
      {"target", 5, "Gadget.target: expected {\"ref\": \"...\"} or null, got a number"},
      {"speed", 1, "no field 'speed' on Gadget"},
  };
  for (auto& c : cases) {
    Status s = SetField(g, c.field, c.in, &refs);
    ASSERT_FALSE(s) << c.field;
    EXPECT_EQ(s.error(), c.message);
  }
  // 1 is the initial value, so the rejected "fast" did not overwrite it with a zero.
  EXPECT_EQ(g.power, 1) << "a failed set changes nothing";
}

TEST(Reflect, OperationsByNameWithZeroOrOneArgument) {
  Engine e;
  auto& g = e.CreateObject("g").AddComponent<Gadget>();
  // The argument is passed by pointer, so null can mean that there is none.
  Json five = 5;
  EXPECT_TRUE(CallOperation(g, "Fire", nullptr, nullptr));
  EXPECT_EQ(g.lastCall, "Fire");
  EXPECT_TRUE(CallOperation(g, "Charge", &five, nullptr));
  EXPECT_EQ(g.lastCall, "Charge 5");
  EXPECT_EQ(CallOperation(g, "Charge", nullptr, nullptr).error(),
            "Gadget.Charge needs an argument (float)");
  EXPECT_EQ(CallOperation(g, "Fire", &five, nullptr).error(), "Gadget.Fire takes no argument");
  EXPECT_EQ(CallOperation(g, "Explode", nullptr, nullptr).error(),
            "no operation 'Explode' on Gadget");
}

TEST(Reflect, ClassLevelFieldsByName) {
  // A 64-bit value stored in a 32-bit field keeps its low 32 bits.
  ASSERT_TRUE(SetStaticField("Switches", "threshold", Json(int64_t{0x100000005}), nullptr));
  // 0x100000005 is 2^32 + 5, so cutting off the upper half leaves 5.
  EXPECT_EQ(Switches::threshold, 5);
  ASSERT_TRUE(SetStaticField("Switches", "enabled", false, nullptr));
  EXPECT_FALSE(Switches::enabled);
  // Still the initial value, as no test writes this field.
  EXPECT_EQ(*GetStaticField("Switches", "memory"), 300);
  EXPECT_FALSE(GetStaticField("Switches", "nothing"));
  EXPECT_FALSE(GetStaticField("Nobody", "x"));
}

TEST(Reflect, ObjectFields) {
  Engine e;
  auto& go = e.CreateObject("g");
  ASSERT_TRUE(SetObjectField(go, "position", {1, 2, 3}));
  // Only the object's own flag is set. The activeInHierarchy read below has to follow from it.
  ASSERT_TRUE(SetObjectField(go, "activeSelf", false));
  EXPECT_EQ(*GetObjectField(go, "position"), Json({1.0, 2.0, 3.0}));
  EXPECT_EQ(*GetObjectField(go, "activeInHierarchy"), false);
  EXPECT_FALSE(SetObjectField(go, "layer", 40));
  EXPECT_FALSE(GetObjectField(go, "colour"));
}

}  // namespace
