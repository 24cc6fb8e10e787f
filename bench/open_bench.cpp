// Opening the demo town as the map window does: the document, every prototype and image it
// uses (from the archives), the mini map and the first redraw.
#include <benchmark/benchmark.h>

#include "core/view/map_renderer.h"
#include "core/view/mini_map.h"
#include "demo/installation.h"
#include "support/game_fixture.h"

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

}  // namespace
}  // namespace hexlor
