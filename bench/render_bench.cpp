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
      count += r.right > 0 && r.left < view.Width() && r.bottom > 0 && r.top < view.Height();
    });
    return count;
  }

  // Of the views of that size on a 64-pixel grid over the town, the one that shows the most
  // objects, with every layer on.
  MapView DensestView(int& objects, int width = MapView::kWidth, int height = MapView::kHeight) {
    MapView best;
    best.Resize(width, height);
    best.layerVisible.fill(true);
    objects = -1;
    const Rect extent = renderer->WorldExtent(best);
    for (int y = extent.top; y + height <= extent.bottom; y += 64) {
      for (int x = extent.left; x + width <= extent.right; x += 64) {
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

// False, with the benchmark skipped, when the demo town could not be opened.
bool Ready(const DemoTown& town, benchmark::State& state) {
  if (town.renderer) return true;
  state.SkipWithError("the demo town cannot be opened");
  return false;
}

// A view zoomed to the benchmark's step around its centre.
MapView AtZoomStep(MapView view, const benchmark::State& state) {
  view.SetZoomStep(static_cast<int>(state.range(0)), view.Width() / 2, view.Height() / 2);
  return view;
}

void BM_RedrawDensestTownView(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  int objects = 0;
  MapView view = town.DensestView(objects);
  Surface surface(MapView::kWidth, MapView::kHeight);
  for (auto _ : state) town.renderer->RedrawMap(view, surface, true);
  state.counters["objects_in_view"] = objects;
  state.counters["view_x"] = view.viewX;
  state.counters["view_y"] = view.viewY;
}
BENCHMARK(BM_RedrawDensestTownView)->Unit(benchmark::kMicrosecond);

// The figures: a forced redraw of the densest full HD view at 100 % (at most 4 ms), of
// the whole elevation at 25 % (at most 30 ms), and a switch of zoom step that builds the
// scaled copies of everything in view (at most 100 ms).
void BM_RedrawDensestFullHdView(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  int objects = 0;
  MapView view = town.DensestView(objects, 1920, 1080);
  Surface surface(view.Width(), view.Height());
  for (auto _ : state) town.renderer->RedrawMap(view, surface, true);
  state.counters["objects_in_view"] = objects;
}
BENCHMARK(BM_RedrawDensestFullHdView)->Unit(benchmark::kMillisecond);

// The whole elevation fitted into a full HD view (25 % for the town).
MapView WholeElevation(DemoTown& town) {
  MapView view;
  view.Resize(1920, 1080);
  view.layerVisible.fill(true);
  view.Fit(town.renderer->WorldExtent(view));
  return view;
}

void BM_RedrawWholeElevationZoomedOut(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  MapView view = WholeElevation(town);
  Surface surface(view.Width(), view.Height());
  town.renderer->RedrawMap(view, surface, true);  // builds the scaled copies once
  for (auto _ : state) town.renderer->RedrawMap(view, surface, true);
  state.counters["zoom_percent"] = view.ZoomPercent();
  state.counters["objects_in_view"] = town.ObjectsInView(view);
}
BENCHMARK(BM_RedrawWholeElevationZoomedOut)->Unit(benchmark::kMillisecond);

void BM_SwitchZoomStepBuildingScaledCopies(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  MapView view = AtZoomStep(WholeElevation(town), state);
  Surface surface(view.Width(), view.Height());
  for (auto _ : state) {
    town.renderer->DropScaledCopies();
    town.renderer->RedrawMap(view, surface, true);
  }
  state.counters["zoom_percent"] = view.ZoomPercent();
  state.counters["scaled_copies"] = static_cast<double>(town.renderer->ScaledCopyCount());
}
BENCHMARK(BM_SwitchZoomStepBuildingScaledCopies)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RedrawZoomedInFullHd(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  int objects = 0;
  MapView view = AtZoomStep(town.DensestView(objects, 1920, 1080), state);
  Surface surface(view.Width(), view.Height());
  for (auto _ : state) town.renderer->RedrawMap(view, surface, true);
  state.counters["zoom_percent"] = view.ZoomPercent();
}
BENCHMARK(BM_RedrawZoomedInFullHd)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_RedrawGridsFullHd(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  MapView view = AtZoomStep(WholeElevation(town), state);
  view.hexGrid = view.tileGrid = true;
  Surface surface(view.Width(), view.Height());
  for (auto _ : state) town.renderer->RedrawMap(view, surface, true);
  state.counters["zoom_percent"] = view.ZoomPercent();
}
BENCHMARK(BM_RedrawGridsFullHd)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// The figures for what the game will do: a forced redraw of the densest full HD view
// with every overlay on and the light preview at night (at most 6 ms), after a first redraw
// that built the darkened copies; and the town's blocking and reach, and its light, after a
// step (at most 2 and 5 ms).
void BM_RedrawDensestFullHdViewWithEveryOverlay(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  int objects = 0;
  MapView view = town.DensestView(objects, 1920, 1080);
  view.rules = {true, true, true, true, true, RuleOverlays::kDefaultAmbient};
  Surface surface(view.Width(), view.Height());
  town.renderer->RedrawMap(view, surface, true);
  for (auto _ : state) town.renderer->RedrawMap(view, surface, true);
  state.counters["objects_in_view"] = objects;
}
BENCHMARK(BM_RedrawDensestFullHdViewWithEveryOverlay)->Unit(benchmark::kMillisecond);

void BM_TownRulesAfterAStep(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  const bool light = state.range(0) != 0;
  for (auto _ : state) {
    MapRules rules(town.game.workspace, *town.document);
    if (light) {
      benchmark::DoNotOptimize(rules.Light(0).SourceLight(0));
    } else {
      benchmark::DoNotOptimize(rules.Reach().Reached(0));
    }
  }
}
BENCHMARK(BM_TownRulesAfterAStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UnforcedRedrawUnmoved(benchmark::State& state) {
  DemoTown town;
  if (!Ready(town, state)) return;
  MapView view;
  Surface surface(MapView::kWidth, MapView::kHeight);
  town.renderer->RedrawMap(view, surface, true);
  for (auto _ : state) benchmark::DoNotOptimize(town.renderer->RedrawMap(view, surface, false));
}
BENCHMARK(BM_UnforcedRedrawUnmoved);

}  // namespace
}  // namespace hexlor
