// Opening the demo town as the map window does: the document, every prototype and image it
// uses (from the archives), the mini map and the first redraw.
#include <benchmark/benchmark.h>

#include "bench/busy_map.h"
#include "core/view/map_renderer.h"
#include "core/view/mini_map.h"
#include "demo/installation.h"
#include "support/game_fixture.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

class NoWindow : public MapWindowHost {
 public:
  void RedrawMap(bool) override {}
  void RepaintMap() override {}
  void RepaintMiniMap() override {}
  void RefreshSelectionViews() override {}
  void SetDragCursor(bool) override {}
  void ShowProperties() override {}
  void SetPanelText(int, const std::string&) override {}
};

// The demo game, written once, and a workspace over its archives.
struct DemoTown {
  DemoTown() {
    std::string error;
    demo::WriteDemoData(game.dir.File("demo"), error);
    game.utilities.gamePath = game.dir.File("demo/ashvale2");
    game.utilities.dataPath = game.dir.File("demo/ashvale2/data");
    game.workspace.InitWorkspace();
  }
  std::string Town() const { return game.dir.File("demo/ashvale2/data/maps/millbrk.map"); }
  test::WorkspaceFixture game;
};

void OpenLikeTheWindow(DemoTown& town, benchmark::State& state) {
  std::string problem;
  auto document = MapDocument::Open(town.Town(), town.game.workspace, problem);
  if (!document) {
    state.SkipWithError(problem.c_str());
    return;
  }
  NoProgress progress;
  document->LoadPrototypes(progress);
  document->LoadImages(progress);
  MapView view;
  NoWindow window;
  Surface picture(MiniMap::kWidth, MiniMap::kHeight);
  MiniMap(town.game.workspace, *document, view, picture, window).BuildMiniMap();
  Surface target(MapView::kWidth, MapView::kHeight);
  MapRenderer(town.game.workspace, *document).RedrawMap(view, target, true);
}

// The first open of a run: every image is decoded from the archives.
void BM_OpenDemoTownFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto town = std::make_unique<DemoTown>();
    state.ResumeTiming();
    OpenLikeTheWindow(*town, state);
  }
}
BENCHMARK(BM_OpenDemoTownFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5);

// Later opens in the same run: images and prototypes are kept by the workspace.
void BM_OpenDemoTownAgain(benchmark::State& state) {
  DemoTown town;
  OpenLikeTheWindow(town, state);
  for (auto _ : state) OpenLikeTheWindow(town, state);
}
BENCHMARK(BM_OpenDemoTownAgain)->Unit(benchmark::kMillisecond);

// Ten maps of 5 000 objects open at once, as ten tabs of the window hold them: each with its
// document and history, a full-HD map surface and a mini map, drawn, and a step that changes
// every floor tile of an elevation. The prototypes and images are the workspace's, shared.
// Peak memory: /usr/bin/time -v build/bench/hexlor_bench --benchmark_filter=TenOpenBusyMaps.
void BM_TenOpenBusyMaps(benchmark::State& state) {
  test::MapFixture game;
  const std::string path = game.dir.Write("busy.map", WriteMap(bench::BusyMap(5000, 3, true)));
  struct OpenMap {
    std::unique_ptr<MapDocument> document;
    std::unique_ptr<Surface> view;
    std::unique_ptr<Surface> miniMap;
  };
  for (auto _ : state) {
    std::vector<OpenMap> maps;
    std::size_t history = 0;
    for (int i = 0; i < 10; ++i) {
      std::string problem;
      OpenMap map{MapDocument::Open(path, game.workspace, problem),
                  std::make_unique<Surface>(1920, 1080), std::make_unique<Surface>(MiniMap::kWidth, MiniMap::kHeight)};
      if (!map.document) {
        state.SkipWithError(problem.c_str());
        return;
      }
      MapDocument& document = *map.document;
      NoProgress progress;
      document.LoadPrototypes(progress);
      document.LoadImages(progress);
      MapView view;
      view.Resize(map.view->Width(), map.view->Height());
      NoWindow window;
      MiniMap(game.workspace, document, view, *map.miniMap, window).BuildMiniMap();
      MapRenderer(game.workspace, document).RedrawMap(view, *map.view, true);
      document.Change("Draw floor", [&] {
        for (int y = 0; y < CMap::kRowsPerElevation; ++y) {
          for (int x = 0; x < document.header->width; ++x) document.tiles->SetFloor(x, y, 0, 2);
        }
      });
      history += document.History().MemoryUsed();
      maps.push_back(std::move(map));
    }
    state.counters["history MiB"] = static_cast<double>(history) / (1 << 20);
  }
}
BENCHMARK(BM_TenOpenBusyMaps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hexlor
