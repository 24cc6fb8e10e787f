#include "core/platform/surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/draw_result.h"
#include "core/platform/drawing_device.h"

namespace hexlor {
namespace {

constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kGrey = 0x808080;

// The surface as text, one line per row: '.' for black, '#' for any other colour.
std::string Picture(const Surface& surface) {
  std::string text;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) text += surface.At(x, y) == kBlack ? '.' : '#';
    text += '\n';
  }
  return text;
}

std::string Lines(std::initializer_list<const char*> rows) {
  std::string text;
  for (const char* row : rows) text += std::string(row) + '\n';
  return text;
}

// A source whose pixels all differ; pixels where (x + 2y) mod 5 = 0 are black.
Surface PatternSource(int width, int height) {
  Surface source(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x + 2 * y) % 5 != 0) source.Row(y)[x] = MakePixel(0x40, y, x);
    }
  }
  return source;
}

void ExpectSameInside(const Surface& big, int offsetX, int offsetY, const Surface& small) {
  for (int y = 0; y < small.Height(); ++y) {
    for (int x = 0; x < small.Width(); ++x) {
      ASSERT_EQ(small.At(x, y), big.At(x + offsetX, y + offsetY)) << x << ", " << y;
    }
  }
}

TEST(SurfaceTest, StartsBlackAndAnswersBlackOutside) {
  Surface surface(3, 2);
  EXPECT_EQ(surface.Width(), 3);
  EXPECT_EQ(surface.Height(), 2);
  EXPECT_EQ(Picture(surface), Lines({"...", "..."}));
  surface.Fill(surface.Bounds(), kRed);
  for (const Point p : {Point{-1, 0}, Point{3, 0}, Point{0, -1}, Point{0, 2}, Point{INT_MIN, 0}}) {
    EXPECT_EQ(surface.At(p.x, p.y), kBlack) << p.x << ", " << p.y;
  }
  EXPECT_EQ(surface.At(2, 1), kRed);

  // Sizes below 1 make an empty surface that every call leaves alone.
  for (const Point size : {Point{0, 5}, Point{5, 0}, Point{-3, 4}}) {
    Surface empty(size.x, size.y);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 0);
    empty.Fill({0, 0, 5, 5}, kRed);
    empty.BlitKeyed(0, 0, surface, surface.Bounds());
    EXPECT_EQ(empty.At(0, 0), kBlack);
  }
}

struct RectCase {
  Rect area;
  std::string picture;
};

TEST(SurfaceTest, FillClipsToTheSurface) {
  const RectCase cases[] = {
      {{1, 1, 3, 2}, Lines({"....", ".##.", "...."})},
      {{-5, -5, 2, 1}, Lines({"##..", "....", "...."})},
      {{3, -100, 100, 100}, Lines({"...#", "...#", "...#"})},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Lines({"####", "####", "####"})},
      {{100, 100, 200, 200}, Lines({"....", "....", "...."})},
      {{-10, 1, 0, 3}, Lines({"....", "....", "...."})},
      {{3, 2, 1, 1}, Lines({"....", "....", "...."})},
      {{1, 1, 1, 3}, Lines({"....", "....", "...."})},
  };
  for (const RectCase& c : cases) {
    Surface surface(4, 3);
    surface.Fill(c.area, kRed);
    EXPECT_EQ(Picture(surface), c.picture) << c.area.left << ", " << c.area.top;
  }
}

TEST(SurfaceTest, FrameRectDrawsOnePixelInsideTheClippedArea) {
  const RectCase cases[] = {
      {{0, 0, 4, 3}, Lines({"####.", "#..#.", "####.", "....."})},
      {{2, 0, 3, 4}, Lines({"..#..", "..#..", "..#..", "..#.."})},
      {{1, 2, 4, 3}, Lines({".....", ".....", ".###.", "....."})},
      {{-1, -1, 3, 3}, Lines({"..#..", "..#..", "###..", "....."})},
      {{INT_MIN, 1, 3, 2}, Lines({".....", "###..", ".....", "....."})},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Lines({".....", ".....", ".....", "....."})},
      {{4, 3, 2, 1}, Lines({".....", ".....", ".....", "....."})},
  };
  for (const RectCase& c : cases) {
    Surface surface(5, 4);
    surface.FrameRect(c.area, kAqua);
    EXPECT_EQ(Picture(surface), c.picture) << c.area.left << ", " << c.area.top;
  }
}

TEST(SurfaceTest, HatchedFrameShowsForwardSlashesAlignedToTheSurface) {
  // One-row frames over an 8 x 8 block show the whole pattern cell.
  Surface cell(8, 8);
  for (int y = 0; y < 8; ++y) cell.HatchedFrame({0, y, 8, y + 1}, kAqua);
  EXPECT_EQ(Picture(cell), Lines({".......#", "......#.", ".....#..", "....#...", "...#....",
                                  "..#.....", ".#......", "#......."}));

  // The pattern belongs to the surface, not to the frame: a frame at (3, 3) picks it up
  // where it lies, and leaves every other pixel as it was.
  Surface surface(16, 16);
  surface.Fill(surface.Bounds(), kGrey);
  surface.HatchedFrame({3, 3, 16, 16}, kAqua);
  std::vector<std::pair<int, int>> marked;  // in reading order
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (surface.At(x, y) == kAqua) {
        marked.emplace_back(x, y);
      } else {
        EXPECT_EQ(surface.At(x, y), kGrey) << x << ", " << y;
      }
    }
  }
  const std::vector<std::pair<int, int>> expected = {{4, 3},  {12, 3}, {3, 4},
                                                     {15, 8}, {3, 12}, {8, 15}};
  EXPECT_EQ(marked, expected);
}

TEST(SurfaceTest, SelectionMarkIsASolidFrameAndAHatchedFrameInside) {
  Surface mark(12, 10);
  mark.FrameRect(mark.Bounds(), kAqua);
  mark.HatchedFrame({1, 1, 11, 9}, kAqua);
  EXPECT_EQ(Picture(mark), Lines({"############", "#.....#....#", "#..........#", "#..........#",
                                  "#..........#", "#.........##", "##.........#", "#..........#",
                                  "#......#...#", "############"}));
}

TEST(SurfaceTest, PolygonOutlineDrawsClosedBresenhamEdges) {
  Surface diamond(9, 9);
  const Point corners[] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
  diamond.PolygonOutline(corners, 4, kAqua);
  EXPECT_EQ(Picture(diamond),
            Lines({"....#....", "...#.#...", "..#...#..", ".#.....#.", "#.......#", ".#.....#.",
                   "..#...#..", "...#.#...", "....#...."}));

  // A shallow edge rounds to the nearest row; the closing edge runs back to the first corner.
  Surface wedge(7, 5);
  const Point wedgeCorners[] = {{0, 0}, {6, 2}, {0, 4}};
  wedge.PolygonOutline(wedgeCorners, 3, kAqua);
  EXPECT_EQ(Picture(wedge), Lines({"##.....", "#.###..", "#....##", "#.###..", "##....."}));

  Surface untouched(3, 3);
  untouched.PolygonOutline(nullptr, 4, kAqua);
  untouched.PolygonOutline(corners, 0, kAqua);
  EXPECT_EQ(Picture(untouched), Lines({"...", "...", "..."}));
}

TEST(SurfaceTest, PolygonOutlineClipsWithoutMovingAnyPixel) {
  const Point corners[] = {{2, 1}, {27, 6}, {19, 23}, {5, 17}, {11, 9}};
  Surface whole(30, 25);
  whole.PolygonOutline(corners, 5, kAqua);
  // The same outline seen through windows of 12 x 10 that cut its edges on every side.
  for (const Point at : {Point{9, 8}, Point{14, 2}, Point{0, 12}, Point{3, 0}, Point{17, 13}}) {
    Point shifted[5];
    for (int i = 0; i < 5; ++i) shifted[i] = {corners[i].x - at.x, corners[i].y - at.y};
    Surface window(12, 10);
    window.PolygonOutline(shifted, 5, kAqua);
    ExpectSameInside(whole, at.x, at.y, window);
  }

  // Ends far outside: only the pixels on the surface are walked and they lie exactly on the line.
  Surface far(5, 5);
  const Point horizontal[] = {{-1000000000, 2}, {1000000000, 2}};
  far.PolygonOutline(horizontal, 2, kAqua);
  const Point diagonal[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
  far.PolygonOutline(diagonal, 2, kAqua);
  EXPECT_EQ(Picture(far), Lines({"#....", ".#...", "#####", "...#.", "....#"}));
}

// Blit cases: where the source area goes, the same for keyed and opaque blits.
struct BlitCase {
  int x;
  int y;
  Rect area;
};

const BlitCase kBlitCases[] = {
    {1, 1, {0, 0, 4, 3}},    // wholly inside
    {-2, -1, {0, 0, 4, 3}},  // out at the left and the top
    {4, 3, {0, 0, 4, 3}},    // out at the right and the bottom
    {-3, 1, {1, 1, 5, 2}},   // a part of the source, out at the left
    {1, 0, {-2, -1, 3, 5}},  // area beyond the source on every side
    {INT_MIN, INT_MIN, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},  // far away, lands at (0, 0)
    {INT_MAX, 0, {0, 0, 4, 3}},                                // far to the right
    {-1000, -1000, {0, 0, 4, 3}},                              // far to the top left
    {1, 1, {3, 2, 1, 0}},                                      // inverted area
    {1, 1, {2, 0, 2, 3}},                                      // empty area
};

// What a blit must leave at target pixel (tx, ty): the source pixel that lands there, or
// nothing when none does.
bool SourceAt(const BlitCase& c, const Surface& source, int tx, int ty, Pixel& pixel) {
  const std::int64_t sx = std::int64_t{c.area.left} + tx - c.x;
  const std::int64_t sy = std::int64_t{c.area.top} + ty - c.y;
  if (sx < c.area.left || sx >= c.area.right || sy < c.area.top || sy >= c.area.bottom) {
    return false;
  }
  if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) return false;
  pixel = source.At(static_cast<int>(sx), static_cast<int>(sy));
  return true;
}

TEST(SurfaceTest, KeyedBlitCopiesAllButBlackAndClipsOnEverySide) {
  const Surface source = PatternSource(5, 4);
  for (const BlitCase& c : kBlitCases) {
    Surface target(6, 5);
    target.Fill(target.Bounds(), kGrey);
    target.BlitKeyed(c.x, c.y, source, c.area);
    for (int ty = 0; ty < 5; ++ty) {
      for (int tx = 0; tx < 6; ++tx) {
        Pixel pixel = kBlack;
        const bool copied = SourceAt(c, source, tx, ty, pixel) && pixel != kBlack;
        ASSERT_EQ(target.At(tx, ty), copied ? pixel : kGrey)
            << "blit at " << c.x << ", " << c.y << " pixel " << tx << ", " << ty;
      }
    }
  }
}

TEST(SurfaceTest, OpaqueBlitCopiesBlackTooAndClipsOnEverySide) {
  const Surface source = PatternSource(5, 4);
  for (const BlitCase& c : kBlitCases) {
    Surface target(6, 5);
    target.Fill(target.Bounds(), kGrey);
    target.BlitOpaque(c.x, c.y, source, c.area);
    for (int ty = 0; ty < 5; ++ty) {
      for (int tx = 0; tx < 6; ++tx) {
        Pixel pixel = kBlack;
        const bool copied = SourceAt(c, source, tx, ty, pixel);
        ASSERT_EQ(target.At(tx, ty), copied ? pixel : kGrey)
            << "blit at " << c.x << ", " << c.y << " pixel " << tx << ", " << ty;
      }
    }
  }
}

TEST(SurfaceTest, KeyIgnoresTheUnusedTopByte) {
  Surface source(2, 1);
  source.Row(0)[0] = 0xFF000000;  // black as a painter that sets the top byte leaves it
  source.Row(0)[1] = 0xFF000001;
  Surface target(2, 1);
  target.Fill(target.Bounds(), kGrey);
  target.BlitKeyed(0, 0, source, source.Bounds());
  EXPECT_EQ(target.At(0, 0), kGrey);
  EXPECT_EQ(target.At(1, 0), 0xFF000001u);
}

// The source columns (or rows) a scaled blit of `from` pixels onto `to` pixels samples.
std::vector<int> SampledColumns(int from, int to) {
  Surface source(from, 1);
  for (int x = 0; x < from; ++x) source.Row(0)[x] = MakePixel(1, 0, x);
  Surface target(to, 1);
  target.BlitKeyedScaled(target.Bounds(), source, source.Bounds());
  std::vector<int> columns;
  for (int x = 0; x < to; ++x) columns.push_back(static_cast<int>(target.At(x, 0) & 0xFF));
  return columns;
}

TEST(SurfaceTest, ScaledBlitTakesTheSourcePixelUnderEachTargetCentre) {
  EXPECT_EQ(SampledColumns(2, 4), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(SampledColumns(4, 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(SampledColumns(3, 5), (std::vector<int>{0, 0, 1, 2, 2}));
  EXPECT_EQ(SampledColumns(5, 5), (std::vector<int>{0, 1, 2, 3, 4}));

  // Both axes, keyed: the black source pixel leaves its 2 x 2 block as it was.
  Surface source(2, 2);
  source.Fill({0, 0, 1, 1}, kRed);
  source.Fill({1, 0, 2, 1}, kAqua);
  source.Fill({1, 1, 2, 2}, kRed);
  Surface target(6, 5);
  target.Fill(target.Bounds(), kGrey);
  target.BlitKeyedScaled({1, 1, 5, 5}, source, source.Bounds());
  // Rows as text: g grey, r red, a aqua.
  const char* expected[] = {"gggggg", "grraag", "grraag", "gggrrg", "gggrrg"};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const char c = expected[y][x];
      EXPECT_EQ(target.At(x, y), c == 'g' ? kGrey : c == 'r' ? kRed : kAqua) << x << ", " << y;
    }
  }
}

TEST(SurfaceTest, ScaledBlitClipsWithoutMovingAnyPixel) {
  const Surface source = PatternSource(7, 5);
  const Rect area{1, 0, 7, 5};
  const Rect placed{3, 2, 26, 19};
  Surface whole(30, 25);
  whole.BlitKeyedScaled(placed, source, area);
  Surface window(10, 8);  // (12, 9) of the whole, cutting the blit on all four sides
  window.BlitKeyedScaled({placed.left - 12, placed.top - 9, placed.right - 12, placed.bottom - 9},
                         source, area);
  ExpectSameInside(whole, 12, 9, window);

  // Source columns beyond the source are skipped, not smeared: the left half samples column
  // -1 and stays as it was.
  Surface solid(1, 1);
  solid.Fill(solid.Bounds(), kRed);
  Surface target(4, 1);
  target.BlitKeyedScaled(target.Bounds(), solid, {-1, 0, 1, 1});
  EXPECT_EQ(Picture(target), Lines({"..##"}));

  // A target far wider than any surface samples in exact arithmetic: the visible pixels lie in
  // the second half, so they all show the source's second column.
  Surface two(2, 1);
  two.Fill({1, 0, 2, 1}, kAqua);
  Surface wide(3, 1);
  wide.BlitKeyedScaled({INT_MIN, 0, INT_MAX, 1}, two, two.Bounds());
  EXPECT_EQ(Picture(wide), Lines({"###"}));

  Surface untouched(3, 3);
  untouched.BlitKeyedScaled({2, 2, 0, 3}, solid, solid.Bounds());
  untouched.BlitKeyedScaled(untouched.Bounds(), solid, {1, 0, 0, 1});
  untouched.BlitKeyedScaled({3, 0, 6, 3}, solid, solid.Bounds());
  EXPECT_EQ(Picture(untouched), Lines({"...", "...", "..."}));
}

TEST(SurfaceTest, XorMonochromeInvertsUnderSetBitsAndUndoesItself) {
  // 10 x 3 bits, stride 2: the set bits spell a frame that crosses the byte boundary.
  const std::uint8_t bits[] = {0xFF, 0xC0, 0x80, 0x40, 0xFF, 0xC0};
  const Surface start = PatternSource(12, 5);
  const struct {
    int x;
    int y;
  } places[] = {{1, 1}, {-4, -1}, {7, 3}, {INT_MIN, INT_MAX}, {-100, 2}};
  for (const auto& place : places) {
    Surface surface = start;
    surface.XorMonochrome(place.x, place.y, bits, 10, 3, 2);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 12; ++x) {
        const std::int64_t bx = std::int64_t{x} - place.x;
        const std::int64_t by = std::int64_t{y} - place.y;
        const bool set = bx >= 0 && bx < 10 && by >= 0 && by < 3 &&
                         (bits[by * 2 + bx / 8] & (0x80 >> (bx % 8))) != 0;
        ASSERT_EQ(surface.At(x, y), set ? start.At(x, y) ^ 0xFFFFFF : start.At(x, y))
            << place.x << ", " << place.y << " pixel " << x << ", " << y;
      }
    }
    surface.XorMonochrome(place.x, place.y, bits, 10, 3, 2);
    ExpectSameInside(start, 0, 0, surface);
  }

  // A stride too short for the width is refused rather than read past.
  Surface surface = start;
  surface.XorMonochrome(0, 0, bits, 10, 3, 1);
  ExpectSameInside(start, 0, 0, surface);
}

struct DeviceCase {
  int width;
  int height;
  std::uint32_t result;
};

TEST(DrawingDeviceTest, CreatesSurfacesUpToItsLimitsAndRefusesOthersWithTheirCodes) {
  constexpr int kMax = DrawingDevice::kMaxSide;
  const DeviceCase cases[] = {
      {3, 2, kDdOk},
      {kMax, 1, kDdOk},
      {1, kMax, kDdOk},
      {0, 5, kDderrInvalidParams},
      {5, 0, kDderrInvalidParams},
      {-1, -1, kDderrInvalidParams},
      {INT_MIN, kMax + 1, kDderrInvalidParams},
      {kMax + 1, 1, kDderrTooBigWidth},
      {1, kMax + 1, kDderrTooBigHeight},
      {kMax + 1, kMax + 1, kDderrTooBigSize},
      {INT_MAX, INT_MAX, kDderrTooBigSize},
      {kMax, static_cast<int>(DrawingDevice::kMaxArea / kMax) + 1, kDderrTooBigSize},
  };
  DrawingDeviceFactory factory;
  std::uint32_t result = kDderrGeneric;
  const std::unique_ptr<DrawingDevice> device = factory.Create(result);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(result, kDdOk);
  EXPECT_EQ(device->SetCooperativeLevel(), kDdOk);
  for (const DeviceCase& c : cases) {
    result = kDderrGeneric;
    const std::unique_ptr<Surface> surface = device->CreateSurface(c.width, c.height, result);
    EXPECT_EQ(result, c.result) << c.width << " x " << c.height;
    EXPECT_EQ(surface != nullptr, c.result == kDdOk) << c.width << " x " << c.height;
    if (surface == nullptr) continue;
    EXPECT_EQ(surface->Width(), c.width);
    EXPECT_EQ(surface->Height(), c.height);
    EXPECT_EQ(surface->At(c.width - 1, c.height - 1), kBlack);
  }
}

}  // namespace
}  // namespace hexlor
