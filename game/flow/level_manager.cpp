/*
 * Ties a level scene to the persistent game manager. Awake claims the shared instance; Start then
 * hands the manager its controller, restores the HUD, picks the banner and reports the level, and
 * two seconds later LoadInter re-arms the manager's latches. On a win the manager calls back for
 * the particles, the breaking of objects and the controls, in that order.
 */
#include "game/flow/level_manager.h"

#include "engine/core/game_api.h"
#include "engine/kits/exploder/mesh_exploder.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/register.h"
#include "game/ads/ad_mob_calls.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/firebasecall.h"
#include "game/flow/game_manager.h"
#include "game/ragdoll/ragdoll_switcher_ab.h"

using namespace rf;

namespace {
constexpr int kCollapsibleEvery = 5;
}

void LevelManager::Awake() {
  // The first controller keeps the slot; a second one destroys its whole object, not just this
  // component.
  if (instance && instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  instance = this;
}

void LevelManager::Start() {
  if (!levelManager) levelManager = this;
  GameManager* gm = GameManager::Instance();
  if (gm) gm->levelManager = levelManager;
  Time::setTimeScale(1);
  if (gm) gm->OnUIBtn();
  // The index is 0-based and the banner rule counts from 1: index 4 asks as level 5.
  AskForBanner(GameManager::currentLevel() + 1);
  if (gm && gm->loadingPanel) gm->loadingPanel->SetActive(false);
  ReportLevelStart(GameManager::currentLevel() + 1);
  if (ragdollSwitcherAB* sw = ragdollSwitcherAB::instance.get()) sw->ragdollSwitch();
  Invoke("LoadInter", 2.0f);
}

// Levels 5, 10, ..., 50 show the collapsible banner; every other the bottom one.
void LevelManager::AskForBanner(int levelNumber) {
  // Level 7 leaves remainder 2 and gets the bottom banner; level 10 leaves 0 and goes to the
  // collapsible branch, which asks for nothing while AdMob is not registered.
  if (levelNumber < kCollapsibleEvery || levelNumber % kCollapsibleEvery != 0) {
    if (AdsManager* ads = AdsManager::Insatance.get()) ads->ShowBanner();
  } else if (ads::AdMobRegistered()) {
    ads::ShowCollapsibleBanner();
  }
}

void LevelManager::ReportLevelStart(int levelNumber) {
  firebasecall* fb = firebasecall::Instance.get();
  AnalyticsManager* am = AnalyticsManager::instance.get();
  // An event that comes before the backend is ready is dropped, not queued.
  if (fb && fb->firebaseInitialized && am) am->ProgressionEvent(1, levelNumber);
}

void LevelManager::PlayRagdollBreakParticles() {
  if (levelManager && ragdollBreakPart2) ragdollBreakPart2->SetActive(true);
}

void LevelManager::BreakObjects() {
  if (!isDestroyObjects) return;
  for (auto& obj : chandelier) {
    if (!obj) continue;
    auto* exploder = obj->GetComponent<MeshExploder>();
    if (!exploder) continue;
    // Explode needs the object's own component, so it runs before Destroy. Entries without a
    // MeshExploder stay in the scene.
    exploder->Explode();
    Destroy(obj.get());
  }
}

void LevelManager::ControllerOff() {
  // The child count is checked first because GetChild(0) needs a child; the HUD buttons are hidden
  // either way.
  if (character2 && character2->transform().childCount() > 0)
    character2->transform().GetChild(0)->gameObject().SetActive(false);
  if (GameManager* gm = GameManager::Instance()) gm->OffFingerIcon();
}

// Until this runs, nextLevel and GoToNextLevel2 return at once if the previous level set their
// latches. Win calls nextLevel after 3 seconds, so even an immediate win finds them open.
void LevelManager::LoadInter() {
  if (GameManager* gm = GameManager::Instance()) {
    gm->LoadNxtLvl = 0;
    gm->LoadNxtLvlfirst = 0;
  }
  Debug::Log("Loaded after 2 seconds.....");
}

void LevelManager::CheckContent(std::vector<ContentProblem>& out) const {
  if (!ragdollBreakPart2)
    out.push_back({"ragdollBreakPart2", "not set, so the ragdoll breaks without its effect"});
  if (!character2 || character2->transform().childCount() == 0)
    out.push_back({"character2",
                   "not set or without children: its first child holds the "
                   "player's controls, which a win must turn off"});
}

RF_COMPONENT(LevelManager, Behaviour) {
  t.staticField("instance", &LevelManager::instance);
  t.field("levelManager", &LevelManager::levelManager);
  t.field("ragdollBreakPart2", &LevelManager::ragdollBreakPart2);
  t.field("character2", &LevelManager::character2);
  t.field("chandelier", &LevelManager::chandelier);
  t.field("isDestroyObjects", &LevelManager::isDestroyObjects);
  t.field("nextLoaded", &LevelManager::nextLoaded);
  t.field("partsToEffectTankLevel", &LevelManager::partsToEffectTankLevel);
  t.op("PlayRagdollBreakParticles", &LevelManager::PlayRagdollBreakParticles);
  t.op("BreakObjects", &LevelManager::BreakObjects);
  t.op("ControllerOff", &LevelManager::ControllerOff);
  t.op("LoadInter", &LevelManager::LoadInter);
}
