// What the game will do, on a 5 000-object elevation: blocking and reach, the light of the
// whole elevation and its update after an edit.
#include <benchmark/benchmark.h>

#include "bench/busy_map.h"
#include "core/rules/map_rules.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

constexpr int kObjects = 5000;
constexpr int kEveryLight = 10;

// The busy map's 5 000 objects on one elevation, every tenth a light of radius 8.
struct LitElevation {
  LitElevation() {
    MapFile map = bench::BusyMap(kObjects, 1, true);
    for (std::size_t i = 0; i < map.objects[0].size(); i += kEveryLight) {
      map.objects[0][i].lightRadius = 8;
      map.objects[0][i].lightIntensity = 65536;
    }
    document = fixture.Open(map);
  }

  test::MapFixture fixture;
  std::unique_ptr<MapDocument> document;
};

bool Ready(const LitElevation& elevation, benchmark::State& state) {
  if (elevation.document) return true;
  state.SkipWithError("the busy map cannot be opened");
  return false;
}

// After a step: the elevation's objects read anew, the blocking map, the reach from the start.
void BM_BlockingAndReachOfA5000ObjectElevation(benchmark::State& state) {
  LitElevation lit;
  if (!Ready(lit, state)) return;
  for (auto _ : state) {
    MapRules rules(lit.fixture.workspace, *lit.document);
    benchmark::DoNotOptimize(rules.Reach().Reached(0));
  }
}
BENCHMARK(BM_BlockingAndReachOfA5000ObjectElevation)->Unit(benchmark::kMillisecond);

void BM_LightOfA5000ObjectElevation(benchmark::State& state) {
  LitElevation lit;
  if (!Ready(lit, state)) return;
  for (auto _ : state) {
    MapRules rules(lit.fixture.workspace, *lit.document);
    benchmark::DoNotOptimize(rules.Light(0).SourceLight(0));
  }
  state.counters["lights"] = kObjects / kEveryLight;
}
BENCHMARK(BM_LightOfA5000ObjectElevation)->Unit(benchmark::kMillisecond);

// An edit moves one object back and forth between two hexes among the lights; the timed part
// is the light's update after the step: the elevation read anew and the lights it touches
// shone again.
void BM_LightUpdateAfterAnEdit(benchmark::State& state) {
  LitElevation lit;
  if (!Ready(lit, state)) return;
  MapDocument& document = *lit.document;
  CObjSet& objects = *document.objects;
  MapRules rules(lit.fixture.workspace, document);
  rules.Light(0);
  ObjectWalk walk;
  Record moved = objects.First(0, walk);
  for (int i = 0; i < 1000 && moved != kNoRecord; ++i) moved = objects.Next(walk, 0);
  int x = 0, y = 0;
  objects.SetCurrent(moved);
  objects.GetHex(x, y);
  bool there = false;
  std::size_t recomputed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    there = !there;
    objects.SetCurrent(moved);
    document.Change("Move", [&] { objects.SetHex(x + (there ? 3 : 0), y); });
    state.ResumeTiming();
    recomputed = rules.Light(0).RecomputedLights();
  }
  state.counters["recomputed_lights"] = static_cast<double>(recomputed);
}
BENCHMARK(BM_LightUpdateAfterAnEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hexlor
