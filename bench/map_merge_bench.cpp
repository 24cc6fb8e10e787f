// The diff of two versions of a 5 000-object map (goal: 30 ms) and the three-way merge of two
// (goal: 60 ms), from the files' bytes as the command line has them.
#include <benchmark/benchmark.h>

#include "bench/busy_map.h"
#include "core/map/map_diff.h"
#include "core/map/map_merge.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;

constexpr int kObjects = 5000;

// The busy map (critters carrying arrows and a drug), 40 script entries.
MapFile Base() {
  MapFile map = bench::BusyMap(kObjects, 3, true);
  for (std::uint32_t n = 0; n < 40; ++n) map.scripts[3].push_back(MakeMapScript(3, n, 1));
  return map;
}

// One version of the base: every step-th object of each elevation, from first on, moved a
// hex or turned, every 50th removed and a wall added in its place, a 10 x 10 floor area
// drawn, an entry's quantity changed.
MapFile Edited(int first, int step) {
  MapFile map = Base();
  for (int e = 0; e < 3; ++e) {
    std::vector<MapObject>& objects = map.objects[e];
    for (std::size_t i = static_cast<std::size_t>(first); i < objects.size(); i += static_cast<std::size_t>(step)) {
      if (i % 50 == 0) {
        objects[i] = MapFixture::Object(3, 1, objects[i].position + 1, e);
      } else if (i % 2 == 0) {
        objects[i].position += 1;
      } else {
        objects[i].direction = 3;
      }
    }
    if (!objects.front().inventory.empty()) objects.front().inventory[0].quantity = 9 + first;
  }
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) map.cells[static_cast<std::size_t>((10 * first + y) * 100 + x)] = 0x00010007;
  }
  return map;
}

void BM_DiffTwo5000ObjectMaps(benchmark::State& state) {
  MapFixture game;
  const std::string old = WriteMap(Base());
  const std::string now = WriteMap(Edited(1, 7));
  std::size_t changes = 0;
  for (auto _ : state) {
    const auto a = game.Parts(old);
    const auto b = game.Parts(now);
    changes = DiffMaps(*a, *b).objects.size();
  }
  state.counters["object changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_DiffTwo5000ObjectMaps)->Unit(benchmark::kMillisecond);

void BM_MergeTwo5000ObjectMaps(benchmark::State& state) {
  MapFixture game;
  const std::string base = WriteMap(Base());
  const std::string ours = WriteMap(Edited(1, 7));
  const std::string theirs = WriteMap(Edited(4, 7));
  std::size_t conflicts = 0;
  for (auto _ : state) {
    const auto b = game.Parts(base);
    const auto o = game.Parts(ours);
    const auto t = game.Parts(theirs);
    MergeResult result;
    std::string problem;
    if (!MergeMaps(*b, *o, *t, game.workspace, result, problem)) state.SkipWithError(problem.c_str());
    conflicts = result.conflicts.size();
  }
  state.counters["conflicts"] = static_cast<double>(conflicts);
}
BENCHMARK(BM_MergeTwo5000ObjectMaps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hexlor
