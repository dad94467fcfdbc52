/*
 * Runs trace and log work at once on the main thread, or posts it to the engine from any other.
 */
#include "engine/sdk/stand_in.h"

#include "engine/sdk/profile.h"

namespace rf::sdk {

// The constructing thread is taken as the main thread, so construct it there.
StandIn::StandIn(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), mainThread_(std::this_thread::get_id()) {}

void StandIn::OnMain(std::function<void()> fn) {
  if (OnMainThread())
    fn();
  else
    engine_.PostToMainThread(std::move(fn));
}

// The closure owns its copies, because it may run after this call has returned.
void StandIn::Call(const std::string& call, nlohmann::json args) {
  OnMain([this, call, args = std::move(args)] { TraceCall(name_, call, args); });
}

void StandIn::Callback(const std::string& cb, nlohmann::json args) {
  OnMain([this, cb, args = std::move(args)] { TraceCallback(name_, cb, args); });
}

void StandIn::LogOnMainThread(const std::string& message) {
  OnMain([this, message] { engine_.Log(LogLevel::Info, message); });
}

void StandIn::Warn(const std::string& message) {
  OnMain([this, message] { engine_.Log(LogLevel::Warning, name_ + ": " + message); });
}

}  // namespace rf::sdk
