// Every call from the engine into game code (frame callbacks, lifecycle messages,
// contacts, calls by name, routine steps) goes through GuardedCall, so a dead
// reference ends that one callback with one error line and the frame goes on.
#pragma once

#include <string_view>

#include "engine/core/ref.h"

namespace rf {

class Component;

// Logs "<callback> of <Type> on '<path>': <what>" as an error of the current
// engine; rethrows when there is no engine to report to.
void ReportDeadRef(const Component* receiver, std::string_view callback, const DeadRefError& e);

// Runs fn; false when it ended on a dead reference (already reported).
template <class Fn>
bool GuardedCall(const Component* receiver, std::string_view callback, Fn&& fn) {
  try {
    fn();
    return true;
  } catch (const DeadRefError& e) {
    ReportDeadRef(receiver, callback, e);
    return false;
  }
}

}  // namespace rf
