// Cost of writing the save document of a large plot (beds, crops, buildings, animals,
// decorations and trees, 1,000 to 10,000 objects in all): SaveManager's build and print next to
// pugixml building and printing the same elements from texts made beforehand, in the same run.
// The document may cost at most three times pugixml's own work.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/LargePlot.hpp"
#include "game/persistence/SaveText.hpp"

namespace {

void BM_SaveDocument(benchmark::State& state) {
  bench::LargePlot plot(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = plot.save->BuildDocument();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveDocument)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The anchor: the same elements and attribute texts, already made, through pugixml alone.
void BM_PugixmlSameElements(benchmark::State& state) {
  bench::LargePlot plot(static_cast<int>(state.range(0)));
  pugi::xml_document made;
  pugi::xml_node data = made.append_child("DATA");
  for (const auto& b : plot.save->buildables) b->GetElement(data);
  struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
  };
  std::vector<Element> elements;
  for (pugi::xml_node e : data.children()) {
    Element copy{e.name(), {}};
    for (pugi::xml_attribute a : e.attributes()) copy.attributes.emplace_back(a.name(), a.value());
    elements.push_back(std::move(copy));
  }
  for (auto _ : state) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("DATA");
    for (const Element& e : elements) {
      pugi::xml_node node = root.append_child(e.name.c_str());
      for (const auto& [name, value] : e.attributes)
        node.append_attribute(name.c_str()).set_value(value.c_str());
    }
    const std::string text = farm::PrintSaveDocument(document);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PugixmlSameElements)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
