/*
 * Registers a test behaviour's fields and methods under text names, which scenario steps use to
 * reach them, so a name changed here must change in the scenario files too.
 */
#include "tests/app/probe.h"

#include "engine/reflect/register.h"

namespace rf::testing {

float Probe::gravityScale = 1;

RF_COMPONENT(Probe, Behaviour) {
  t.field("count", &Probe::count);
  t.field("speed", &Probe::speed);
  t.field("label", &Probe::label);
  t.field("offset", &Probe::offset);
  t.field("buddy", &Probe::buddy);
  t.field("announce", &Probe::announce);
  t.staticField("gravityScale", &Probe::gravityScale);
  t.op("Bump", &Probe::Bump);
  t.op("Add", &Probe::Add);
  t.op("Say", &Probe::Say);
  t.op("SayLater", &Probe::SayLater);
  t.op("Shout", &Probe::Shout);
  t.op("Save", &Probe::Save);
  t.op("Forget", &Probe::Forget);
  t.op("Recall", &Probe::Recall);
  t.op("ReadSdk", &Probe::ReadSdk);
  t.op("Go", &Probe::Go);
  t.op("GoAsync", &Probe::GoAsync);
  t.op("Quit", &Probe::Quit);
  // Sets streamPerFrame, which has no field entry of its own.
  t.op("Stream", &Probe::Stream);
}

}  // namespace rf::testing
