/*
 * Times one ping per accepted request and hands the verdict to the caller's callback. Awake claims
 * the shared instance if it is free and loads the address. CheckInternetConnection sets busy, and
 * PingRoutine then polls once a frame until the reply or timeOut and clears busy before it
 * answers.
 */
#include "game/ads/check_internet_ping_gp.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/ads/ad_settings.h"

using namespace rf;

namespace {
constexpr int kSlowestReplyMs = 119;
}

void CheckInternetPing_GP::Awake() {
  if (!_instance) _instance = this;
  Result<std::string> address = LoadSettingText("network.json", "pingAddress");
  if (address)
    address_ = *address;
  else
    Debug::LogWarning("Connectivity ping off: " + address.error());
}

void CheckInternetPing_GP::CheckInternetConnection(Answer answer) {
  if (busy) return;
  busy = true;
  CheckPing(address_, std::move(answer));
}

void CheckInternetPing_GP::CheckPing(const std::string& address, Answer answer) {
  StartCoroutine(PingRoutine(address, std::move(answer)));
}

Routine CheckInternetPing_GP::PingRoutine(std::string address, Answer answer) {
  Ping ping(address);
  while (!ping.isDone() && tempTime < timeOut) {
    tempTime += Time::deltaTime();
    co_await WaitForEndOfFrame{};
  }
  float waited = tempTime;
  float limit = timeOut;
  busy = false;
  tempTime = 0;
  // A wait below the limit means the loop ended on isDone, so time() is read only for a finished
  // ping; 119 ms passes, 120 ms does not.
  bool reachable = waited < limit && ping.time() <= kSlowestReplyMs;
  if (answer) answer(reachable, ping);
}

RF_COMPONENT(CheckInternetPing_GP, Behaviour) {
  t.staticField("_instance", &CheckInternetPing_GP::_instance);
  t.field("timeOut", &CheckInternetPing_GP::timeOut);
  t.field("tempTime", &CheckInternetPing_GP::tempTime);
  t.field("busy", &CheckInternetPing_GP::busy);
}
