/*
 * Paints the demo's palette-indexed object images on a Canvas and returns each as an FrmImage
 * anchored at the pixel where the object meets its hex. Walls are built column by column:
 * PaintWall walks the base line, and WallPixel picks a colour per height, first from any door,
 * window or arch, then from the stone or timber fill. Scenery, stairs, ladders and markers are
 * fixed drawings built from polygons, balls, lines and an outline. Footprint maps a flat
 * parallelogram on the ground for the stair, lift and hatch shapes. Variation comes from Hash and
 * fixed-seed Rng, so every image is the same on every run.
 */
#include "demo/object_art.h"

#include <algorithm>
#include <cmath>

#include "demo/canvas.h"
#include "demo/palette.h"

namespace hexlor::demo {
namespace {

// Wall faces are 60 pixels high. Rows 60 to 62 form the cap, and CornerPost is sized from the same
// height.
constexpr int kWallHeight = 60;
constexpr double kPi = 3.14159265358979;

// lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Round(double v) {
  return static_cast<int>(std::lround(v));
}

// ---- walls ----

struct WallLook {
  // The opening is centred at length / 2. light is +1 for walls along x and -1 for walls along y.
  WallStyle style;
  WallOpening opening;
  double length;  // along the wall, in screen columns
  double brick;   // brick length in columns
  int light;      // walls along x face the light, walls along y are a little darker
};

// off is the signed column distance from the wall's middle, and h is the height above the base.
// handled is needed because 0 is a real answer, the arch's hole. Door: 20 columns by 40 rows, with
// a frame, one handle pixel near off 5 and h 20, and a darker plank line every 4 columns. Window:
// rows 24–41 with a cross. Arch: a 30-row opening topped by a half circle of radius 11, ringed by
// radius 14. For example, off 0 and h 41 gives 121, which is not below 121, so the pixel is ring
// stone.
std::uint8_t Opening(const WallLook& look, double s, int h, bool& handled) {
  handled = true;
  const double off = s - look.length / 2;
  switch (look.opening) {
    case WallOpening::kDoor:
      if (std::abs(off) < 10 && h < 40) {
        if (std::abs(off) > 8.5 || h >= 38) return Shade(Ramp::kWood, 2);
        if (Round(off) == 5 && h == 20) return Shade(Ramp::kStraw, 13);
        return Shade(Ramp::kWood, (static_cast<int>(off + 10) % 4 == 0) ? 4 : 8 + look.light);
      }
      break;
    case WallOpening::kWindow:
      if (std::abs(off) < 7 && h >= 24 && h < 42) {
        if (std::abs(off) > 5.5 || h < 26 || h >= 40) return Shade(Ramp::kWood, 4);
        if (std::abs(off) < 0.6 || h == 33) return Shade(Ramp::kWood, 6);
        return Shade(Ramp::kWater, (Round(off) + h) % 7 == 0 ? 12 : 4);
      }
      break;
    case WallOpening::kArch: {
      const double top = h - 30.0;
      if (std::abs(off) < 11 && (h < 30 || top * top + off * off < 121)) return 0;
      if (std::abs(off) < 14 && (h < 30 || top * top + off * off < 196)) {
        return Shade(Ramp::kStone, 11 + look.light);
      }
      break;
    }
    case WallOpening::kNone:
      break;
  }
  handled = false;
  return 0;
}

std::uint8_t StoneWall(const WallLook& look, double s, int h) {
  // Courses are 7 rows high, and odd courses shift by half a brick. Mortar lies on each course's
  // bottom row and each brick's first column. The brick shade is 8 ± 1 by hash, plus light, one
  // darker on the lowest course and one lighter on a course's top row. With brick 12, s 20 and h
  // 10: course 1, shifted 26, brick 2.
  const int course = h / 7;
  const double shifted = s + (course % 2) * look.brick / 2;
  if (h % 7 == 0 || std::fmod(shifted, look.brick) < 1.0) return Shade(Ramp::kStone, 4);
  const int brick = static_cast<int>(shifted / look.brick);
  const int level = 8 + static_cast<int>(Hash(brick, course, 7) % 3) - 1 + look.light -
                    (course == 0 ? 1 : 0) + (h % 7 == 6 ? 1 : 0);
  return Shade(Ramp::kStone, level);
}

std::uint8_t TimberWall(const WallLook& look, double s, int h) {
  // Bays are 24 columns wide, with a 3-column post and rails below h 4 and above h 55. The brace
  // rises from column 3 at h 4 to column 24 at h 55. About one infill pixel in nine, chosen by
  // hash, is one shade darker.
  const double inBay = std::fmod(s, 24.0);
  if (h < 4 || h > kWallHeight - 5 || inBay < 3) return Shade(Ramp::kWood, 5 + look.light);
  const double brace = 3 + (h - 4) * 21.0 / (kWallHeight - 9);
  if (std::abs(inBay - brace) < 1.5) return Shade(Ramp::kWood, 4 + look.light);
  return Shade(Ramp::kSand, 11 + look.light + (Hash(Round(s * 3), h, 8) % 9 == 0 ? -1 : 0));
}

std::uint8_t WallPixel(const WallLook& look, double s, int h) {
  // The cap covers every column, including those above an opening. Its top row (h 62) is lighter.
  if (h >= kWallHeight)
    return Shade(look.style == WallStyle::kStone ? Ramp::kStone : Ramp::kWood,
                 h == kWallHeight + 2 ? 13 : 10);
  bool handled = false;
  const std::uint8_t opening = Opening(look, s, h, handled);
  if (handled) return opening;
  return look.style == WallStyle::kStone ? StoneWall(look, s, h) : TimberWall(look, s, h);
}

// A wall face standing on the line from one point to another (relative to the hex anchor).
FrmImage PaintWall(Point from, Point to, const WallLook& look) {
  // The box adds 1 column on each side, kWallHeight + 4 rows above and 2 below. For the x wall
  // from (0, 0) to (-48, 12), that gives left -49, top -64 and a 51 × 79 canvas. t places each
  // column's centre along the line, and columns outside 0..1 stay empty. from.x and to.x must
  // differ, as they are the divisor.
  const int left = static_cast<int>(std::floor(std::min(from.x, to.x))) - 1;
  const int right = static_cast<int>(std::ceil(std::max(from.x, to.x))) + 1;
  const int top = static_cast<int>(std::floor(std::min(from.y, to.y))) - kWallHeight - 4;
  const int bottom = static_cast<int>(std::ceil(std::max(from.y, to.y))) + 2;
  Canvas canvas(right - left + 1, bottom - top + 1);
  for (int x = left; x <= right; ++x) {
    const double t = (x + 0.5 - from.x) / (to.x - from.x);
    if (t < 0 || t > 1) continue;
    const int base = Round(from.y + (to.y - from.y) * t);
    for (int h = 0; h < kWallHeight + 3; ++h) {
      const std::uint8_t colour = WallPixel(look, t * look.length, h);
      // Colour 0, the arch hole, is never put, so the canvas stays empty there.
      if (colour != 0) canvas.Put(x - left, base - h - top, colour);
    }
  }
  // (-left, -top) is the canvas pixel of the line's origin (0, 0), the hex anchor.
  return AnchoredImage(canvas, -left, -top);
}

// ---- small helpers for scenery ----

std::uint8_t Cylinder(Ramp ramp, double across, int base) {
  // across: -1 at the left edge, 1 at the right edge of a lit cylinder.
  return Shade(ramp, base + Round(3 * std::cos((across + 0.6) * kPi / 2.2)) - 1);
}

void Trunk(Canvas& c, int cx, int top, int bottom, double halfWidth, Ramp ramp, int base) {
  for (int y = top; y <= bottom; ++y) {
    // The last four rows flare by 0.8 per row, so the bottom row is halfWidth + 3.2 wide. max(1,
    // w) keeps the cylinder position within -1..1 for thin trunks.
    const double flare = y > bottom - 4 ? (y - bottom + 4) * 0.8 : 0;
    const double w = halfWidth + flare;
    for (int x = Round(cx - w); x <= Round(cx + w); ++x) {
      c.Put(x, y, Cylinder(ramp, (x - cx) / std::max(1.0, w), base));
    }
  }
}

void GroundShadow(Canvas& c, Point centre, double rx, double ry) {
  // A diamond of the darkest grass, drawn first so the trunk and crown cover it.
  c.FillPolygon({{centre.x - rx, centre.y},
                 {centre.x, centre.y - ry},
                 {centre.x + rx, centre.y},
                 {centre.x, centre.y + ry}},
                [](int, int) { return Shade(Ramp::kGrass, 1); });
}

void Crown(Canvas& c, Point centre, double radius, Ramp ramp, int base, int count,
           std::uint64_t seed) {
  Rng rng(seed);
  // Balls fall within 0.6 of the radius, squashed to 0.8 vertically. Their shade rises from base -
  // 2 to base + 1 as i grows, so later, lighter balls cover earlier ones. A final highlight ball
  // up and to the left uses base + 2.
  for (int i = 0; i < count; ++i) {
    const double a = rng.Unit() * 2 * kPi, d = rng.Unit() * radius * 0.6;
    const double r = radius * (0.45 + 0.25 * rng.Unit());
    const int level = base - 2 + (i * 4) / count;
    c.FillBall({centre.x + std::cos(a) * d, centre.y + std::sin(a) * d * 0.8}, r, r * 0.9, ramp,
               level, 4);
  }
  c.FillBall({centre.x - radius * 0.2, centre.y - radius * 0.25}, radius * 0.45, radius * 0.4, ramp,
             base + 2, 4);
}

// ---- trees and plants ----

FrmImage Oak() {
  Canvas c(64, 88);
  GroundShadow(c, {34, 83}, 20, 5);
  Trunk(c, 32, 46, 84, 3.5, Ramp::kWood, 6);
  Crown(c, {32, 34}, 26, Ramp::kLeaf, 7, 12, 101);
  c.Outline(Shade(Ramp::kLeaf, 0));
  // The anchor is the trunk's bottom row, where the tree stands on its hex.
  return AnchoredImage(c, 32, 84);
}

FrmImage Birch() {
  Canvas c(52, 90);
  GroundShadow(c, {27, 85}, 16, 4);
  Trunk(c, 26, 40, 86, 2.5, Ramp::kStone, 12);
  // A dark bark mark every 5 rows, at a column from 25 to 27 chosen by hash.
  for (int y = 44; y < 86; y += 5) c.Put(25 + static_cast<int>(Hash(y, 0, 5) % 3), y, kNearBlack);
  Crown(c, {26, 32}, 20, Ramp::kGrass, 9, 10, 202);
  c.Outline(Shade(Ramp::kLeaf, 1));
  return AnchoredImage(c, 26, 86);
}

FrmImage Pine() {
  Canvas c(48, 96);
  GroundShadow(c, {25, 91}, 14, 4);
  Trunk(c, 24, 72, 92, 2.5, Ramp::kWood, 5);
  // Five triangles from the top down, each lower and wider: layer 0 spans rows 4–36 with
  // half-width 8, and layer 4 spans rows 56–76 with half-width 22. Lower layers cover the hems of
  // the upper ones. Each column's hem is cut by 0–2 pixels, and the left half is lighter than the
  // right.
  for (int layer = 0; layer < 5; ++layer) {
    const double top = 4 + layer * 13, bottom = 36 + layer * 10, half = 8 + layer * 3.5;
    c.FillPolygon({{24, top}, {24 + half, bottom}, {24 - half, bottom}}, [&](int x, int y) {
      const int jag = static_cast<int>(Hash(x, layer, 9) % 3);
      if (y > bottom - jag) return std::uint8_t{0};
      return Shade(Ramp::kLeaf, (x < 24 ? 8 : 4) + static_cast<int>(Hash(x, y, 10) % 3) -
                                    (y > bottom - 4 ? 2 : 0));
    });
  }
  c.Outline(Shade(Ramp::kLeaf, 0));
  return AnchoredImage(c, 24, 92);
}

FrmImage Bush() {
  Canvas c(36, 26);
  Crown(c, {18, 14}, 13, Ramp::kLeaf, 8, 7, 303);
  c.Outline(Shade(Ramp::kLeaf, 0));
  return AnchoredImage(c, 18, 23);
}

FrmImage Flowers() {
  Canvas c(26, 16);
  Rng rng(404);
  const std::uint8_t petals[] = {kMarkerRed, kMarkerYellow, kWhite, Shade(Ramp::kViolet, 11)};
  // Each of 14 stems runs from the base (13, 15) to a random head. The petal colour cycles through
  // four, and the centre is yellow.
  for (int i = 0; i < 14; ++i) {
    const int x = rng.Between(3, 22), y = rng.Between(5, 13);
    c.Line({13.0, 15.0}, {static_cast<double>(x), static_cast<double>(y)}, Shade(Ramp::kGrass, 5));
    c.Put(x, y - 1, petals[i % 4]), c.Put(x - 1, y, petals[i % 4]), c.Put(x + 1, y, petals[i % 4]);
    c.Put(x, y, kMarkerYellow);
  }
  return AnchoredImage(c, 13, 14);
}

FrmImage Stump() {
  Canvas c(26, 18);
  Trunk(c, 13, 6, 15, 8, Ramp::kWood, 6);
  c.FillBall({13, 6}, 8, 3, Ramp::kDirt, 11, 1);
  // Rings at radii 2, 4.5 and 7, squashed to 0.38 vertically to lie on the cut face.
  for (double r = 2; r < 8; r += 2.5) {
    for (int a = 0; a < 24; ++a) {
      c.Put(Round(13 + r * std::cos(a * kPi / 12)), Round(6 + r * 0.38 * std::sin(a * kPi / 12)),
            Shade(Ramp::kDirt, 7));
    }
  }
  c.Outline(Shade(Ramp::kWood, 1));
  return AnchoredImage(c, 13, 16);
}

FrmImage Haystack() {
  Canvas c(42, 36);
  GroundShadow(c, {21, 32}, 18, 3);
  c.FillBall({21, 22}, 18, 13, Ramp::kStraw, 9, 5);
  Rng rng(505);
  for (int i = 0; i < 60; ++i) {
    const int x = rng.Between(6, 36), y = rng.Between(10, 32);
    // A stroke is drawn only when both its ends fall on painted straw, which keeps it inside the
    // stack.
    if (c.At(x, y) != 0 && c.At(x, y + 3) != 0) {
      c.Line({1.0 * x, 1.0 * y}, {x + 1.0, y + 3.0}, Shade(Ramp::kStraw, rng.Between(4, 13)));
    }
  }
  c.Outline(Shade(Ramp::kStraw, 1));
  return AnchoredImage(c, 21, 32);
}

// ---- stones and things made by hand ----

FrmImage Boulder(int width, int height, std::uint64_t seed) {
  // The canvas has 2 pixels of padding around the ball. Moss is tried width / 3 times and only
  // lands on painted pixels in the upper half.
  Canvas c(width + 4, height + 4);
  Rng rng(seed);
  c.FillBall({width / 2.0 + 2, height * 0.55 + 2}, width / 2.0, height * 0.55, Ramp::kStone, 8, 6);
  for (int i = 0; i < width / 3; ++i) {
    const int x = rng.Between(2, width), y = rng.Between(2, height / 2);
    if (c.At(x, y) != 0) c.Put(x, y, Shade(Ramp::kLeaf, rng.Between(5, 9)));  // moss
  }
  c.Outline(Shade(Ramp::kStone, 1));
  return AnchoredImage(c, width / 2 + 2, height + 2);
}

FrmImage Barrel() {
  Canvas c(22, 30);
  for (int y = 4; y < 28; ++y) {
    // The half-width grows from 7 at the ends to 8.5 at row 16. Rows 7, 8, 23 and 24 are metal
    // hoops. The + 20 keeps the stave-line remainder from going negative.
    const double half = 7 + 1.5 * std::sin(kPi * (y - 4) / 24.0);
    const bool hoop = y == 7 || y == 8 || y == 23 || y == 24;
    for (int x = Round(11 - half); x <= Round(11 + half); ++x) {
      const double across = (x - 11) / half;
      c.Put(x, y,
            hoop ? Cylinder(Ramp::kMetal, across, 7)
                 : ((x - 11 + 20) % 4 == 0 ? Shade(Ramp::kWood, 4)
                                           : Cylinder(Ramp::kWood, across, 8)));
    }
  }
  c.FillBall({11, 5}, 7, 2.5, Ramp::kWood, 6, 1);
  c.Outline(Shade(Ramp::kWood, 1));
  return AnchoredImage(c, 11, 28);
}

FrmImage Crates() {
  Canvas c(36, 34);
  auto face = [&](std::vector<Point> corners, int level) {
    c.FillPolygon(corners, [&](int x, int y) {
      const bool edge = Hash(x, y, 3) % 11 == 0;
      return Shade(Ramp::kWood, level + ((x + y) % 6 == 0 ? -2 : 0) - (edge ? 1 : 0));
    });
  };
  // Right face at shade 7, left at 10 and top at 12; the lines that follow mark the three shared
  // edges.
  face({{18, 31}, {33, 23}, {33, 9}, {18, 17}}, 7);
  face({{18, 31}, {3, 23}, {3, 9}, {18, 17}}, 10);
  face({{18, 17}, {33, 9}, {18, 1}, {3, 9}}, 12);
  c.Line({18, 17}, {18, 31}, Shade(Ramp::kWood, 3));
  c.Line({3, 9}, {18, 17}, Shade(Ramp::kWood, 4));
  c.Line({18, 17}, {33, 9}, Shade(Ramp::kWood, 4));
  c.Outline(Shade(Ramp::kWood, 1));
  return AnchoredImage(c, 18, 31);
}

FrmImage Well() {
  Canvas c(46, 62);
  for (int y = 42; y <= 54; ++y) {
    for (int x = 6; x <= 40; ++x) {
      const double across = (x - 23) / 17.0;
      // The base curves down to 4 rows at the middle and stands 12 rows tall. Blocks are 6 columns
      // wide, and alternate columns of blocks shift their joints by 3 rows.
      const int bottom = Round(54 + 4 * std::sqrt(std::max(0.0, 1 - across * across)));
      if (y > bottom - 12 && y <= bottom) {
        c.Put(x, y,
              (y + (x / 6) % 2 * 3) % 6 == 0 || x % 6 == 0 ? Shade(Ramp::kStone, 4)
                                                           : Cylinder(Ramp::kStone, across, 9));
      }
    }
  }
  c.FillBall({23, 43}, 17, 6, Ramp::kStone, 11, 2);
  c.FillBall({23, 43}, 13, 4, Ramp::kWater, 3, 1);
  for (int x : {8, 37}) c.FillRect(x, 14, 2, 30, Shade(Ramp::kWood, 7));
  c.FillRect(8, 14, 31, 2, Shade(Ramp::kWood, 5));
  // The roof's left half is lighter. The rope runs from the roof's ridge down to the bucket.
  c.FillPolygon({{4, 16}, {23, 2}, {42, 16}},
                [](int x, int) { return Shade(Ramp::kRoof, x < 23 ? 10 : 7); });
  c.Line({23, 16}, {23, 34}, Shade(Ramp::kStraw, 8));
  c.FillRect(20, 34, 7, 6, Shade(Ramp::kWood, 6));
  c.Outline(Shade(Ramp::kStone, 1));
  return AnchoredImage(c, 23, 56);
}

FrmImage Lamp() {
  Canvas c(18, 62);
  c.FillRect(8, 16, 2, 42, Shade(Ramp::kMetal, 4));
  c.FillRect(6, 56, 6, 3, Shade(Ramp::kMetal, 3));
  c.FillRect(4, 5, 10, 11, Shade(Ramp::kMetal, 3));
  // The glass is yellow with a flame-coloured core, inside a metal frame.
  c.FillRect(5, 6, 8, 9, kMarkerYellow);
  c.FillRect(7, 9, 4, 5, kFlame);
  c.FillPolygon({{3, 5}, {9, 0}, {15, 5}}, [](int, int) { return Shade(Ramp::kMetal, 5); });
  c.Outline(Shade(Ramp::kMetal, 1));
  return AnchoredImage(c, 9, 58);
}

FrmImage Sign() {
  Canvas c(30, 42);
  c.FillRect(14, 14, 3, 26, Shade(Ramp::kWood, 6));
  c.FillPolygon({{3, 4}, {27, 8}, {27, 20}, {3, 16}}, [](int x, int y) {
    return Shade(Ramp::kWood, 10 + ((x + 2 * y) % 9 == 0 ? -2 : 0));
  });
  for (int row = 0; row < 2; ++row) {
    for (int x = 6; x < 24; ++x) {
      // Two scribbled rows slope down one row every 7 columns, and hash leaves gaps.
      if (Hash(x, row, 12) % 4 != 0) c.Put(x, 9 + row * 4 + x / 7, Shade(Ramp::kWood, 2));
    }
  }
  c.Outline(Shade(Ramp::kWood, 1));
  return AnchoredImage(c, 15, 39);
}

FrmImage Fence() {
  // Two rails between three posts, along x like a wall segment: from the anchor to (-48, 12).
  Canvas c(54, 34);
  // Follows the same line as PaintWallAlongX, 48 left and 12 down from the anchor. There are posts
  // at both ends and the middle, and rails 7 and 15 rows up, each a lit line over a darker one.
  const Point from{51, 19}, to{3, 31};
  for (int i = 0; i <= 2; ++i) {
    const double x = from.x + (to.x - from.x) * i / 2, y = from.y + (to.y - from.y) * i / 2;
    c.FillRect(Round(x) - 1, Round(y) - 20, 3, 21, Shade(Ramp::kWood, 6));
    c.Put(Round(x), Round(y) - 21, Shade(Ramp::kWood, 9));
  }
  for (int rail : {7, 15}) {
    c.Line({from.x, from.y - rail}, {to.x, to.y - rail}, Shade(Ramp::kWood, 9));
    c.Line({from.x, from.y - rail + 1}, {to.x, to.y - rail + 1}, Shade(Ramp::kWood, 5));
  }
  c.Outline(Shade(Ramp::kWood, 1));
  return AnchoredImage(c, 51, 19);
}

}  // namespace

namespace {

// ---- ground footprints: stairs, hatches, platforms ----

// A parallelogram on the ground: corner + s * side + t * depth, s and t in 0..1.
struct Footprint {
  Point corner;
  Point side;
  Point depth;

  Point At(double s, double t) const {
    return {corner.x + s * side.x + t * depth.x, corner.y + s * side.y + t * depth.y};
  }
  // The (s, t) of a point.
  Point Params(double x, double y) const {
    // Params inverts At by Cramer's rule; side and depth must not be parallel. For StairsDown's
    // footprint, the determinant is 30 × 10 + 22 × 40 = 1180.
    const double det = side.x * depth.y - side.y * depth.x;
    const double dx = x - corner.x, dy = y - corner.y;
    return {(dx * depth.y - dy * depth.x) / det, (side.x * dy - side.y * dx) / det};
  }
  std::vector<Point> Quad(double s0, double s1, double t0, double t1, double lift) const {
    std::vector<Point> q = {At(s0, t0), At(s1, t0), At(s1, t1), At(s0, t1)};
    // lift raises every corner by the same number of pixels, for surfaces above the ground.
    for (Point& p : q) p.y -= lift;
    return q;
  }
};

FrmImage StairsDown() {
  Canvas c(78, 42);
  const Footprint f{{44, 4}, {30, 22}, {-40, 10}};
  c.FillPolygon(f.Quad(0, 1, 0, 1, 0), [&](int x, int y) {
    const Point p = f.Params(x + 0.5, y + 0.5);
    // The margins (under 0.1 or over 0.9 across, under 0.1 or over 0.92 deep) form a lighter stone
    // rim.
    if (p.x < 0.1 || p.x > 0.9 || p.y < 0.1 || p.y > 0.92) {
      return Shade(Ramp::kStone, 10 + static_cast<int>(Hash(x / 4, y / 3, 1) % 3));
    }
    // p.y 0.5 gives depth 2.56: step 2 is 4 shades darker, and inStep 0.56 is before the dark
    // riser band. A left strip under 0.2 across is 2 darker still.
    const double depth = (0.92 - p.y) / 0.82 * 5;  // 0 at the near end, 5 at the far end
    const int step = static_cast<int>(depth);
    const double inStep = depth - step;
    int level = 10 - 2 * step - (inStep > 0.8 ? 2 : 0) - (p.x < 0.2 ? 2 : 0);
    return Shade(Ramp::kStone, level);
  });
  c.Outline(Shade(Ramp::kStone, 2));
  return AnchoredImage(c, 39, 26);
}

FrmImage StairsUp() {
  Canvas c(72, 78);
  const Footprint f{{40, 44}, {26, 19}, {-35, 9}};
  constexpr int kSteps = 5, kRise = 8;
  // k 4 is the tallest step, 40 pixels up at the far end, and is drawn first. Nearer, lower steps
  // then paint over it. Each step has a side, a riser and a tread.
  for (int k = kSteps - 1; k >= 0; --k) {
    const double tFar = 1.0 - (k + 1.0) / kSteps, tNear = 1.0 - static_cast<double>(k) / kSteps;
    const double top = (k + 1) * kRise;
    const Point a = f.At(1, tFar), b = f.At(1, tNear);
    c.FillPolygon({{a.x, a.y - top}, {b.x, b.y - top}, b, a},
                  [](int, int y) { return Shade(Ramp::kStone, 5 + (y % 7 == 0 ? -1 : 0)); });
    const Point n0 = f.At(0, tNear), n1 = f.At(1, tNear);
    c.FillPolygon({{n0.x, n0.y - top},
                   {n1.x, n1.y - top},
                   {n1.x, n1.y - top + kRise},
                   {n0.x, n0.y - top + kRise}},
                  [](int, int) { return Shade(Ramp::kStone, 8); });
    c.FillPolygon(f.Quad(0, 1, tFar, tNear, top), [&](int x, int y) {
      return Shade(Ramp::kStone, 12 + (Hash(x, y, k) % 7 == 0 ? -1 : 0));
    });
  }
  c.Outline(Shade(Ramp::kStone, 2));
  return AnchoredImage(c, 36, 62);
}

FrmImage Lift() {
  Canvas c(72, 84);
  const Footprint f{{40, 52}, {26, 19}, {-35, 9}};
  c.FillPolygon(f.Quad(0, 1, 0, 1, 0), [&](int x, int y) {
    const Point p = f.Params(x + 0.5, y + 0.5);
    // A dark plank line at every sixth of the side.
    return Shade(Ramp::kWood, std::fmod(p.x * 6, 1.0) < 0.15 ? 4 : 9);
  });
  const Point corners[] = {f.At(0, 0), f.At(1, 0), f.At(0, 1), f.At(1, 1)};
  // Four 50-pixel posts stand on the platform corners. Bars join them at the top, and a pulley and
  // rope hang from the middle.
  for (const Point& p : corners)
    c.FillRect(Round(p.x) - 1, Round(p.y) - 50, 3, 50, Shade(Ramp::kWood, 6));
  c.Line({corners[0].x, corners[0].y - 50}, {corners[1].x, corners[1].y - 50},
         Shade(Ramp::kWood, 8));
  c.Line({corners[2].x, corners[2].y - 50}, {corners[3].x, corners[3].y - 50},
         Shade(Ramp::kWood, 8));
  const Point middle = f.At(0.5, 0.5);
  c.FillBall({middle.x, middle.y - 52}, 5, 5, Ramp::kMetal, 8, 3);
  c.Line({middle.x, middle.y - 48}, middle, Shade(Ramp::kStraw, 9));
  c.Outline(Shade(Ramp::kWood, 1));
  // The anchor sits 6 pixels below the platform's middle, as in LadderDown.
  return AnchoredImage(c, Round(middle.x), Round(middle.y) + 6);
}

FrmImage LadderUp() {
  Canvas c(26, 86);
  c.Line({5, 82}, {8, 3}, Shade(Ramp::kWood, 8));
  c.Line({6, 82}, {9, 3}, Shade(Ramp::kWood, 5));
  c.Line({19, 82}, {16, 3}, Shade(Ramp::kWood, 8));
  c.Line({20, 82}, {17, 3}, Shade(Ramp::kWood, 5));
  // Rungs every 8 rows narrow with height, matching the rails that lean inward by 3 columns.
  for (int y = 8; y < 80; y += 8) {
    const double inset = (82 - y) * 3.0 / 79;
    c.Line({6 + inset, 1.0 * y}, {19 - inset, 1.0 * y}, Shade(Ramp::kWood, 10));
  }
  c.Outline(Shade(Ramp::kWood, 1));
  return AnchoredImage(c, 13, 80);
}

FrmImage LadderDown() {
  Canvas c(52, 34);
  const Footprint f{{30, 8}, {20, 15}, {-26, 7}};
  // The frame extends 15% past the hatch on every side. The hole is near-black, with four rungs
  // that darken with depth.
  c.FillPolygon(f.Quad(-0.15, 1.15, -0.15, 1.15, 0),
                [](int, int) { return Shade(Ramp::kWood, 6); });
  c.FillPolygon(f.Quad(0, 1, 0, 1, 0), [](int, int) { return kNearBlack; });
  for (int rung = 0; rung < 4; ++rung) {
    const double t = 0.2 + rung * 0.22;
    c.Line(f.At(0.25, t), f.At(0.75, t), Shade(Ramp::kWood, 9 - 2 * rung));
  }
  for (double s : {0.25, 0.75}) {
    const Point p = f.At(s, 0.95);
    c.FillRect(Round(p.x), Round(p.y) - 8, 2, 9, Shade(Ramp::kWood, 9));
  }
  c.Outline(Shade(Ramp::kWood, 1));
  const Point centre = f.At(0.5, 0.5);
  return AnchoredImage(c, Round(centre.x), Round(centre.y) + 6);
}

FrmImage CornerPost() {
  Canvas c(14, kWallHeight + 12);
  const int bottom = kWallHeight + 8;
  // The left face is darker than the right. Every seventh row is a darker joint, and the top is
  // the lightest.
  c.FillPolygon({{1, bottom - 4.0}, {7, bottom * 1.0}, {7, 6}, {1, 2}},
                [](int, int y) { return Shade(Ramp::kStone, 6 + (y % 7 == 0 ? -2 : 0)); });
  c.FillPolygon({{7, bottom * 1.0}, {13, bottom - 4.0}, {13, 2}, {7, 6}},
                [](int, int y) { return Shade(Ramp::kStone, 10 + (y % 7 == 0 ? -2 : 0)); });
  c.FillPolygon({{1, 2}, {7, 0}, {13, 2}, {7, 6}},
                [](int, int) { return Shade(Ramp::kStone, 13); });
  c.Outline(Shade(Ramp::kStone, 1));
  return AnchoredImage(c, 7, bottom - 2);
}

// ---- markers ----

FrmImage HexMarker(std::uint8_t border, std::uint8_t hatch, int hatchDirection) {
  Canvas c(34, 14);
  const std::vector<Point> hex = {{1, 7}, {9, 1}, {25, 1}, {33, 7}, {25, 13}, {9, 13}};
  c.FillPolygon(hex, [&](int x, int y) {
    // Every fourth diagonal is hatched; hatchDirection (1 or -1) picks the slope. The + 64 keeps
    // the sum non-negative: x 5, y 3, direction 1 gives 72, which is a hatch pixel.
    return (x + hatchDirection * y + 64) % 4 == 0 ? hatch : std::uint8_t{0};
  });
  for (std::size_t i = 0; i < hex.size(); ++i) c.Line(hex[i], hex[(i + 1) % hex.size()], border);
  return AnchoredImage(c, 17, 12);
}

FrmImage LightMarker() {
  Canvas c(20, 22);
  for (int a = 0; a < 8; ++a) {
    // Eight rays, 45° apart, around a straw-coloured ball.
    c.Line({10, 10}, {10 + 9 * std::cos(a * kPi / 4), 10 + 9 * std::sin(a * kPi / 4)},
           kMarkerYellow);
  }
  c.FillBall({10, 10}, 5, 5, Ramp::kStraw, 12, 3);
  return AnchoredImage(c, 10, 20);
}

FrmImage SpotMarker() {
  Canvas c(14, 22);
  c.FillPolygon({{7, 20}, {1, 8}, {7, 1}, {13, 8}},
                [](int x, int) { return Shade(Ramp::kViolet, x < 7 ? 12 : 8); });
  c.Outline(Shade(Ramp::kViolet, 2));
  return AnchoredImage(c, 7, 20);
}

}  // namespace

FrmImage PaintWallAlongX(WallStyle style, WallOpening opening) {
  // One hex of wall: 48 columns long, 12-column bricks, lit side.
  return PaintWall({0, 0}, {-48, 12}, {style, opening, 48, 12, 1});
}

FrmImage PaintWallAlongY(WallStyle style, WallOpening opening, int hexes) {
  // Each hex adds 16 columns right and 12 rows down. With hexes 2, the wall ends at (24, 18) and
  // is 32 columns long, with 8-column bricks on the darker side.
  return PaintWall({-8, -6}, {-8 + 16.0 * hexes, -6 + 12.0 * hexes},
                   {style, opening, 16.0 * hexes, 8, -1});
}

FrmImage PaintCornerPost() {
  return CornerPost();
}

FrmImage PaintScenery(Scenery scenery) {
  switch (scenery) {
    case Scenery::kStairsUp:
      return StairsUp();
    case Scenery::kStairsDown:
      return StairsDown();
    case Scenery::kLift:
      return Lift();
    case Scenery::kLadderDown:
      return LadderDown();
    case Scenery::kLadderUp:
      return LadderUp();
    case Scenery::kOak:
      return Oak();
    case Scenery::kPine:
      return Pine();
    case Scenery::kBirch:
      return Birch();
    case Scenery::kBoulder:
      return Boulder(32, 20, 7);
    case Scenery::kStone:
      return Boulder(16, 9, 8);
    case Scenery::kBarrel:
      return Barrel();
    case Scenery::kCrates:
      return Crates();
    case Scenery::kWell:
      return Well();
    case Scenery::kLamp:
      return Lamp();
    case Scenery::kBush:
      return Bush();
    case Scenery::kFlowers:
      return Flowers();
    case Scenery::kFence:
      return Fence();
    case Scenery::kSign:
      return Sign();
    case Scenery::kStump:
      return Stump();
    case Scenery::kHaystack:
      return Haystack();
  }
  // Reached only by a value outside the listed enumerators.
  return Oak();
}

FrmImage PaintMarker(Marker marker) {
  switch (marker) {
    case Marker::kBlocker:
      return HexMarker(kMarkerRed, kMarkerRed, 1);
    case Marker::kScrollBlocker:
      return HexMarker(kMarkerCyan, Shade(Ramp::kViolet, 12), -1);
    case Marker::kExitGreen:
      return HexMarker(kMarkerGreen, Shade(Ramp::kGrass, 13), 1);
    case Marker::kExitBlue:
      return HexMarker(kMarkerCyan, Shade(Ramp::kWater, 12), 1);
    case Marker::kLight:
      return LightMarker();
    case Marker::kSpot:
      return SpotMarker();
  }
  // Reached only by a value outside the listed enumerators.
  return SpotMarker();
}

}  // namespace hexlor::demo
