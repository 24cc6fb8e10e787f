// Checking a folder of 500 demo-sized maps on one worker and on more: the batch should scale
// with the cores.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/rules/map_batch_check.h"
#include "demo/installation.h"
#include "support/game_fixture.h"

namespace hexlor {
namespace {

// The demo game and 500 maps: copies of its town and its clearing, in turn.
struct ManyMaps {
  ManyMaps() {
    std::string error;
    demo::WriteDemoData(dir.File("demo"), error);
    const std::string maps = dir.File("demo/ashvale2/data/maps/");
    for (int i = 0; i < 500; ++i) {
      const std::string from = maps + (i % 2 == 0 ? "millbrk.map" : "ashgrove.map");
      const std::string to = dir.File("many/" + std::to_string(1000 + i) + ".map");
      std::filesystem::create_directories(dir.File("many"));
      std::filesystem::copy_file(from, to);
      paths.push_back(to);
    }
  }
  test::TempDir dir;
  std::vector<std::string> paths;
};

ManyMaps& Maps() {
  static ManyMaps maps;
  return maps;
}

void BM_CheckFiveHundredMaps(benchmark::State& state) {
  ManyMaps& maps = Maps();
  test::WorkspaceFixture game;
  game.utilities.gamePath = maps.dir.File("demo/ashvale2");
  game.utilities.dataPath = maps.dir.File("demo/ashvale2/data");
  game.workspace.InitWorkspace();
  const auto workers = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    const std::vector<MapCheck> checks = CheckMaps(maps.paths, game.workspace, workers, {});
    if (checks.size() != maps.paths.size() || !checks.back().opened) state.SkipWithError("refused");
  }
  state.counters["maps/s"] = benchmark::Counter(static_cast<double>(maps.paths.size()),
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CheckFiveHundredMaps)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hexlor
