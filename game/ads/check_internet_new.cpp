/*
 * Runs a chain of single-check routines: Start launches the first, and each check that finds the
 * network reachable hides the panel and launches the next with a 10-second wait. A check that
 * finds none shows the panel and ends the chain with Running false, which is what lets Retry start
 * a new one.
 */
#include "game/ads/check_internet_new.h"

#include "engine/core/game_api.h"
#include "engine/platform/reachability.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

bool Reachable() {
  return Application::internetReachability() != Application::NetworkReachability::NotReachable;
}

}  // namespace

Routine CheckInternetNew::CoroutineUtil::WaitForRealSeconds(float time) {
  double start = Time::realtimeSinceStartup();
  while (Time::realtimeSinceStartup() < start + time) co_await NextFrame{};
}

void CheckInternetNew::Start() { StartCoroutine(Watch()); }

Routine CheckInternetNew::Watch() {
  Running = true;
  co_await CoroutineUtil::WaitForRealSeconds(waitTime);
  if (Reachable()) {
    Running = true;
    ShowPanel(false);
    waitTime = 10;
    StartCoroutine(Watch());
  } else {
    ShowPanel(true);
    Running = false;
  }
}

void CheckInternetNew::Retry() {
  // Once Watch has begun, Running stays true through its wait, so repeated presses start no second
  // chain.
  if (!Running) {
    waitTime = 0.1f;
    StartCoroutine(Watch());
  }
  CheckInterNetConnection();
}

void CheckInternetNew::CheckInterNetConnection() { ShowPanel(!Reachable()); }

void CheckInternetNew::ShowPanel(bool on) {
  if (PanelToShow) PanelToShow->SetActive(on);
}

RF_COMPONENT(CheckInternetNew, Behaviour) {
  t.field("PanelToShow", &CheckInternetNew::PanelToShow);
  t.field("waitTime", &CheckInternetNew::waitTime);
  t.field("Running", &CheckInternetNew::Running);
  t.op("Retry", &CheckInternetNew::Retry);
  t.op("CheckInterNetConnection", &CheckInternetNew::CheckInterNetConnection);
}
