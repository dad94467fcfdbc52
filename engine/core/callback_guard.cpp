#include "engine/core/callback_guard.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace rf {

void ReportDeadRef(const Component* receiver, std::string_view callback, const DeadRefError& e) {
  if (!Engine::HasCurrent()) throw;
  Engine& engine = Engine::Current();
  std::string who = receiver ? "a component destroyed during the call" : "no component";
  // The callback may have destroyed its own receiver: read it only while the engine holds it.
  if (engine.Holds(receiver)) {
    const TypeInfo* t = TypeOf(*receiver);
    who = (t ? t->name : std::string("?")) + " on '" + PathOf(receiver->gameObject()) + "'";
  }
  engine.Log(LogLevel::Error, std::string(callback) + " of " + who + ": " + e.what());
}

}  // namespace rf
