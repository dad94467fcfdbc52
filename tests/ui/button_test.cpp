/*
 * Tests that a UI button turns pointer input into calls of named operations. A binding is given as
 * JSON, as a scene would hold it, and resolved to a component on another object. Queued presses
 * and releases then pass through the engine's frames to the button, which calls the bound
 * operation. The counter component records what arrived, so most tests compare its numbers.
 */
#include <filesystem>
#include <fstream>

#include "engine/reflect/register.h"
#include "hud_fixture.h"

namespace rf {

// A target for button calls.
class ClickCounter : public Behaviour {
 public:
  int hits = 0;
  int added = 0;
  void Hit() { ++hits; }
  void Add(int n) { added += n; }
};
// Bindings find operations by these registered names, so Hit and Add can be called from JSON only
// because they are listed here.
RF_COMPONENT(ClickCounter, Behaviour) {
  t.field("hits", &ClickCounter::hits);
  t.op("Hit", &ClickCounter::Hit);
  t.op("Add", &ClickCounter::Add);
}

namespace {

class ButtonTest : public testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    manager_ = &engine_->CreateObject("GameManager");
    counter_ = &manager_->AddComponent<ClickCounter>();
    // 200 by 100 and centred, so a tap at {640, 360} lands on it and one at {20, 20} misses.
    buttonObject_ = &Panel("retryBtn", {0.5f, 0.5f}, {0, 0}, {200, 100}, canvas_);
    button_ = &buttonObject_->AddComponent<Button>();
  }
  // Sets the field from JSON as loading would. The resolver turns the names under ref into objects
  // of this engine.
  Status Bind(const Json& onClick) {
    return SetField(*button_, "onClick", onClick, &engine_->sceneResolver());
  }
  // Press at a point, let a frame pass, release at another, let a frame pass.
  void Tap(Vector2 down, Vector2 up) {
    input_->Press(down);
    Frame();
    input_->Move(up);
    input_->Release();
    Frame();
  }
  GameObject* manager_ = nullptr;
  ClickCounter* counter_ = nullptr;
  GameObject* buttonObject_ = nullptr;
  Button* button_ = nullptr;
};

TEST_F(ButtonTest, ScenarioClickOnTheButtonCallsItsOperation) {
  // The process id keeps test runs at the same time from writing to one file.
  auto trace =
      std::filesystem::temp_directory_path() / ("rf_ui_trace_" + std::to_string(::getpid()));
  ASSERT_TRUE(engine_->trace().Open(trace.string()));
  ASSERT_TRUE(
      Bind({{"target", {{"ref", "GameManager"}, {"component", "ClickCounter"}}}, {"op", "Hit"}}));
  auto centre = ScreenCentreOf(*buttonObject_);
  ASSERT_TRUE(centre);
  Tap(*centre, *centre);
  EXPECT_EQ(counter_->hits, 1);
  engine_->trace().Close();
  std::ifstream in(trace);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the checks, so a failed assertion leaves no file behind.
  std::filesystem::remove(trace);
  size_t ui = text.find(R"("k":"ui")");
  size_t call = text.find(R"("op":"Hit")");
  ASSERT_NE(ui, std::string::npos) << text;
  EXPECT_NE(text.find(R"("obj":"HUD/retryBtn")"), std::string::npos) << text;
  ASSERT_NE(call, std::string::npos) << text;
  // The pointer event is traced before the operation it causes, so the trace reads as cause, then
  // effect.
  EXPECT_LT(ui, call);
}

TEST_F(ButtonTest, PressAndReleaseQueuedTogetherStillClickOnce) {
  ASSERT_TRUE(Bind({{"target", {{"ref", "GameManager"}}}, {"op", "Hit"}}));
  input_->Press({640, 360});
  input_->Release();
  // Press and release arrive in the same frame. The extra frames would show a second click if one
  // followed.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(counter_->hits, 1);
}

TEST_F(ButtonTest, NoClickWhenTheReleaseIsElsewhereOrTheButtonIsOff) {
  ASSERT_TRUE(Bind({{"target", {{"ref", "GameManager"}}}, {"op", "Hit"}}));
  Tap({640, 360}, {20, 20});
  // The reverse of the tap before: a release over the button is no click when the press began
  // elsewhere.
  Tap({20, 20}, {640, 360});
  button_->interactable = false;
  Tap({640, 360}, {640, 360});
  button_->interactable = true;
  GameObject& cover = Panel("cover", {0.5f, 0.5f}, {0, 0}, {400, 400});
  Tap({640, 360}, {640, 360});  // the cover takes the pointer
  // The cover is switched off again, so the last tap can be stopped only by the canvas group.
  cover.SetActive(false);
  buttonObject_->AddComponent<CanvasGroup>().interactable = false;
  Tap({640, 360}, {640, 360});
  EXPECT_EQ(counter_->hits, 0);
}

TEST_F(ButtonTest, ClickOnAChildLabelReachesTheButton) {
  // A list binds several calls to one click, and arg supplies the number that Add takes.
  ASSERT_TRUE(Bind(Json::array({{{"target", {{"ref", "GameManager"}}}, {"op", "Add"}, {"arg", 5}},
                                {{"target", {{"ref", "GameManager"}}}, {"op", "Hit"}}})));
  int listened = 0;
  // A listener added in code runs alongside the calls bound from JSON.
  button_->onClick.AddListener([&] { ++listened; });
  GameObject& label = Element("label", {0.5f, 0.5f}, {0, 0}, {200, 100}, buttonObject_);
  label.AddComponent<Text>().text = "Retry";
  // 60 to the right of the centre and 20 below it: inside both the label and the button, which
  // have the same size.
  Tap({700, 380}, {700, 380});
  EXPECT_EQ(counter_->added, 5);
  EXPECT_EQ(counter_->hits, 1);
  EXPECT_EQ(listened, 1);
}

TEST_F(ButtonTest, BadBindingsAreClearErrors) {
  struct Case {
    Json onClick;
    // A part of the message is enough, so the cases do not depend on its full wording.
    const char* expect;
  };
  const Case cases[] = {
      {{{"target", {{"ref", "GameManager"}}}, {"op", "Jump"}},
       "no component of 'GameManager' has an operation Jump"},
      {{{"target", {{"ref", "GameManager"}, {"component", "Camera"}}}, {"op", "Hit"}},
       "has no component Camera"},
      {{{"target", {{"ref", "Nowhere"}}}, {"op", "Hit"}}, "Nowhere"},
      {{{"op", "Hit"}}, ".target: missing"},
      {{{"target", {{"ref", "GameManager"}}}, {"op", "Add"}}, "takes an argument"},
      {{{"target", {{"ref", "GameManager"}}}, {"op", "Hit"}, {"when", 1}}, "unknown key"},
      {Json::array({{{"target", {{"ref", "GameManager"}}}, {"op", "Hit"}}, 3}), "[1]"},
  };
  for (auto& c : cases) {
    Status s = Bind(c.onClick);
    ASSERT_FALSE(s) << c.onClick.dump();
    EXPECT_NE(s.error().find(c.expect), std::string::npos) << s.error();
  }
  // This covers the last case too, where the first entry of the list is valid: one bad entry,
  // reported as [1] counting from zero, stops the whole list.
  EXPECT_TRUE(button_->onClick.calls.empty());  // a failed binding leaves the button alone
}

TEST_F(ButtonTest, DestroyedTargetLogsInsteadOfCalling) {
  ASSERT_TRUE(Bind({{"target", {{"ref", "GameManager"}}}, {"op", "Hit"}}));
  engine_->Destroy(manager_);
  // Lets the destruction take effect before the tap.
  Frame();
  std::string log;  // the log lines, one a line
  engine_->logListeners.push_back([&](LogLevel, const std::string& m) { log += m + "\n"; });
  Tap({640, 360}, {640, 360});
  // The message gives the button's path and the operation, enough to find the binding in a scene.
  EXPECT_NE(log.find("HUD/retryBtn: button target of Hit is gone"), std::string::npos) << log;
}

}  // namespace
}  // namespace rf
