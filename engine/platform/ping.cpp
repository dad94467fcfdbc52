/*
 * Imitates a ping without network traffic: the constructor settles the delay and whether a reply
 * comes, and isDone, when polled, compares the engine's real time with that delay.
 */
#include "engine/platform/ping.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/sdk/profile.h"

namespace rf {

namespace {
constexpr int kDefaultReplyMs = 30;
}

Ping::Ping(std::string address) : address_(std::move(address)) {
  const sdk::SdkProfile& profile = sdk::Profile();
  std::string ms = profile.Get("ping.ms");
  replyMs_ = kDefaultReplyMs;
  // Text that isn't a number leaves the default in place.
  if (!ms.empty()) std::from_chars(ms.data(), ms.data() + ms.size(), replyMs_);
  // Nothing answers a ping to no address.
  answers_ = !address_.empty() && profile.Get("ping.done", "yes") != "never";
  startRealtime_ = engine().time().realtime;
  sdk::TraceCall("device", "Ping", {{"address", address_}});
}

bool Ping::isDone() {
  // Once done it stays done, so the callback is traced once.
  if (done_ || !answers_) return done_;
  if (engine().time().realtime < startRealtime_ + replyMs_ / 1000.0) return false;
  done_ = true;
  sdk::TraceCallback("device", "PingDone", {{"address", address_}, {"time", replyMs_}});
  return true;
}

}  // namespace rf
