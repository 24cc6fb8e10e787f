// Opening, walking, saving and rebuilding a large map.
#include <benchmark/benchmark.h>

#include "bench/busy_map.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;

struct LargeMapFixture {
  // Three elevations, 10 000 objects; every third a critter carrying two items.
  LargeMapFixture() : path(fixture.dir.Write("large.map", WriteMap(bench::BusyMap(10000, 3, true)))) {}
  std::unique_ptr<MapDocument> Open() {
    std::string problem;
    return MapDocument::Open(path, fixture.workspace, problem);
  }
  MapFixture fixture;
  std::string path;
};

void BM_OpenAndWalkMap10000Objects(benchmark::State& state) {
  LargeMapFixture large;
  for (auto _ : state) {
    auto document = large.Open();
    if (!document) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_OpenAndWalkMap10000Objects)->Unit(benchmark::kMillisecond);

void BM_SerializeMap10000Objects(benchmark::State& state) {
  LargeMapFixture large;
  auto document = large.Open();
  for (auto _ : state) benchmark::DoNotOptimize(document->Serialize());
}
BENCHMARK(BM_SerializeMap10000Objects)->Unit(benchmark::kMillisecond);

// Selects the objects of an elevation that stand on a hex.
void SelectAt(CObjSet& objects, int elevation, std::int32_t position) {
  ObjectWalk walk;
  for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
    if (objects.GetPosition() == position) objects.Select();
  }
}

constexpr std::int32_t kFreeHex = 150 * 200 + 150;

// One insertion (timed), then the inserted object is deleted again (not timed).
void BM_InsertRecord(benchmark::State& state) {
  LargeMapFixture large;
  auto document = large.Open();
  CObjSet& objects = *document->objects;
  const std::vector<std::uint8_t> record = objects.CreateRecord(150, 150, 1, 3, 1);
  for (auto _ : state) {
    objects.InsertRecord(record);
    state.PauseTiming();
    SelectAt(objects, 1, kFreeHex);
    objects.DeleteSelected();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertRecord)->Unit(benchmark::kMicrosecond);

// One deletion of a selected critter with its inventory (timed); it is put back (not timed).
void BM_DeleteSelected(benchmark::State& state) {
  LargeMapFixture large;
  auto document = large.Open();
  CObjSet& objects = *document->objects;
  const std::vector<std::uint8_t> record = objects.CreateRecord(150, 150, 2, 3, 1);
  objects.InsertRecord(record);
  for (auto _ : state) {
    state.PauseTiming();
    SelectAt(objects, 2, kFreeHex);
    state.ResumeTiming();
    objects.DeleteSelected();
    state.PauseTiming();
    objects.InsertRecord(record);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteSelected)->Unit(benchmark::kMicrosecond);

// ---- the undo history ----

// The first top-level object of an elevation, made current.
Record FirstObject(CObjSet& objects, int elevation) {
  ObjectWalk walk;
  return objects.First(elevation, walk);
}

// Recording one step: a move of one object (the edit itself is four bytes), then the
// history finds what changed in the 10 000-object map.
void BM_RecordStep(benchmark::State& state) {
  LargeMapFixture large;
  auto document = large.Open();
  CObjSet& objects = *document->objects;
  int x = 150;
  for (auto _ : state) {
    document->Change("Move 1 object", [&] {
      FirstObject(objects, 1);
      objects.SetHex(x, 150);
    });
    x = x == 150 ? 151 : 150;
  }
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond);

// Undoing a step that deleted a critter with its inventory (a size change of the section),
// and redoing it (not timed).
void BM_UndoStep(benchmark::State& state) {
  LargeMapFixture large;
  auto document = large.Open();
  CObjSet& objects = *document->objects;
  document->Change("Delete 1 object", [&] {
    FirstObject(objects, 1);
    objects.Select();
    objects.DeleteSelected();
  });
  for (auto _ : state) {
    document->Undo();
    state.PauseTiming();
    document->Redo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMicrosecond);

// A thousand steps of moves, deletions and insertions: the memory the history holds, in all
// and per kind of step.
void BM_ThousandSteps(benchmark::State& state) {
  LargeMapFixture large;
  for (auto _ : state) {
    auto document = large.Open();
    CObjSet& objects = *document->objects;
    const std::vector<std::uint8_t> record = objects.CreateRecord(150, 150, 2, 3, 1);
    std::array<std::size_t, 3> memory{};  // moves, deletions, insertions
    for (int step = 0; step < 1000; ++step) {
      const int elevation = step % 3;
      const std::size_t before = document->History().MemoryUsed();
      const int kind = step % 4 == 0 ? 0 : step % 4 == 1 ? 1 : 2;
      document->Change("Step", [&] {
        FirstObject(objects, elevation);
        if (kind == 0) objects.SetHex(step % 190 + 5, 150);
        if (kind == 1) {
          objects.Select();
          objects.DeleteSelected();
        }
        if (kind == 2) objects.InsertRecord(record);
      });
      memory[static_cast<std::size_t>(kind)] += document->History().MemoryUsed() - before;
    }
    state.counters["history MiB"] = static_cast<double>(document->History().MemoryUsed()) / (1 << 20);
    state.counters["steps"] = static_cast<double>(document->History().StepCount());
    state.counters["bytes/move"] = static_cast<double>(memory[0]) / 250;
    state.counters["bytes/delete"] = static_cast<double>(memory[1]) / 250;
    state.counters["bytes/insert"] = static_cast<double>(memory[2]) / 500;
  }
}
BENCHMARK(BM_ThousandSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hexlor
