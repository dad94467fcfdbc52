/*
 * Checks the start-up and level-flow components: the splash overlay, two kinds of singleton, the
 * reload buttons, the enabling helper and the A/B test controller. The fixture owns the engine and
 * gathers log messages through a listener, so tests can compare the whole list. Time moves on in
 * frames of 1/60 s, and a small scene source builds levels in code in place of reading files.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/sdk/game_stats.h"
#include "game/flow/ab_test_controller.h"
#include "game/flow/component_singleton.h"
#include "game/flow/enable_gp.h"
#include "game/flow/scene_reload.h"
#include "game/flow/splash_to_gameplay.h"

using namespace rf;

namespace {

struct Solo : ComponentSingleton<Solo> {};
struct Keeper : ComponentSingletonPersistent<Keeper> {};
struct Toggle : Behaviour {};

}  // namespace

RF_COMPONENT(Solo, Behaviour) {}
RF_COMPONENT(Keeper, Behaviour) {}
RF_COMPONENT(Toggle, Behaviour) {}

namespace {

struct Boot : ::testing::Test {
  Engine e;
  std::vector<std::string> logs;
  void SetUp() override {
    e.logListeners.push_back([this](LogLevel, const std::string& m) { logs.push_back(m); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  }
};

TEST_F(Boot, SplashShowsTheOverlayForItsDelayThenLogs) {
  auto& overlay = e.CreateObject("loadingPanel");
  overlay.SetActive(false);
  auto& splash = e.CreateObject("splash").AddComponent<SplashToGameplay>();
  splash.loading = &overlay;
  splash.loadingDelay = 1.5f;
  // A scale other than 1, to show that the splash sets it back.
  Time::setTimeScale(0.5f);
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(overlay.activeSelf());
  // 89 frames in all come to at most 1.483 s, short of the 1.5 s delay; two more pass it.
  Frames(88);
  EXPECT_TRUE(logs.empty());
  Frames(2);
  EXPECT_EQ(logs, std::vector<std::string>{"show async load"});
  EXPECT_TRUE(overlay.activeSelf()) << "the overlay stays up";
}

TEST_F(Boot, ComponentSingletonReturnsTheFirstAndComplainsPerSearch) {
  // The registration is static and may be left over from another test.
  Solo::instance.reset();
  EXPECT_EQ(Solo::Instance(), nullptr);
  auto& a = e.CreateObject("a").AddComponent<Solo>();
  e.CreateObject("b").AddComponent<Solo>();
  EXPECT_EQ(Solo::Instance(), &a);
  EXPECT_EQ(Solo::Instance(), &a);
  // Two lookups but one message: the second returns the registered component without searching
  // again.
  EXPECT_EQ(logs, std::vector<std::string>{"There is more than one Solo in the scene."});
  Destroy(&a.gameObject());
  Frames(1);
  // This lookup has to search again, but only b is left, so no further message is logged.
  EXPECT_NE(Solo::Instance(), nullptr) << "a destroyed registration counts as none";
  EXPECT_EQ(logs.size(), 1u);
}

TEST_F(Boot, SecondPersistentSingletonDestroysItsOwnObject) {
  auto& first = e.CreateObject("first").AddComponent<Keeper>();
  auto& second = e.CreateObject("second");
  second.AddComponent<Keeper>();
  // The Ref turns false once its object is destroyed; the plain reference must not be used after
  // the frame.
  Ref<GameObject> secondRef(&second);
  Frames(1);
  EXPECT_EQ(Keeper::Instance.get(), &first);
  EXPECT_EQ(first.gameObject().scene(), e.persistentScene().id);
  EXPECT_FALSE(secondRef);
}

struct OneLevel : SceneSource {
  int builds = 0;
  std::vector<std::string> BuildList() const override { return {"boot", "level001"}; }
  Status Build(Engine& e, const std::string& name) override {
    ++builds;
    auto& go = e.CreateObject(name + "-root");
    // Each build puts both reload components on the root, so a reloaded level can be reloaded in
    // turn.
    go.AddComponent<ReloadScene>();
    go.AddComponent<ReloadScreen>();
    return {};
  }
};

TEST_F(Boot, ReloadButtonsReloadTheActiveLevelAndKeepTheStoredIndex) {
  auto source = std::make_unique<OneLevel>();
  // Ownership moves to the engine below; this pointer is kept to read the build count.
  OneLevel* src = source.get();
  e.SetSceneSource(std::move(source));
  // Differs from the build index of level001, which is 1, so a reload that followed or overwrote
  // the stored value would show.
  PlayerPrefs::SetInt("CurrentLevel", 0);
  ASSERT_TRUE(e.LoadSceneNow("level001"));
  ASSERT_TRUE(e.CallByName(*e.Find("level001-root")->GetComponent<ReloadScene>(), "Reload", nullptr,
                           "test"));
  Frames(1);
  // The root is looked up afresh, since the reload replaced the one used before.
  ASSERT_TRUE(e.CallByName(*e.Find("level001-root")->GetComponent<ReloadScreen>(), "reloadscene",
                           nullptr, "test"));
  Frames(1);
  // One build for LoadSceneNow and one for each of the two reloads.
  EXPECT_EQ(src->builds, 3);
  EXPECT_EQ(e.GetActiveScene().name, "level001");
  EXPECT_EQ(e.GetActiveScene().buildIndex, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), 0);
}

TEST_F(Boot, EnableGPEnablesItsTargetAndABTestStartsAnalyticsOnce) {
  auto& go = e.CreateObject("gm");
  auto& target = go.AddComponent<Toggle>();
  target.setEnabled(false);
  auto& enabler = go.AddComponent<EnableGP>();
  enabler.GMnger = &target;
  enabler.EnableGManager();
  EXPECT_TRUE(target.enabled());
  go.AddComponent<ABTestController>();
  // No frame is run after the component is added, so the analytics must start within AddComponent.
  EXPECT_EQ(sdk::GameStatsSdk().initializeCalls(), 1);
}

}  // namespace
