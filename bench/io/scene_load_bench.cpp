// Loading a 500-object scene: 100 roots with 4 children each, every object
// carrying three components with a few fields, references included. Goal:
// under 5 ms for the whole load (read, parse, build, wake).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/json_doc.h"
#include "engine/io/scene_files.h"
#include "engine/reflect/register.h"

namespace rf::bench {

class Mover : public Behaviour {
 public:
  float speed = 0;
  Vector3 axis;
  std::string label;
};

class Counter : public Behaviour {
 public:
  int count = 0;
  Color tint;
  bool armed = false;
};

class Linker : public Behaviour {
 public:
  Ref<GameObject> target;
  Ref<Mover> partner;
  std::vector<float> weights;
};

RF_COMPONENT(Mover, Behaviour) {
  t.field("speed", &Mover::speed);
  t.field("axis", &Mover::axis);
  t.field("label", &Mover::label);
}
RF_COMPONENT(Counter, Behaviour) {
  t.field("count", &Counter::count);
  t.field("tint", &Counter::tint);
  t.field("armed", &Counter::armed);
}
RF_COMPONENT(Linker, Behaviour) {
  t.field("target", &Linker::target);
  t.field("partner", &Linker::partner);
  t.field("weights", &Linker::weights);
}

namespace {

namespace fs = std::filesystem;
constexpr int kRoots = 100;
constexpr int kChildren = 4;

Json Object(const std::string& name, int i, const std::string& refPath) {
  return {
      {"name", name},
      {"tag", i % 3 ? "Untagged" : "Prop"},
      {"layer", i % 8},
      {"transform",
       {{"position", {i * 0.5, 1.25, -3.5}}, {"rotation", {0, i % 360, 0}}, {"scale", {1, 1, 1}}}},
      {"components",
       {{{"type", "Mover"}, {"fields", {{"speed", 1.5}, {"axis", {0, 1, 0}}, {"label", name}}}},
        {{"type", "Counter"},
         {"fields", {{"count", i}, {"tint", {1, 0.5, 0.25, 1}}, {"armed", i % 2 == 0}}}},
        {{"type", "Linker"},
         {"fields",
          {{"target", {{"ref", refPath}}},
           {"partner", {{"ref", refPath}, {"component", "Mover"}}},
           {"weights", {1, 2, 3}}}}}}}};
}

std::string SceneText() {
  Json objects = Json::array();
  for (int r = 0; r < kRoots; ++r) {
    std::string root = "group" + std::to_string(r);
    std::string next = "group" + std::to_string((r + 1) % kRoots);
    Json o = Object(root, r, next + "/item0");
    for (int c = 0; c < kChildren; ++c)
      o["children"].push_back(Object("item" + std::to_string(c), r * kChildren + c, root));
    objects.push_back(o);
  }
  return Json{{"objects", objects}}.dump(2);  // indented, as an editor writes it
}

struct Content {
  fs::path dir = fs::temp_directory_path() / ("rf_io_bench_" + std::to_string(getpid()));
  std::string text = SceneText();
  Content() {
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["bench"]})";
    std::ofstream(dir / "scenes/bench.json") << text;
  }
  ~Content() { fs::remove_all(dir); }
};

Content& Files() {
  static Content content;
  return content;
}

std::unique_ptr<SceneFiles> OpenFiles() {
  auto files = SceneFiles::Open(Files().dir.string());
  if (!files) std::abort();
  return std::move(*files);
}

// The whole load as the game does it: the previous copy goes, the new one wakes.
// A frame runs between loads, untimed, as in the game (behaviours start).
void BM_LoadScene500(benchmark::State& state) {
  Engine e;
  e.SetSceneSource(OpenFiles());
  for (auto _ : state) {
    Status s = e.LoadSceneNow("bench");
    if (!s) state.SkipWithError(s.error().c_str());
    state.PauseTiming();
    e.RunFrame(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(e.objectCount());
  state.counters["bytes"] = static_cast<double>(Files().text.size());
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

// Read, parse, build and check without waking, as the level checker does.
void BM_CheckScene500(benchmark::State& state) {
  Engine e;
  auto files = OpenFiles();
  for (auto _ : state) {
    auto errors = files->CheckScene(e, "bench");
    if (!errors.empty()) state.SkipWithError(errors.front().c_str());
  }
}
BENCHMARK(BM_CheckScene500)->Unit(benchmark::kMillisecond);

// The parse alone, for comparison with nlohmann's DOM below.
void BM_ParseOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = io::JsonDoc::Parse(Files().text);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_ParseNlohmann(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(Files().text));
}
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rf::bench

BENCHMARK_MAIN();
