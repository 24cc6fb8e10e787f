// Opening, walking, saving and rebuilding a large map.
#include <benchmark/benchmark.h>

#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// Three elevations, 10 000 objects; every third a critter carrying two items.
std::string LargeMap() {
  MapFile map = MapFixture::EmptyMap(0x00);
  for (int i = 0; i < 10000; ++i) {
    const int elevation = i % 3;
    const std::int32_t position = 201 + i / 3 * 11;
    MapObject object = i % 3 == 0   ? MapFixture::Object(1, 1, position, elevation)
                       : i % 3 == 1 ? MapFixture::Object(2, proto::kGenericScenery, position, elevation)
                                    : MapFixture::Object(0, proto::kWeapon, position, elevation);
    if (i % 3 == 0) {
      object.inventory = {{5, MapFixture::Object(0, proto::kAmmo, -1)},
                          {1, MapFixture::Object(0, proto::kDrug, -1)}};
    }
    map.objects[elevation].push_back(object);
  }
  return WriteMap(map);
}

struct LargeMapFixture {
  LargeMapFixture() : path(fixture.dir.Write("large.map", LargeMap())) {}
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

}  // namespace
}  // namespace hexlor
