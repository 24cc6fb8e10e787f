// Many objects on one elevation: reading the object list after an edit, filtering it,
// replacing a prototype everywhere, and a copy of 500 objects through the clipboard text.
#include <benchmark/benchmark.h>

#include "core/map/object_clip.h"
#include "core/map/prototype_replace.h"
#include "core/view/object_list.h"
#include "bench/busy_map.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// 5 000 objects on elevation 0, as a busy real map has them: a third critters carrying two
// items, a third scenery, a third weapons.
struct BusyMap {
  BusyMap() : document(fixture.Open(bench::BusyMap(5000, 1, true))) {}
  MapFixture fixture;
  std::unique_ptr<MapDocument> document;
};

void BM_ObjectListRead5000(benchmark::State& state) {
  BusyMap busy;
  ObjectList list(busy.fixture.workspace);
  for (auto _ : state) {
    list.Read(*busy.document, 0);
    benchmark::DoNotOptimize(list.Shown().size());
  }
}
BENCHMARK(BM_ObjectListRead5000)->Unit(benchmark::kMillisecond);

// Every object of one prototype, by its number, then the whole list again.
void BM_ObjectListFilter5000(benchmark::State& state) {
  BusyMap busy;
  ObjectList list(busy.fixture.workspace);
  list.Read(*busy.document, 0);
  for (auto _ : state) {
    list.SetFilterText("4");
    list.SetFilterText("");
  }
}
BENCHMARK(BM_ObjectListFilter5000)->Unit(benchmark::kMillisecond);

// 1 667 weapons become ammunition (a smaller record); undone between runs (not timed).
void BM_ReplacePrototypeEverywhere(benchmark::State& state) {
  BusyMap busy;
  for (auto _ : state) {
    std::string problem;
    const int changed = ReplacePrototype(*busy.document, {false, 0, proto::kWeapon, -1}, 0, proto::kAmmo, problem);
    if (changed != 1666) state.SkipWithError("not replaced");
    state.PauseTiming();
    busy.document->Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplacePrototypeEverywhere)->Unit(benchmark::kMillisecond);

// 500 objects (a third with inventories) copied, written as clipboard text, read back and
// pasted; the paste is undone between runs (not timed).
void BM_CopyPaste500(benchmark::State& state) {
  BusyMap busy;
  CObjSet& objects = *busy.document->objects;
  ObjectWalk walk;
  int selected = 0;
  for (Record r = objects.First(0, walk); r != kNoRecord && selected < 500; r = objects.Next(walk, 0)) {
    if (!objects.IsInventoryEntry()) {
      objects.Select();
      ++selected;
    }
  }
  for (auto _ : state) {
    std::string text, problem;
    CopiedGroup read;
    WriteClip(CopySelection(*busy.document, 0), busy.fixture.workspace, text, problem);
    ReadClip(text, busy.fixture.workspace, read, problem);
    const PasteOutcome outcome = PasteGroup(*busy.document, read, 0, {100, 150}, {50, 50});
    if (outcome.objects == 0) state.SkipWithError("nothing pasted");
    state.PauseTiming();
    busy.document->Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyPaste500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hexlor
