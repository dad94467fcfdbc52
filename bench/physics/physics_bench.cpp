// One physics step of a level-sized scene (one ragdoll, 30 props), of one
// ragdoll alone, of 20 ragdolls and of a soft-body level (one ragdoll beside a
// jelly ball), through ragfling's layer and through bare Bullet with the same
// bodies, shapes and joints (the jelly made again with Bullet's soft-body
// helpers, in the state ours has reached). The pairs compare by name:
// _Ragfling / _RawBullet. Ours report their heap allocations a step (allocs_per_step).
//
// So that both worlds go the same way, the ragdolls stand, then lose their pins
// and lie where they fall, kept awake; the muscle drives stay on in both (ours
// retargets them every step, the copy keeps them as they were). Props sleep in both;
// the copy's sleeping props have no resting contacts, as Bullet makes none between
// sleeping bodies (measured: about 0.4 us of its level step).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/alloc/alloc_count.h"
#include "bench/physics/bullet_clone.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/kits/puppet/rig_builder.h"
#include "engine/kits/puppet/rig_file.h"
#include "engine/kits/softbody/soft_body.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

namespace rf::bench {
namespace {

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;

// Keeps a ragdoll awake, as a player's drag would.
class StayAwake : public Behaviour {
 public:
  void Start() override { bodies_ = gameObject().GetComponentsInChildren<Rigidbody>(); }
  void FixedUpdate() override {
    for (Rigidbody* rb : bodies_) rb->WakeUp();
  }

 private:
  std::vector<Rigidbody*> bodies_;
};

void Ground(Engine& e) {
  GameObject& g = e.CreateObject("ground");
  g.tag = "ground";
  g.transform().setPosition({0, -0.5f, 0});
  (void)g.AddComponent<BoxCollider>().setSize({80, 1, 80});
}

// Thirty props around the ragdoll: crates, balls and barrels, five crates in stacks of two.
void Props(Engine& e) {
  for (int i = 0; i < 30; ++i) {
    GameObject& p = e.CreateObject("prop");
    int spot = i < 25 ? i : (i - 25) * 3;  // the last five sit on earlier crates
    float x = -6 + (spot % 6) * 2.4f, z = 3 + (spot / 6) * 1.5f;
    p.transform().setPosition({x, i < 25 ? 0.5f : 1.55f, z});
    if (i % 3 == 0 || i >= 25) {
      (void)p.AddComponent<BoxCollider>().setSize({1, 1, 1});
    } else if (i % 3 == 1) {
      (void)p.AddComponent<SphereCollider>().setRadius(0.4f);
    } else {
      auto& c = p.AddComponent<CapsuleCollider>();
      (void)c.setRadius(0.3f);
      (void)c.setHeight(1.0f);
    }
    (void)p.AddComponent<Rigidbody>().setMass(2 + i % 5);
  }
}

// The rig from the repository's content/rigs; the bench cannot run without it.
const RigTable& Rig(RigStyle style) {
  static const auto load = [](RigStyle s) {
    auto table = LoadRig(RF_CONTENT_DIR, s);
    if (!table) {
      std::fprintf(stderr, "physics_bench: %s\n", table.error().c_str());
      std::exit(1);
    }
    return *table;
  };
  static const RigTable old = load(RigStyle::Old), young = load(RigStyle::New);
  return style == RigStyle::Old ? old : young;
}

void Ragdolls(Engine& e, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& rig = BuildRagdoll(e, Rig(i % 2 ? RigStyle::New : RigStyle::Old));
    rig.transform().setPosition({-8 + (i % 5) * 4.0f, 0, -8 + (i / 5) * 4.0f});
    rig.GetComponent<RagdollPuppet>()->setPinWeight(0.55f);
    rig.AddComponent<StayAwake>();
  }
}

void Settle(Engine& e) {
  for (int i = 0; i < kSettleSteps; ++i) e.RunFrame(kStep);
  for (RagdollPuppet* p : e.FindObjectsOfType<RagdollPuppet>()) p->setPinWeight(0);
  for (int i = 0; i < kSettleSteps; ++i) e.RunFrame(kStep);
}

void BuildLevel(Engine& e) {
  Ground(e);
  Ragdolls(e, 1);
  Props(e);
  Settle(e);
}

void BuildSolo(Engine& e) {
  Ground(e);
  Ragdolls(e, 1);
  Settle(e);
}

void BuildCrowd(Engine& e) {
  Ground(e);
  Ragdolls(e, 20);
  Settle(e);
}

constexpr float kJellyRadius = 0.6f;
constexpr Vector3 kJellyAt{1.2f, 0.7f, 0};

// A jelly ball beside the ragdoll, drawn as the levels draw it.
void Jelly(Engine& e) {
  GameObject& go = e.CreateObject("jelly");
  go.SetActive(false);
  go.transform().setPosition(kJellyAt);
  go.AddComponent<MeshFilter>();
  go.AddComponent<MeshRenderer>();
  go.AddComponent<SoftBody>().radius = kJellyRadius;
  go.SetActive(true);
}

void BuildSoftLevel(Engine& e) {
  Ground(e);
  Ragdolls(e, 1);
  Jelly(e);
  Settle(e);
}

template <void (*Build)(Engine&)>
void Ragfling(benchmark::State& state) {
  Engine e;
  e.AddSystem<PhysicsWorld>();
  Build(e);
  bench::AllocationScope scope;
  for (auto _ : state) e.RunFrame(kStep);
  state.counters["allocs_per_step"] = static_cast<double>(scope.Count()) / state.iterations();
}

template <void (*Build)(Engine&)>
void RawBullet(benchmark::State& state) {
  Engine e;
  PhysicsWorld& w = e.AddSystem<PhysicsWorld>();
  Build(e);
  RawWorld raw(w.bulletWorld());
  for (auto _ : state) {
    raw.WakeRagdolls();
    raw.Step(kStep);
  }
}

void BM_SoftBodyLevelStep_RawBullet(benchmark::State& state) {
  Engine e;
  PhysicsWorld& w = e.AddSystem<PhysicsWorld>();
  BuildSoftLevel(e);
  RawWorld raw(w.bulletWorld(), true);
  const SoftBody& jelly = *e.FindObjectOfType<SoftBody>();
  raw.AddSoftBall(*jelly.bulletBody(), btTransform(btQuaternion::getIdentity(), bt::ToBt(kJellyAt)),
                  btVector3(kJellyRadius, kJellyRadius, kJellyRadius));
  for (auto _ : state) {
    raw.WakeRagdolls();
    raw.Step(kStep);
  }
}

void BM_LevelStep_Ragfling(benchmark::State& s) { Ragfling<BuildLevel>(s); }
void BM_LevelStep_RawBullet(benchmark::State& s) { RawBullet<BuildLevel>(s); }
void BM_RagdollStep_Ragfling(benchmark::State& s) { Ragfling<BuildSolo>(s); }
void BM_RagdollStep_RawBullet(benchmark::State& s) { RawBullet<BuildSolo>(s); }
void BM_Ragdolls20_Ragfling(benchmark::State& s) { Ragfling<BuildCrowd>(s); }
void BM_Ragdolls20_RawBullet(benchmark::State& s) { RawBullet<BuildCrowd>(s); }
void BM_SoftBodyLevelStep_Ragfling(benchmark::State& s) { Ragfling<BuildSoftLevel>(s); }

BENCHMARK(BM_LevelStep_Ragfling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelStep_RawBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RagdollStep_Ragfling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RagdollStep_RawBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ragdolls20_Ragfling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ragdolls20_RawBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftBodyLevelStep_Ragfling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftBodyLevelStep_RawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rf::bench

BENCHMARK_MAIN();
