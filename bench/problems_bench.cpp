// The Problems panel's re-check after a step, on a map of 5 000 objects (a third of them
// critters with inventories): the whole finder, the rules read anew after the step. Goal:
// 20 ms.
#include <benchmark/benchmark.h>

#include "bench/busy_map.h"
#include "core/view/problem_list.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

void BM_RecheckA5000ObjectMapAfterAStep(benchmark::State& state) {
  test::MapFixture fixture;
  std::unique_ptr<MapDocument> document = fixture.Open(bench::BusyMap(5000, 1, true));
  if (!document) {
    state.SkipWithError("the busy map cannot be opened");
    return;
  }
  CObjSet& objects = *document->objects;
  ObjectWalk walk;
  const Record moved = objects.First(0, walk);
  MapRules rules(fixture.workspace, *document);
  ProblemList problems(fixture.workspace);
  bool there = false;
  for (auto _ : state) {
    state.PauseTiming();
    there = !there;
    objects.SetCurrent(moved);
    document->Change("Move", [&] { objects.SetHex(1 + (there ? 1 : 0), 1); });
    state.ResumeTiming();
    problems.Refresh(*document, rules, "");
  }
  state.counters["problems"] = static_cast<double>(problems.Count(ProblemSeverity::kError) +
                                                   problems.Count(ProblemSeverity::kWarning) +
                                                   problems.Count(ProblemSeverity::kHint));
}
BENCHMARK(BM_RecheckA5000ObjectMapAfterAStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hexlor
