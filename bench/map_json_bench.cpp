// A map of 10 000 objects as JSON text and back.
#include <benchmark/benchmark.h>

#include "core/map/map_json.h"
#include "bench/busy_map.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;

// Three elevations, 10 000 objects of several kinds; every third a critter, carrying two items
// when inventories is set (16 667 records then); 40 script entries.
std::string LargeMap(bool inventories) {
  MapFile map = bench::BusyMap(10000, 3, inventories);
  for (std::uint32_t n = 0; n < 40; ++n) map.scripts[3].push_back(MakeMapScript(3, n, 1));
  return WriteMap(map);
}

void BM_ExportMap10000Objects(benchmark::State& state) {
  MapFixture game;
  const std::string bytes = LargeMap(state.range(0) != 0);
  std::string text, problem;
  for (auto _ : state) {
    if (!ExportMapJson(bytes, game.workspace, text, problem)) state.SkipWithError(problem.c_str());
  }
  state.counters["text MB"] = static_cast<double>(text.size()) / 1e6;
}
// Argument 1: with the critters' inventories.
BENCHMARK(BM_ExportMap10000Objects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportMap10000Objects(benchmark::State& state) {
  MapFixture game;
  std::string text, bytes, problem;
  ExportMapJson(LargeMap(state.range(0) != 0), game.workspace, text, problem);
  for (auto _ : state) {
    if (!ImportMapJson(text, game.workspace, bytes, problem)) state.SkipWithError(problem.c_str());
  }
  state.counters["text MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ImportMap10000Objects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hexlor
