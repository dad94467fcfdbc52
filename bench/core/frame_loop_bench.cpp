// The frame loop's own cost: 1,000 objects with three behaviours each, every
// behaviour receiving FixedUpdate, Update and LateUpdate. Reported per callback.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/reflect/register.h"

namespace {

struct Ticker : rf::Behaviour {
  int fixed = 0, updates = 0, late = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++late; }
};

}  // namespace

RF_COMPONENT(Ticker, rf::Behaviour) {}

namespace {

void BM_FrameLoop_1000Objects3Behaviours(benchmark::State& state) {
  rf::Engine e;
  for (int i = 0; i < 1000; ++i) {
    auto& go = e.CreateObject("o" + std::to_string(i));
    for (int k = 0; k < 3; ++k) go.AddComponent<Ticker>();
  }
  e.RunFrame(0.02);                       // the Starts
  for (auto _ : state) e.RunFrame(0.02);  // one fixed step per frame
  // Three callbacks per behaviour per frame; shown as seconds per callback.
  state.counters["per_callback"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 3000 * 3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop_1000Objects3Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
