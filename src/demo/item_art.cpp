/*
 * Draws the twelve item pictures from shapes laid out in a 30 x 22 design box, at ground or
 * inventory scale. PaintItem picks a scale and sizes the canvas to fit, and Draw hands the work to
 * one routine per item, which draws through Pen. Pen multiplies each design coordinate by the
 * scale and adds a one-pixel margin before passing it to Canvas, so each routine serves both
 * sizes. The finished canvas is outlined and anchored near its bottom centre.
 */
#include "demo/item_art.h"

#include <cmath>

#include "demo/canvas.h"
#include "demo/palette.h"

namespace hexlor::demo {
namespace {

constexpr int kDesignWidth = 30;
constexpr int kDesignHeight = 22;

// Draws in design units (a 30 x 22 box) on a canvas of any scale.
class Pen {
 public:
  Pen(Canvas& canvas, double scale) : c_(canvas), k_(scale) {}

  // A non-zero grain lowers by grain levels the pixels where Hash(x, y, 4) % 5 is 0, which gives a
  // speckle that depends only on the pixel position.
  void Poly(std::vector<Point> corners, Ramp ramp, int level, int grain = 0) {
    // The one-pixel offset, with the canvas made 3 pixels larger than the scaled box, leaves a
    // margin around the shapes.
    for (Point& p : corners) p = {p.x * k_ + 1, p.y * k_ + 1};
    c_.FillPolygon(corners, [&](int x, int y) {
      return Shade(ramp, level + (grain != 0 && Hash(x, y, 4) % 5 == 0 ? -grain : 0));
    });
  }
  void Ball(Point centre, double rx, double ry, Ramp ramp, int base, int contrast = 4) {
    c_.FillBall({centre.x * k_ + 1, centre.y * k_ + 1}, rx * k_, ry * k_, ramp, base, contrast);
  }
  void Line(Point a, Point b, std::uint8_t colour, int width = 1) {
    // A thick line is drawn as parallel copies, each stepped 0.7 px right and up; the count is
    // width × scale / 1.5 and at least one. Width 2 gives 2 copies at scale 2 and 1 copy at 0.8.
    for (int i = 0; i < std::max(1, static_cast<int>(width * k_ / 1.5)); ++i) {
      c_.Line({a.x * k_ + 1 + i * 0.7, a.y * k_ + 1 - i * 0.7},
              {b.x * k_ + 1 + i * 0.7, b.y * k_ + 1 - i * 0.7}, colour);
    }
  }
  void Dot(Point p, std::uint8_t colour) {
    // A dot is a square of scale pixels and at least 1: 2 x 2 in the inventory and 1 x 1 on the
    // ground.
    const int size = std::max(1, static_cast<int>(k_));
    c_.FillRect(static_cast<int>(p.x * k_) + 1, static_cast<int>(p.y * k_) + 1, size, size, colour);
  }

 private:
  Canvas& c_;
  double k_;
};

void Jacket(Pen& p) {
  p.Poly({{7, 4}, {10, 4}, {4, 17}, {1, 16}}, Ramp::kDirt, 8, 2);
  p.Poly({{20, 4}, {23, 4}, {29, 16}, {26, 17}}, Ramp::kDirt, 6, 2);
  // The sleeves are drawn first, so this body panel covers their inner ends.
  p.Poly({{7, 4}, {23, 4}, {23, 21}, {7, 21}}, Ramp::kDirt, 7, 2);
  p.Poly({{11, 4}, {15, 9}, {19, 4}}, Ramp::kDirt, 11);
  p.Line({15, 9}, {15, 21}, Shade(Ramp::kDirt, 3));
  for (int y : {12, 15, 18}) p.Dot({16.5, static_cast<double>(y)}, Shade(Ramp::kStraw, 12));
}

void Chest(Pen& p) {
  p.Poly({{2, 9}, {28, 9}, {28, 21}, {2, 21}}, Ramp::kWood, 8, 2);
  p.Ball({15, 9}, 13, 6, Ramp::kWood, 9, 3);
  p.Poly({{2, 9}, {28, 9}, {28, 10}, {2, 10}}, Ramp::kWood, 3);
  for (double x : {6.0, 24.0}) p.Poly({{x, 3}, {x + 2, 3}, {x + 2, 21}, {x, 21}}, Ramp::kMetal, 8);
  p.Poly({{13, 10}, {17, 10}, {17, 15}, {13, 15}}, Ramp::kStraw, 12);
  p.Dot({14.6, 12}, kNearBlack);
}

void Satchel(Pen& p) {
  p.Line({7, 8}, {15, 1}, Shade(Ramp::kDirt, 4), 2);
  p.Line({15, 1}, {23, 8}, Shade(Ramp::kDirt, 4), 2);
  p.Ball({15, 15}, 12, 7, Ramp::kDirt, 9, 4);
  p.Poly({{5, 9}, {25, 9}, {23, 15}, {7, 15}}, Ramp::kDirt, 6, 1);
  p.Dot({14.5, 14}, Shade(Ramp::kMetal, 12));
}

void Herbs(Pen& p) {
  const Point tips[] = {{5, 4}, {10, 1}, {16, 2}, {22, 3}, {26, 7}, {3, 10}};
  for (const Point& tip : tips) {
    p.Line({15, 20}, tip, Shade(Ramp::kGrass, 6));
    p.Ball(tip, 3.2, 2.2, Ramp::kGrass, 9, 3);
  }
  p.Poly({{12, 15}, {18, 15}, {18, 17}, {12, 17}}, Ramp::kStraw, 11);
}

void Tonic(Pen& p) {
  p.Ball({15, 15}, 8, 7, Ramp::kRed, 8, 5);
  p.Poly({{12, 3}, {18, 3}, {18, 9}, {12, 9}}, Ramp::kRed, 9);
  p.Poly({{12, 0}, {18, 0}, {18, 3}, {12, 3}}, Ramp::kWood, 9);
  p.Dot({11, 12}, kWhite);
  p.Dot({12, 11}, kWhite);
}

void Knife(Pen& p) {
  p.Poly({{3, 19}, {16, 8}, {18, 10}, {6, 21}}, Ramp::kWood, 6, 1);
  p.Poly({{16, 8}, {28, 1}, {20, 11}, {18, 10}}, Ramp::kMetal, 11);
  p.Line({17, 9}, {27, 2}, kWhite);
  p.Poly({{14, 6}, {16, 5}, {21, 11}, {19, 12}}, Ramp::kStraw, 10);
}

void Crossbow(Pen& p) {
  p.Poly({{2, 13}, {26, 10}, {27, 13}, {3, 16}}, Ramp::kWood, 8, 1);
  p.Poly({{2, 13}, {6, 12}, {7, 19}, {2, 20}}, Ramp::kWood, 6);
  p.Line({22, 1}, {25, 11}, Shade(Ramp::kMetal, 9), 2);
  p.Line({25, 11}, {22, 21}, Shade(Ramp::kMetal, 9), 2);
  p.Line({22, 1}, {12, 11}, Shade(Ramp::kStone, 13));
  p.Line({12, 11}, {22, 21}, Shade(Ramp::kStone, 13));
}

void Bolts(Pen& p) {
  for (int i = 0; i < 3; ++i) {
    const double d = i * 4.0;
    // Three bolts, each 4 design units to the right of the one before.
    p.Line({3 + d, 19}, {21 + d, 3}, Shade(Ramp::kWood, 9));
    p.Poly({{21 + d, 3}, {25 + d, 0}, {22 + d, 5}}, Ramp::kMetal, 11);
    p.Poly({{3 + d, 19}, {2 + d, 15}, {6 + d, 17}}, Ramp::kRed, 10);
  }
}

void Lantern(Pen& p) {
  p.Poly({{9, 5}, {21, 5}, {21, 20}, {9, 20}}, Ramp::kMetal, 4);
  p.Poly({{11, 7}, {19, 7}, {19, 18}, {11, 18}}, Ramp::kStraw, 13);
  p.Ball({15, 14}, 2.5, 3.5, Ramp::kRed, 14, 1);
  p.Poly({{8, 5}, {15, 1}, {22, 5}}, Ramp::kMetal, 7);
  p.Line({12, 1}, {18, 1}, Shade(Ramp::kMetal, 10));
}

void Rope(Pen& p) {
  for (int ring = 0; ring < 4; ++ring) {
    const double rx = 13 - ring * 2.8, ry = 8 - ring * 1.7;
    // Each ring is 64 dots at 5.625° steps. a % 4 < 2 switches between two shades every two dots,
    // and each inner ring is one level lower, with the radii shrinking from 13 x 8.
    for (int a = 0; a < 64; ++a) {
      const double angle = a * 3.14159265 / 32;
      p.Dot({15 + rx * std::cos(angle), 12 + ry * std::sin(angle)},
            Shade(Ramp::kStraw, (a % 4 < 2 ? 10 : 7) - ring));
    }
  }
}

void Key(Pen& p) {
  p.Ball({7, 11}, 5.5, 5.5, Ramp::kStraw, 10, 4);
  p.Ball({7, 11}, 2.5, 2.5, Ramp::kStraw, 0, 0);
  p.Poly({{12, 10}, {28, 10}, {28, 13}, {12, 13}}, Ramp::kStraw, 11);
  p.Poly({{22, 13}, {25, 13}, {25, 18}, {22, 18}}, Ramp::kStraw, 8);
  p.Poly({{26, 13}, {28, 13}, {28, 16}, {26, 16}}, Ramp::kStraw, 8);
}

void Coins(Pen& p) {
  const Point coins[] = {{9, 16}, {19, 17}, {14, 13}, {22, 12}, {8, 10}, {15, 8}};
  for (const Point& coin : coins) {
    // A lower copy of each coin, one unit down, is drawn first and shows as its edge under the
    // brighter face.
    p.Ball({coin.x, coin.y + 1}, 5, 2.5, Ramp::kStraw, 5, 1);
    p.Ball(coin, 5, 2.5, Ramp::kStraw, 11, 3);
  }
}

void Draw(Item item, Pen& pen) {
  switch (item) {
    case Item::kJacket:
      return Jacket(pen);
    case Item::kChest:
      return Chest(pen);
    case Item::kSatchel:
      return Satchel(pen);
    case Item::kHerbs:
      return Herbs(pen);
    case Item::kTonic:
      return Tonic(pen);
    case Item::kKnife:
      return Knife(pen);
    case Item::kCrossbow:
      return Crossbow(pen);
    case Item::kBolts:
      return Bolts(pen);
    case Item::kLantern:
      return Lantern(pen);
    case Item::kRope:
      return Rope(pen);
    case Item::kKey:
      return Key(pen);
    case Item::kCoins:
      return Coins(pen);
  }
}

}  // namespace

FrmImage PaintItem(Item item, bool inventory) {
  // Things lying about are drawn smaller than the player would see them in a pack.
  const double scale = inventory ? 2.0 : (item == Item::kChest ? 1.0 : 0.8);
  Canvas canvas(static_cast<int>(kDesignWidth * scale) + 3,
                static_cast<int>(kDesignHeight * scale) + 3);
  Pen pen(canvas, scale);
  Draw(item, pen);
  canvas.Outline(kNearBlack);
  // The anchor is the middle column, two rows above the bottom: (31, 45) for a 63 x 47 canvas.
  return AnchoredImage(canvas, canvas.Width() / 2, canvas.Height() - 2);
}

}  // namespace hexlor::demo
