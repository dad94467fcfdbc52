// The frame loop's own cost: 1,000 objects with three behaviours each, every
// behaviour receiving FixedUpdate, Update and LateUpdate. Reported per callback.
// And the look-ups game code makes every frame over the same objects
// (FindObjectsOfType, FindObjectOfType), with their heap allocations a call.
#include <benchmark/benchmark.h>

#include "bench/alloc/alloc_count.h"
#include "engine/core/engine.h"
#include "engine/reflect/register.h"
#include "engine/render/camera.h"

namespace {

struct Ticker : rf::Behaviour {
  int fixed = 0, updates = 0, late = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++late; }
};
struct Rare : rf::Behaviour {};

}  // namespace

RF_COMPONENT(Ticker, rf::Behaviour) {}
RF_COMPONENT(Rare, rf::Behaviour) {}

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

// 1,000 objects with three tickers each; every tenth also has a Rare, the last one inactive.
void Populate(rf::Engine& e) {
  for (int i = 0; i < 1000; ++i) {
    auto& go = e.CreateObject("o" + std::to_string(i));
    for (int k = 0; k < 3; ++k) go.AddComponent<Ticker>();
    if (i % 10 == 0) go.AddComponent<Rare>();
  }
  e.Find("o990")->SetActive(false);
  e.RunFrame(0.02);
}

void BM_FindObjectsOfType_1000Objects(benchmark::State& state) {
  rf::Engine e;
  Populate(e);
  rf::bench::AllocationScope scope;
  for (auto _ : state) benchmark::DoNotOptimize(e.FindObjectsOfType<Rare>());
  state.counters["allocs_per_call"] = static_cast<double>(scope.Count()) / state.iterations();
}
BENCHMARK(BM_FindObjectsOfType_1000Objects)->Unit(benchmark::kMicrosecond);

void BM_FindObjectOfType_1000Objects(benchmark::State& state) {
  rf::Engine e;
  Populate(e);
  rf::bench::AllocationScope scope;
  for (auto _ : state) benchmark::DoNotOptimize(e.FindObjectOfType<rf::Camera>());
  state.counters["allocs_per_call"] = static_cast<double>(scope.Count()) / state.iterations();
}
BENCHMARK(BM_FindObjectOfType_1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
