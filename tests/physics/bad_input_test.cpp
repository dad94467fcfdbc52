/*
 * Feeds bad values to component fields and to the physics settings parser, and checks that each is
 * refused with an error naming the place and the reason; good values must load and read back. The
 * two tables work alike: a row holds JSON text and a fragment of the expected message, so the
 * wording around the fragment may change freely. Object references go through Resolver, which
 * looks them up in the test's own engine, so a test creates the objects before it sets the field.
 */
#include "engine/core/registry.h"
#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

// Resolves only "base" (an object with a Rigidbody) and "bare" (one without).
class Resolver : public RefResolver {
 public:
  explicit Resolver(Engine& e) : engine(e) {}
  // Finds whatever the engine holds under that path, so "base" and "bare" resolve only because the
  // tests create them, and "missing" fails because no test does.
  Result<GameObject*> FindObject(const std::string& path) override {
    if (GameObject* go = engine.Find(path)) return go;
    return Error{"no object '" + path + "' in this file"};
  }
  // Each asset lookup fails, so a field that refers to an asset cannot be loaded through this
  // resolver.
  Result<Asset*> FindAsset(const std::string& path) override { return Error{"no asset " + path}; }
  // Held by reference: the engine must outlive the resolver.
  Engine& engine;
};

// One row of the table. json is JSON text, so a string value carries its own quotes inside the C++
// literal.
struct BadField {
  const char* type;
  const char* field;
  const char* json;
  const char* message;  // a part of the error
};

// WithParamInterface adds the row to an existing fixture; TestWithParam would bring in a second
// ::testing::Test base.
class BadFields : public PhysicsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadFields, AreRefusedWithAMessageNamingTheField) {
  const BadField& c = GetParam();
  GameObject& base = engine.CreateObject("base");
  base.AddComponent<Rigidbody>();
  engine.CreateObject("bare");
  GameObject& go = engine.CreateObject("subject");
  // A joint needs a Rigidbody on its own object. Adding one here leaves the field under test as
  // the only thing wrong.
  if (std::string(c.type).find("Joint") != std::string::npos) go.AddComponent<Rigidbody>();
  Component* comp = go.AddComponent(c.type);
  ASSERT_NE(comp, nullptr) << c.type;
  Resolver refs(engine);
  Status s = SetField(*comp, c.field, Json::parse(c.json), &refs);
  // Must stop the test on success, because the lines below read the error.
  ASSERT_FALSE(s.ok()) << c.type << "." << c.field << " = " << c.json;
  // The error has to contain the type and field joined by a dot, such as "Rigidbody.mass".
  EXPECT_NE(s.error().find(std::string(c.type) + "." + c.field), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(c.message), std::string::npos) << s.error();
}

// Rows sit just past a limit where they can: mass must be above 0, so 0 itself is refused, while
// drag may be 0 and is tried with -1. Three points are too few for a mesh, and the four in the
// next row all have z 0 and enclose no volume. "bare" is found but has no Rigidbody, which must
// read differently from "missing". Tests are numbered by position, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFields,
    ::testing::Values(
        BadField{"Rigidbody", "mass", "0", "more than 0"},
        BadField{"Rigidbody", "mass", "-2", "more than 0"},
        BadField{"Rigidbody", "drag", "-1", "0 or more"},
        BadField{"Rigidbody", "constraints", "1", "freeze flags"},
        BadField{"BoxCollider", "size", "[1, -1, 1]", "0 or more"},
        BadField{"BoxCollider", "size", "[1, 1]", "[x, y, z]"},
        BadField{"SphereCollider", "radius", "-0.5", "0 or more"},
        BadField{"CapsuleCollider", "height", "-1", "0 or more"},
        BadField{"CapsuleCollider", "direction", "3", "0 (x), 1 (y) or 2 (z)"},
        BadField{"MeshCollider", "points", "[[0,0,0],[1,0,0],[0,1,0]]", "at least 4 points"},
        BadField{"MeshCollider", "points", "[[0,0,0],[1,0,0],[0,1,0],[1,1,0]]", "one plane"},
        BadField{"MeshCollider", "convex", "false", "only convex"},
        BadField{"FixedJoint", "connectedBody", "{\"ref\": \"missing\"}", "missing"},
        BadField{"FixedJoint", "connectedBody", "{\"ref\": \"bare\"}", "has no component"},
        BadField{"FixedJoint", "breakForce", "0", "more than 0"},
        BadField{"ConfigurableJoint", "xMotion", "\"Loose\"", "Locked, Limited or Free"},
        BadField{"ConfigurableJoint", "angularYLimit", "120", "0 to 89"},
        BadField{"ConfigurableJoint", "slerpDrive", "{\"spring\": 1}", "unknown key 'spring'"},
        BadField{"SpringJoint", "spring", "-3", "0 or more"},
        BadField{"WheelCollider", "radius", "0", "more than 0"},
        BadField{"WheelCollider", "suspensionSpring", "{\"targetPosition\": 2}", "0 to 1"}));

TEST_F(PhysicsTest, GoodFieldsLoadAndReadBack) {
  GameObject& base = engine.CreateObject("base");
  base.AddComponent<Rigidbody>();
  GameObject& go = engine.CreateObject("subject");
  go.AddComponent<Rigidbody>();
  Component* joint = go.AddComponent("ConfigurableJoint");
  Resolver refs(engine);
  ASSERT_TRUE(SetField(*joint, "connectedBody", Json::parse(R"({"ref": "base"})"), &refs));
  ASSERT_TRUE(SetField(*joint, "angularXMotion", "Limited", &refs));
  // Given as a bare number but read back below as an object with a "limit" key, so the two forms
  // are not symmetrical.
  ASSERT_TRUE(SetField(*joint, "lowAngularXLimit", -20, &refs));
  ASSERT_TRUE(SetField(*joint, "slerpDrive",
                       Json::parse(R"({"positionSpring": 100, "positionDamper": 5})"), &refs));
  // JSON has no number for infinity, so an unbreakable joint is written as the string "inf".
  ASSERT_TRUE(SetField(*joint, "breakForce", "inf", &refs));
  EXPECT_EQ(GetField(*joint, "angularXMotion").value(), "Limited");
  EXPECT_EQ(GetField(*joint, "lowAngularXLimit").value()["limit"], -20);
  // A reference reads back as the plain object path, not as the {"ref": ...} form it was set with.
  EXPECT_EQ(GetField(*joint, "connectedBody").value(), "base");
  // The cast holds because the component was added under this very type name.
  auto* cj = static_cast<ConfigurableJoint*>(joint);
  EXPECT_EQ(cj->connectedBody().get(), base.GetComponent<Rigidbody>());
}

struct BadSettings {
  const char* json;
  const char* message;
};

class SettingsFile : public ::testing::TestWithParam<BadSettings> {};

TEST_P(SettingsFile, RefusesBadValuesNamingTheKey) {
  // The second argument is only the name to show in errors; the values come from the JSON passed
  // in.
  auto r = ParsePhysicsSettings(Json::parse(GetParam().json), "settings/physics.json");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("settings/physics.json"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

// A message that starts with a slash is the path of the offending key, and it goes down to the
// entry for a nested one, as in "/layers/x". Key "3" is a valid number but lies outside 8 to 31,
// while "x" is no number at all.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFile,
    ::testing::Values(BadSettings{"[]", "an object"},
                      BadSettings{R"({"gravity": [0, -9.81]})", "/gravity"},
                      BadSettings{R"({"fixedTimestep": 0})", "/fixedTimestep"},
                      BadSettings{R"({"solverIterations": 0})", "/solverIterations"},
                      BadSettings{R"({"calmSolverIterations": 0})", "/calmSolverIterations"},
                      BadSettings{R"({"calmSpeed": -1})", "/calmSpeed"},
                      BadSettings{R"({"calmSpeed": "fast"})", "/calmSpeed"},
                      BadSettings{R"({"layers": {"3": "Ragdoll"}})", "8 to 31"},
                      BadSettings{R"({"layers": {"x": "Ragdoll"}})", "/layers/x"}));

TEST(SettingsFileGood, AppliesToTheWorldAndTheFixedStep) {
  auto r = ParsePhysicsSettings(Json::parse(R"({"gravity": [0, -5, 0], "fixedTimestep": 0.01,
                                               "solverIterations": 12, "layers": {"9": "Ragdoll"}})"),
                                "physics.json");
  ASSERT_TRUE(r.ok()) << r.error();
  Engine engine;
  auto& world = engine.AddSystem<PhysicsWorld>();
  // One call has to reach the engine's fixed time step, the global gravity and the layer names,
  // which are checked in turn below.
  world.ApplySettings(*r);
  EXPECT_EQ(engine.time().fixedDeltaTime, 0.01f);
  EXPECT_EQ(Physics::gravity().y, -5);
  EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), 9);
  EXPECT_EQ(GetStaticField("Physics", "gravity").value(), Json::parse("[0, -5, 0]"));
}

TEST_F(PhysicsTest, JointWithoutABodyOnItsObjectLogsAndDoesNothing) {
  GameObject& go = engine.CreateObject("loose");
  std::string err;  // the log lines, one a line
  // Installed before the joint is added, so a line logged during AddComponent would be caught as
  // well as one from a step.
  engine.logListeners.push_back([&](LogLevel, const std::string& m) { err += m + "\n"; });
  go.AddComponent<FixedJoint>();
  Step(2);
  EXPECT_NE(err.find("joint on 'loose' needs an enabled Rigidbody"), std::string::npos) << err;
}

}  // namespace
}  // namespace rf::testing
