// Blits as the map redraw does them: floor tiles keyed onto the 640 x 480 map surface.
#include <benchmark/benchmark.h>

#include "core/platform/surface.h"

namespace hexlor {
namespace {

// Whether p lies inside the clockwise convex polygon of four corners.
bool Inside(const Point (&corners)[4], Point p) {
  for (int i = 0; i < 4; ++i) {
    const Point a = corners[i];
    const Point b = corners[(i + 1) % 4];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

// An 80 x 36 floor tile: a textured diamond with its corners at (47, 0), (79, 23), (35, 35)
// and (0, 11), on black.
Surface FloorTile() {
  const Point corners[4] = {{47, 0}, {79, 23}, {35, 35}, {0, 11}};
  Surface tile(80, 36);
  for (int y = 0; y < tile.Height(); ++y) {
    for (int x = 0; x < tile.Width(); ++x) {
      if (!Inside(corners, {x, y})) continue;
      tile.Row(y)[x] = MakePixel(90 + (x * 7 + y * 13) % 60, 70 + (x ^ y) % 40, 40);
    }
  }
  return tile;
}

void KeyedTileBlit(benchmark::State& state, bool clipped) {
  const Surface tile = FloorTile();
  Surface map(640, 480);
  int step = 0;
  for (auto _ : state) {
    // Walk the tile grid of the view; clipped runs straddle the view's edges.
    const int x = clipped ? -40 + (step % 2) * 640 : (step * 48) % 560;
    const int y = clipped ? (step * 12) % 460 : (step * 12) % 444;
    map.BlitKeyed(x, y, tile, tile.Bounds());
    benchmark::ClobberMemory();
    ++step;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(KeyedTileBlit, inside, false);
BENCHMARK_CAPTURE(KeyedTileBlit, straddling_edge, true);

}  // namespace
}  // namespace hexlor
