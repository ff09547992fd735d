// The component runtime: one frame of 10,000 ticking components, and copying a template with a
// few children (what buying and placing an object does) 10,000 times.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/Scene.hpp"

namespace {

struct Ticking : engine::ComponentOf<Ticking> {
  static constexpr const char* kTypeName = "Ticking";
  float elapsed = 0;
  template <class V>
  void Fields(V& v) {
    v("elapsed", elapsed);
  }
  void OnFrame() override { elapsed += scene().delta(); }
};

struct Part : engine::ComponentOf<Part> {
  static constexpr const char* kTypeName = "Part";
  engine::Ref<engine::SceneObject> root;
  engine::Ref<engine::Transform> sibling;
  std::string label = "stage";
  template <class V>
  void Fields(V& v) {
    v("root", root);
    v("sibling", sibling);
    v("label", label);
  }
};

void BM_FrameOfTickingComponents(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < state.range(0); ++i) {
    scene.CreateObject("object").AddComponent<Ticking>();
  }
  scene.RunFrame(0.02f);  // first-frame hooks out of the way
  for (auto _ : state) scene.RunFrame(0.02f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfTickingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A crop-like template: a root with a component and three children pointing back into it.
std::unique_ptr<engine::SceneObject> MakeTemplate() {
  auto root = std::make_unique<engine::SceneObject>("Crop");
  root->AddComponent<Ticking>();
  for (const char* name : {"Seeds", "Sprout", "Mature"}) {
    engine::SceneObject& child = root->CreateChild(name);
    Part& part = child.AddComponent<Part>();
    part.root = engine::Ref<engine::SceneObject>(*root);
  }
  for (const auto& child : root->children()) {
    child->GetComponent<Part>()->sibling =
        engine::Ref<engine::Transform>(root->children()[0]->transform());
  }
  return root;
}

void BM_CopyTemplate(benchmark::State& state) {
  auto original = MakeTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<engine::Scene>();
    engine::SceneObject& plot = scene->CreateObject("Plot");
    state.ResumeTiming();
    for (int i = 0; i < state.range(0); ++i) {
      benchmark::DoNotOptimize(&scene->Copy(*original, &plot, engine::Vec3{1, 2, 0}));
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyTemplate)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
