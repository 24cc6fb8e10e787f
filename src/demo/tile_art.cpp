#include "demo/tile_art.h"

#include <algorithm>
#include <cmath>

#include "demo/canvas.h"
#include "demo/palette.h"

namespace hexlor::demo {
namespace {

// Where a pixel lies inside its tile, along the two edges of the diamond: u runs from the
// top corner to the right corner, v from the top corner to the left corner, both 0..1. A
// texture that repeats with period 1 in u and v continues seamlessly into the neighbours.
struct Cell {
  double u;
  double v;
};

Cell CellOf(int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  return {(12 * px + 48 * py) / 1536.0 - 0.375, (-24 * px + 32 * py) / 1536.0 + 0.75};
}

double Wrap(double t) {
  return t - std::floor(t);
}

// Smooth value noise in 0..1 that repeats with period 1 in u and v.
double Noise(Cell c, int cells, std::uint32_t seed) {
  const double fu = Wrap(c.u) * cells, fv = Wrap(c.v) * cells;
  const int iu = static_cast<int>(fu), iv = static_cast<int>(fv);
  auto at = [&](int i, int j) { return (Hash(i % cells, j % cells, seed) & 0xFFFF) / 65535.0; };
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double su = smooth(fu - iu), sv = smooth(fv - iv);
  const double top = at(iu, iv) + (at(iu + 1, iv) - at(iu, iv)) * su;
  const double bottom = at(iu, iv + 1) + (at(iu + 1, iv + 1) - at(iu, iv + 1)) * su;
  return top + (bottom - top) * sv;
}

// Noise of several octaves, in 0..1.
double Fractal(Cell c, std::uint32_t seed) {
  return 0.5 * Noise(c, 3, seed) + 0.3 * Noise(c, 6, seed + 1) + 0.2 * Noise(c, 12, seed + 2);
}

// 0 on the tile's border, 1 a little inside it: details that differ between variants fade
// out towards the border so that variants join without seams.
double Inner(Cell c) {
  return std::clamp(std::min({c.u, 1 - c.u, c.v, 1 - c.v}) * 6.0 - 0.4, 0.0, 1.0);
}

int Level(double value) {
  return static_cast<int>(std::lround(value));
}

std::uint8_t Grass(Cell c, int x, int y, int variant) {
  const std::uint32_t h = Hash(x, y, 11 + variant);
  double level = 5.5 + 5.0 * Fractal(c, 100) + (h % 5 == 0 ? 2 : 0) - (h % 7 == 0 ? 2 : 0);
  const double patch = Noise(c, 4, 200 + variant) * Inner(c);
  if (variant == 1 && patch > 0.62 && h % 9 == 0) return Shade(Ramp::kStraw, 13);
  if (variant == 2 && patch > 0.6 && h % 8 == 0)
    return (h >> 8) % 2 ? kWhite : Shade(Ramp::kViolet, 11);
  if (variant == 3) level -= 2.0 * std::max(0.0, patch - 0.45) * 4;
  return Shade(Ramp::kGrass, Level(level));
}

// Cobbles: the nearest and second nearest of a fixed set of stone centres, measured in
// pixels, give each stone its face and the mortar between stones.
std::uint8_t Paving(Cell c, int x, int y, int variant) {
  constexpr int kStones = 7;
  double first = 1e9, second = 1e9;
  int stone = 0;
  for (int i = 0; i < kStones; ++i) {
    double du = Wrap(c.u - (Hash(i, 0, 31) % 1000) / 1000.0 + 0.5) - 0.5;
    double dv = Wrap(c.v - (Hash(i, 1, 31) % 1000) / 1000.0 + 0.5) - 0.5;
    const double dx = du * 32 - dv * 48, dy = du * 24 + dv * 12;
    const double d = std::sqrt(dx * dx + 2.2 * dy * dy);
    if (d < first)
      second = first, first = d, stone = i;
    else if (d < second)
      second = d;
  }
  const double edge = second - first;
  if (edge < 1.8) {
    if (variant == 1 && Noise(c, 5, 77) * Inner(c) > 0.5) return Shade(Ramp::kLeaf, 5);
    return Shade(Ramp::kStone, 3);
  }
  double level = 7 + static_cast<int>(Hash(stone, 2, 31) % 5) - 2 + 2.5 * Noise(c, 12, 40);
  if (edge < 3.5) level -= 1.5;
  if (variant == 2 && Hash(x, y, 9) % 23 == 0) level -= 3;
  return Shade(Ramp::kStone, Level(level));
}

std::uint8_t Dirt(Cell c, int x, int y, int variant) {
  const std::uint32_t h = Hash(x, y, 21 + variant);
  double level = 5 + 5 * Fractal(c, 300) + (h % 6 == 0 ? 1.5 : 0) - (h % 9 == 0 ? 1.5 : 0);
  const double stones = Noise(c, 10, 310 + variant) * Inner(c);
  if (stones > 0.76) return Shade(Ramp::kStone, 9 + Level((stones - 0.76) * 20));
  if (variant == 2 && Noise(c, 5, 330) * Inner(c) > 0.55) level -= 2.5;
  return Shade(Ramp::kDirt, Level(level));
}

std::uint8_t Planks(Cell c, int x, int y, int variant) {
  constexpr int kBoards = 5;
  const double across = Wrap(c.v) * kBoards;
  const int board = static_cast<int>(across);
  const double along = Wrap(c.u + 0.37 * board);
  if (across - board < 0.12 || along < 0.025) return Shade(Ramp::kWood, 2);
  const double grain = Noise({c.u * 0.25, c.v * 4}, 8, 50 + board);
  double level = 7 + static_cast<int>(Hash(board, variant, 51) % 3) + 4 * grain - 1.5;
  if (Hash(x, y, 52) % 17 == 0) level -= 1;
  if (variant == 1 && std::abs(along - 0.5) < 0.03 && across - board > 0.4 &&
      across - board < 0.6) {
    return Shade(Ramp::kMetal, 10);  // a nail head
  }
  return Shade(Ramp::kWood, Level(level));
}

std::uint8_t Water(Cell c, int x, int y, int variant) {
  const double wave = Noise({c.u * 2 + c.v, c.v}, 6, 60);
  double level = 6 + 4 * Fractal(c, 61) + 2 * std::sin(wave * 12.0);
  if (Hash(x, y, 62 + variant) % 41 == 0 && Inner(c) > 0.2 && wave > 0.5) return kWhite;
  return Shade(Ramp::kWater, Level(level));
}

std::uint8_t Sand(Cell c, int x, int y, int variant) {
  const std::uint32_t h = Hash(x, y, 70 + variant);
  double level = 7 + 4 * Fractal(c, 71) + (h % 5 == 0 ? 1 : 0) - (h % 13 == 0 ? 2 : 0);
  return Shade(Ramp::kSand, Level(level));
}

// Overlapping rows of shingles; rows run along u, the lower edge of each row is shadowed.
std::uint8_t Shingles(Cell c, int x, int y, int variant, Ramp ramp, int rows, int columns) {
  const double across = Wrap(c.v) * rows;
  const int row = static_cast<int>(across);
  const double inRow = across - row;
  const double along = Wrap(c.u) * columns + (row % 2) * 0.5;
  const int shingle = static_cast<int>(along);
  if (along - shingle < 0.06) return Shade(ramp, 2);
  double level = 4 + 8 * inRow + static_cast<int>(Hash(shingle % columns, row, 80) % 3) - 1;
  if (variant == 1 && Hash(shingle % columns, row, 81) % 7 == 0) level -= 3;  // weathered
  if (Hash(x, y, 82) % 19 == 0) level -= 1;
  return Shade(ramp, Level(level));
}

std::uint8_t Thatch(Cell c, int x, int y, int variant) {
  const double strands = Noise({c.u * 0.2, c.v * 5}, 12, 90 + variant);
  const double rows = Wrap(c.v * 4);
  double level = 5 + 7 * strands + 3 * rows + (Hash(x, y, 91) % 4 == 0 ? 1 : 0);
  return Shade(Ramp::kStraw, Level(level - 2));
}

std::uint8_t TilePixel(TileStyle style, int variant, int x, int y) {
  const Cell c = CellOf(x, y);
  switch (style) {
    case TileStyle::kGrass:
      return Grass(c, x, y, variant);
    case TileStyle::kPaving:
      return Paving(c, x, y, variant);
    case TileStyle::kDirt:
      return Dirt(c, x, y, variant);
    case TileStyle::kPlanks:
      return Planks(c, x, y, variant);
    case TileStyle::kWater:
      return Water(c, x, y, variant);
    case TileStyle::kSand:
      return Sand(c, x, y, variant);
    case TileStyle::kTerracotta:
      return Shingles(c, x, y, variant, Ramp::kRoof, 6, 4);
    case TileStyle::kSlate:
      return Shingles(c, x, y, variant, Ramp::kSlate, 8, 6);
    case TileStyle::kThatch:
      return Thatch(c, x, y, variant);
    case TileStyle::kBlank:
      return Shade(Ramp::kSlate, 1 + Level(2 * Noise(c, 4, 5)));
    case TileStyle::kEmpty:
      break;
  }
  const bool border = !InTileDiamond(x - 1, y) || !InTileDiamond(x + 1, y) ||
                      !InTileDiamond(x, y - 1) || !InTileDiamond(x, y + 1);
  return border ? Shade(Ramp::kStone, 6) : 0;
}

}  // namespace

bool InTileDiamond(int x, int y) {
  // The editor's screen-to-tile rule for the tile at column 2, row 20, whose image starts at
  // world point (5296, 504); that tile lies where the rule has no irregularities.
  if (x < 0 || y < 0 || x >= kTileWidth || y >= kTileHeight) return false;
  const int worldX = 5296 + x - 4800, worldY = 504 + y;
  const int v = worldX - (4 * worldY) / 3;
  const int column = -(v / 64 + (v >= 0 ? 1 : 0));
  const int w = worldX / 4 + worldY;
  const int row = w / 32 - (w < 0 ? 1 : 0);
  return column == 2 && row == 20;
}

FrmImage PaintTile(TileStyle style, int variant) {
  Canvas canvas(kTileWidth, kTileHeight);
  for (int y = 0; y < kTileHeight; ++y) {
    for (int x = 0; x < kTileWidth; ++x) {
      if (InTileDiamond(x, y)) canvas.Put(x, y, TilePixel(style, variant, x, y));
    }
  }
  FrmImage image;
  image.directions.push_back({canvas.ToFrame()});
  return image;
}

}  // namespace hexlor::demo
