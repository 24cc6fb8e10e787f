// Redrawing the map view of the demo town.
#include <benchmark/benchmark.h>

#include "core/view/map_renderer.h"
#include "demo/installation.h"
#include "support/game_fixture.h"

namespace hexlor {
namespace {

// The demo installation in a temporary folder, its town map open with every image loaded.
struct DemoTown {
  DemoTown() {
    std::string error;
    if (!demo::WriteDemoData(game.dir.File("demo"), error)) return;
    game.utilities.gamePath = game.dir.File("demo/ashvale2");
    game.utilities.dataPath = game.dir.File("demo/ashvale2/data");
    if (!game.workspace.InitWorkspace()) return;
    std::string problem;
    document = MapDocument::Open(game.dir.File("demo/ashvale2/data/maps/millbrk.map"),
                                 game.workspace, problem);
    if (!document) return;
    document->LoadPrototypes(game.progress);
    document->LoadImages(game.progress);
    renderer = std::make_unique<MapRenderer>(game.workspace, *document);
  }

  // The number of objects (blockers included) whose image reaches into the view.
  int ObjectsInView(const MapView& view) {
    int count = 0;
    renderer->ForEachPickable(view, [&](const ObjectSprite& sprite) {
      const Rect& r = sprite.rect;
      count += r.right > 0 && r.left < MapView::kWidth && r.bottom > 0 && r.top < MapView::kHeight;
    });
    return count;
  }

  // Of the views on a 64-pixel grid over the town, the one that shows the most objects, with
  // every layer on.
  MapView DensestView(int& objects) {
    MapView best;
    best.layerVisible.fill(true);
    objects = -1;
    const Rect extent = renderer->WorldExtent(best);
    for (int y = extent.top; y + MapView::kHeight <= extent.bottom; y += 64) {
      for (int x = extent.left; x + MapView::kWidth <= extent.right; x += 64) {
        MapView view = best;
        view.viewX = x;
        view.viewY = y;
        const int count = ObjectsInView(view);
        if (count > objects) {
          objects = count;
          best = view;
        }
      }
    }
    return best;
  }

  test::WorkspaceFixture game;
  std::unique_ptr<MapDocument> document;
  std::unique_ptr<MapRenderer> renderer;
};

void BM_RedrawDensestTownView(benchmark::State& state) {
  DemoTown town;
  if (!town.renderer) {
    state.SkipWithError("the demo town cannot be opened");
    return;
  }
  int objects = 0;
  MapView view = town.DensestView(objects);
  Surface surface(MapView::kWidth, MapView::kHeight);
  for (auto _ : state) town.renderer->RedrawMap(view, surface, true);
  state.counters["objects_in_view"] = objects;
  state.counters["view_x"] = view.viewX;
  state.counters["view_y"] = view.viewY;
}
BENCHMARK(BM_RedrawDensestTownView)->Unit(benchmark::kMicrosecond);

void BM_UnforcedRedrawUnmoved(benchmark::State& state) {
  DemoTown town;
  if (!town.renderer) {
    state.SkipWithError("the demo town cannot be opened");
    return;
  }
  MapView view;
  Surface surface(MapView::kWidth, MapView::kHeight);
  town.renderer->RedrawMap(view, surface, true);
  for (auto _ : state) benchmark::DoNotOptimize(town.renderer->RedrawMap(view, surface, false));
}
BENCHMARK(BM_UnforcedRedrawUnmoved);

}  // namespace
}  // namespace hexlor
