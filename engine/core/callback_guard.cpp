#include "engine/core/callback_guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace rf {

namespace {
// The registered name, or the C++ name of a type that was never registered.
std::string TypeNameOf(const Component& c) {
  if (const TypeInfo* t = TypeOf(c)) return t->name;
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : typeid(c).name();
}
}  // namespace

void ReportDeadRef(const Component* receiver, std::string_view callback, const DeadRefError& e) {
  if (!Engine::HasCurrent()) throw;
  Engine& engine = Engine::Current();
  std::string who = receiver ? "a component destroyed during the call" : "no component";
  // The callback may have destroyed its own receiver: read it only while the engine holds it.
  if (engine.Holds(receiver)) {
    who = TypeNameOf(*receiver) + " on '" + PathOf(receiver->gameObject()) + "'";
  }
  engine.Log(LogLevel::Error, std::string(callback) + " of " + who + ": " + e.what());
}

}  // namespace rf
