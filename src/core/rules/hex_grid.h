#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace hexlor {

// The hex grid of one elevation as the game's rules see it: 200 x 200 hexes, each named by its
// position number y * 200 + x. Columns of odd x sit half a hex higher on screen than those of
// even x, so a hex's neighbours depend on the parity of its column.
namespace hex_grid {

inline constexpr int kSide = 200;
inline constexpr int kCount = kSide * kSide;
inline constexpr int kNoHex = -1;
// The six directions, as the game numbers them: 0 north-east (up and right on screen), 1 east,
// 2 south-east, 3 south-west, 4 west, 5 north-west.
inline constexpr int kDirections = 6;

inline bool OnGrid(int x, int y) { return x >= 0 && x < kSide && y >= 0 && y < kSide; }
inline bool OnGrid(int hex) { return hex >= 0 && hex < kCount; }
inline int HexAt(int x, int y) { return OnGrid(x, y) ? y * kSide + x : kNoHex; }

// The neighbour of (x, y) in a direction, whether on the grid or not.
struct Offset {
  int dx;
  int dy;
};
Offset NeighbourOffset(int x, int direction);
// The six neighbours of a hex of the grid in direction order, kNoHex for those off the grid.
std::array<int, kDirections> Neighbours(int hex);

// The number of steps between two hexes of the grid.
int Distance(int a, int b);

// What light and sight need of the line from a hex to each hex at most kMaxReach steps away:
// the offset of the target and the hexes strictly between, in order from the start. The line
// is the straight one on screen, each point rounded to the nearest hex (ties broken the same
// way every time). Offsets depend on the parity of the start's column.
struct Ray {
  Offset target;
  int distance;
  std::vector<Offset> between;
};
inline constexpr int kMaxReach = 8;
// Every ray from a hex in a column of that parity (0 even, 1 odd), nearest targets first.
const std::vector<Ray>& Rays(int parity);

}  // namespace hex_grid
}  // namespace hexlor
