// A component with the operations that the game's animations call by name, and
// a record of every call with the game time it came at.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_api.h"

namespace rf::testing {

struct PropEvents : Behaviour {
  struct Call {
    std::string op;
    double time;
    float arg;
  };
  std::vector<Call> calls;
  void Note(const char* op, float arg = 0) { calls.push_back({op, Time::time(), arg}); }
  void detonaterCalled() { Note("detonaterCalled"); }
  void CompleteCookAnimation() { Note("CompleteCookAnimation"); }
  void ProcessAfterAnimation() { Note("ProcessAfterAnimation"); }
  void freeInAnim() { Note("freeInAnim"); }
  void exploded() { Note("exploded"); }
  void Nudge(float amount) { Note("Nudge", amount); }
  int Count(const std::string& op) const {
    int n = 0;
    for (auto& c : calls) n += c.op == op;
    return n;
  }
};

}  // namespace rf::testing
