/*
 * Checks the conversions between the map's grids and world pixels. TileToWorld and HexToWorld
 * place each cell. ScreenToTile and ScreenToHex take a screen point plus the view origin back to
 * the cell that owns it. MiniMapToView turns a mini-map point into a view target. The round trips
 * run over every tile and every hex, and the last test checks that hex areas cover the plane
 * without tearing.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "core/data/utilities.h"

namespace hexlor {
namespace {

struct Case {
  std::int32_t x;
  std::int32_t y;
  GridPoint expected;
};

TEST(CoordinatesTest, TileToWorldAndHexToWorld) {
  // Tile positions follow x = 4752 - 48 tx + 32 ty and y = 12 tx + 24 ty: (99, 99) gives 4752 -
  // 4752 + 3168 = 3168 and 1188 + 2376 = 3564.
  const std::vector<Case> tiles = {
      {0, 0, {4752, 0}},      {99, 0, {0, 1188}}, {0, 99, {7920, 2376}},
      {99, 99, {3168, 3564}}, {1, 0, {4704, 12}}, {0, 1, {4784, 24}},
  };
  for (const Case& c : tiles) {
    EXPECT_EQ(CUtilites::TileToWorld(c.x, c.y), c.expected) << "tile " << c.x << "," << c.y;
  }
  // Hex steps alternate: from an even hx, x falls by 32; from an odd hx, x falls by 16 and y rises
  // by 12; each hy adds 16 and 12. For (100, 100): 4816 - 2400 + 1600 = 4016 and 11 + 600 + 1200 =
  // 1811.
  const std::vector<Case> hexes = {
      {0, 0, {4816, 11}},       {1, 0, {4784, 11}},       {2, 0, {4768, 23}},
      {0, 1, {4832, 23}},       {100, 100, {4016, 1811}}, {101, 100, {3984, 1811}},
      {199, 199, {3216, 3587}}, {-1, 0, {4832, -1}},
  };
  for (const Case& c : hexes) {
    EXPECT_EQ(CUtilites::HexToWorld(c.x, c.y), c.expected) << "hex " << c.x << "," << c.y;
  }
}

TEST(CoordinatesTest, TileToWorldPutsRoofCellsNinetySixAboveTheirFloorCells) {
  for (const auto& [tx, ty] : std::vector<std::pair<int, int>>{{0, 0}, {10, 20}, {97, 96}}) {
    const GridPoint floor = CUtilites::TileToWorld(tx, ty);
    // Two more tx and three more ty move x by -96 + 96 = 0 and y by 24 + 72 = 96.
    EXPECT_EQ(CUtilites::TileToWorld(tx + 2, ty + 3), (GridPoint{floor.x, floor.y + 96}));
  }
}

TEST(CoordinatesTest, ScreenToTileAtWorldPoints) {
  // View origin (0, 0): view points are world points.
  const std::vector<Case> cases = {
      {4752, 0, {0, -1}},      // top-left corner of tile (0, 0)'s image
      {4792, 18, {0, 0}},      // the middle of that image
      {4799, 0, {0, 0}},       // v = -1
      {4800, 0, {-1, 0}},      // v = 0
      {0, 0, {75, -38}},       // far outside the map
      {4672, 0, {2, -2}},      // w = -32
      {3992, 1818, {50, 50}},  // the middle of tile (50, 50)
  };
  // (3992, 1818) is tile (50, 50)'s corner (3952, 1800) plus the (40, 18) to the middle of its
  // image.
  for (const Case& c : cases) {
    EXPECT_EQ(CUtilites::ScreenToTile(c.x, c.y, 0, 0), c.expected) << c.x << "," << c.y;
  }
}

TEST(CoordinatesTest, ScreenToTileAddsTheViewOrigin) {
  for (const auto& [viewX, viewY] :
       std::vector<std::pair<int, int>>{{0, 0}, {3640, 1560}, {-700, -300}, {9000, 5000}}) {
    // The screen point plus the view origin is always the world point (3992, 1818), the middle of
    // tile (50, 50).
    EXPECT_EQ(CUtilites::ScreenToTile(3992 - viewX, 1818 - viewY, viewX, viewY),
              (GridPoint{50, 50}))
        << viewX << "," << viewY;
  }
  // 320 + 3640 and 240 + 1560 give world (3960, 1800), 8 to the right of tile (50, 50)'s image
  // corner on its top row, a point that lies in (50, 49).
  EXPECT_EQ(CUtilites::ScreenToTile(320, 240, 3640, 1560), (GridPoint{50, 49}));
}

TEST(CoordinatesTest, ScreenToTileFindsEveryTileAtTheMiddleOfItsImage) {
  for (int ty = 0; ty < 100; ++ty) {
    for (int tx = 0; tx < 100; ++tx) {
      const GridPoint world = CUtilites::TileToWorld(tx, ty);
      // Each tile's image middle, taken as a screen point under view origin (3640, 1560), must map
      // back to that tile.
      ASSERT_EQ(CUtilites::ScreenToTile(world.x + 40 - 3640, world.y + 18 - 1560, 3640, 1560),
                (GridPoint{tx, ty}));
    }
  }
}

TEST(CoordinatesTest, MiniMapToView) {
  struct MiniCase {
    std::int32_t mx;
    std::int32_t my;
    ViewTarget expected;
  };
  // In these cases the third value is my / 100 rounded down: 0, 1 and 2.
  const std::vector<MiniCase> cases = {
      {49, 150, {3632, 1560, 1}},
      {0, 0, {-320, 948, 0}},
      {99, 0, {4432, -240, 0}},
      {99, 299, {7600, 2136, 2}},
  };
  for (const MiniCase& c : cases) {
    EXPECT_EQ(CUtilites::MiniMapToView(c.mx, c.my), c.expected) << c.mx << "," << c.my;
  }
}

// Hex (0, 0) owns the cell from (4800, 0) to (4831, 11); hex (1, 0) the one 32 to the left.
TEST(CoordinatesTest, ScreenToHexSharesTheTopRowsOfACellWithTheHexesAbove) {
  // With rx = x - 4800, hex (0, 0) holds rx 12 to 18 on row 0, 8 to 23 on row 1, 4 to 28 on row 2
  // and all of 0 to 31 from row 3 on; the rest of the top rows goes to (0, -1) on the left and
  // (-1, 0) on the right.
  const std::vector<Case> cases = {
      {4812, 0, {0, 0}},
      {4811, 0, {0, -1}},
      {4818, 0, {0, 0}},
      {4819, 0, {-1, 0}},
      // row 1: left part rx < 8, right part rx > 23
      {4800, 1, {0, -1}},
      {4807, 1, {0, -1}},
      {4808, 1, {0, 0}},
      {4823, 1, {0, 0}},
      {4824, 1, {-1, 0}},
      {4831, 1, {-1, 0}},
      {4804, 2, {0, 0}},
      {4803, 2, {0, -1}},
      {4828, 2, {0, 0}},
      {4829, 2, {-1, 0}},
      {4800, 3, {0, 0}},
      {4831, 3, {0, 0}},
      {4816, 11, {0, 0}},
      // an odd hx: the upper-right neighbour of (1, 0) is (0, -1)
      {4799, 0, {0, -1}},
      {4792, 1, {0, -1}},
      {4775, 1, {1, -1}},
      {4776, 1, {1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CUtilites::ScreenToHex(c.x, c.y, 0, 0), c.expected) << c.x << "," << c.y;
  }
  // The screen point plus the view origin is world (4812, 0), the first pixel of hex (0, 0) on row
  // 0.
  EXPECT_EQ(CUtilites::ScreenToHex(4812 - 3640, 0 - 1560, 3640, 1560), (GridPoint{0, 0}));
}

TEST(CoordinatesTest, ScreenToHexFindsEveryHexAtItsAnchor) {
  for (int hy = 0; hy < 200; ++hy) {
    for (int hx = 0; hx < 200; ++hx) {
      const GridPoint anchor = CUtilites::HexToWorld(hx, hy);
      // A hex's anchor from HexToWorld must lie inside that hex, for all 40 000 hexes.
      ASSERT_EQ(CUtilites::ScreenToHex(anchor.x, anchor.y, 0, 0), (GridPoint{hx, hy}));
    }
  }
}

// Every hex's pixels form one 4-connected area of 32 x 12 pixels: the borders between hexes
// do not tear, whichever row of a cell they cross.
TEST(CoordinatesTest, HexAreasAreConnectedAndEqual) {
  // The window spans world x 3900 to 4059 and y 1700 to 1819, around hex (100, 100)'s anchor at
  // (4016, 1811).
  constexpr int kLeft = 3900, kTop = 1700, kWidth = 160, kHeight = 120;  // around hex (100, 100)
  std::vector<GridPoint> owner(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      owner[y * kWidth + x] = CUtilites::ScreenToHex(kLeft + x, kTop + y, 0, 0);
    }
  }
  std::vector<bool> seen(owner.size());
  std::map<std::pair<int, int>, int> areas;  // hex -> number of its connected pieces
  std::map<std::pair<int, int>, int> pixels;
  std::map<std::pair<int, int>, bool> touchesBorder;
  // Flood fill: each unseen pixel starts a new 4-connected piece of its owner hex, and pixels sums
  // over all of that hex's pieces.
  for (int start = 0; start < kWidth * kHeight; ++start) {
    if (seen[start]) continue;
    const GridPoint hex = owner[start];
    const std::pair<int, int> key{hex.x, hex.y};
    ++areas[key];
    std::vector<int> stack{start};
    seen[start] = true;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % kWidth, y = at / kWidth;
      ++pixels[key];
      if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) touchesBorder[key] = true;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& [nx, ny] : next) {
        if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
        const int n = ny * kWidth + nx;
        if (!seen[n] && owner[n] == hex) {
          seen[n] = true;
          stack.push_back(n);
        }
      }
    }
  }
  int inner = 0;
  for (const auto& [hex, pieces] : areas) {
    // Hexes cut by the window's edge are skipped, since only part of their area is inside it.
    if (touchesBorder[hex]) continue;
    ++inner;
    EXPECT_EQ(pieces, 1) << hex.first << "," << hex.second;
    // Each whole hex must be one piece of 32 * 12 = 384 pixels.
    EXPECT_EQ(pixels[hex], 32 * 12) << hex.first << "," << hex.second;
  }
  // More than 30 whole hexes must have been checked, so the test cannot pass on a window that
  // holds none.
  EXPECT_GT(inner, 30);
}

}  // namespace
}  // namespace hexlor
