#include "core/view/view_transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hexlor {
namespace {

struct Size {
  int width;
  int height;
};

// The view sizes of the table: the classic 640 x 480 view, the smallest window's at other screens, a
// full HD view and an odd one.
const std::vector<Size> kSizes = {{640, 480}, {737, 405}, {1633, 871}, {1920, 1080}, {641, 481}};

// A view of that size and zoom step centred over the middle of the map.
ViewTransform View(Size size, int step) {
  ViewTransform view;
  view.Resize(size.width, size.height);
  view.SetZoomStep(step, size.width / 2, size.height / 2);
  return view;
}

std::string Name(Size size, int step) {
  return std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
         std::to_string(ViewTransform::kZoomPercent[static_cast<std::size_t>(step)]) + " %";
}

bool InView(const ViewTransform& view, Point p) {
  return p.x >= 0 && p.y >= 0 && p.x < view.Width() && p.y < view.Height();
}

TEST(ViewTransformTest, AtHundredPercentEveryAnswerIsThatOfThePartsConversions) {
  for (const Size size : kSizes) {
    ViewTransform view;
    view.Resize(size.width, size.height);
    for (const Point p : {Point{0, 0}, Point{17, 333}, Point{size.width - 1, size.height - 1}}) {
      EXPECT_EQ(view.ScreenToTile(p.x, p.y), CUtilites::ScreenToTile(p.x, p.y, view.viewX, view.viewY));
      EXPECT_EQ(view.ScreenToHex(p.x, p.y), CUtilites::ScreenToHex(p.x, p.y, view.viewX, view.viewY));
      EXPECT_EQ(view.ScreenToWorld(p.x, p.y), (GridPoint{view.viewX + p.x, view.viewY + p.y}));
    }
    EXPECT_EQ(view.ScaledLength(80), 80);
  }
}

TEST(ViewTransformTest, TheDefaultViewIsThePartsView) {
  ViewTransform view;
  EXPECT_TRUE(view.IsDefault());
  EXPECT_EQ(view.viewX, 3640);
  EXPECT_EQ(view.viewY, 1560);
  EXPECT_EQ(view.ScreenToTile(320, 240), (GridPoint{50, 49}));
  EXPECT_EQ(view.MiniMapToView(49, 150), (ViewTarget{3632, 1560, 1}));
  EXPECT_EQ(view.MiniMapToView(99, 299), (ViewTarget{7600, 2136, 2}));
  view.Resize(640, 480);
  EXPECT_EQ(view.viewX, 3640);
  EXPECT_EQ(view.viewY, 1560);
}

bool OnMap(GridPoint p, int size) { return p.x >= 0 && p.y >= 0 && p.x < size && p.y < size; }

// Screen -> hex -> screen -> hex and screen -> tile -> screen -> tile: a view pixel's hex (tile)
// has its centre at a view pixel whose hex (tile) it is, and every hex (tile) whose centre is in
// view is found again from there, at every zoom step and view size. (Off the map the
// truncating divisions make irregular cells; the round trips hold on the map.)
TEST(ViewTransformTest, RoundTripsAtEveryZoomStepAndViewSize) {
  for (const Size size : kSizes) {
    for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
      const ViewTransform view = View(size, step);
      SCOPED_TRACE(Name(size, step));
      int checked = 0;
      for (int sy = 0; sy < size.height; sy += 37) {
        for (int sx = 0; sx < size.width; sx += 41) {
          const GridPoint hex = view.ScreenToHex(sx, sy);
          const GridPoint tile = view.ScreenToTile(sx, sy);
          if (!OnMap(hex, 200) || !OnMap(tile, 100)) continue;
          const GridPoint anchor = CUtilites::HexToWorld(hex.x, hex.y);
          const Point centre = view.WorldPixelToScreen(anchor.x, anchor.y - 5);  // cell centre
          ASSERT_EQ(view.ScreenToHex(centre.x, centre.y), hex) << sx << "," << sy;

          const GridPoint corner = CUtilites::TileToWorld(tile.x, tile.y);
          const Point middle = view.WorldPixelToScreen(corner.x + 40, corner.y + 18);
          ASSERT_EQ(view.ScreenToTile(middle.x, middle.y), tile) << sx << "," << sy;
          ++checked;
        }
      }
      EXPECT_GT(checked, 100);
      // Hexes and tiles around the view's centre, from the grids to the view and back.
      const GridPoint centreHex = view.ScreenToHex(size.width / 2, size.height / 2);
      for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
          const GridPoint hex{centreHex.x + dx, centreHex.y + dy};
          const GridPoint anchor = CUtilites::HexToWorld(hex.x, hex.y);
          const Point at = view.WorldPixelToScreen(anchor.x, anchor.y - 5);
          if (InView(view, at)) {
            EXPECT_EQ(view.ScreenToHex(at.x, at.y), hex);
          }
        }
      }
    }
  }
}

TEST(ViewTransformTest, TilesScaleToWholePixelsAndAbutAtEveryStep) {
  for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
    const ViewTransform view = View({1920, 1080}, step);
    SCOPED_TRACE(Name({1920, 1080}, step));
    const int q = view.Quarters();
    EXPECT_EQ(view.ScaledLength(80), 20 * q);
    EXPECT_EQ(view.ScaledLength(36), 9 * q);
    // Neighbouring tiles stand exactly their scaled grid steps apart.
    const Point a = view.TileToScreen(50, 50);
    const Point right = view.TileToScreen(50, 51);  // 32 right, 24 down in the world
    const Point below = view.TileToScreen(49, 51);  // 80 right, 12 down... of tile (50, 50)
    EXPECT_EQ(right.x - a.x, 8 * q);
    EXPECT_EQ(right.y - a.y, 6 * q);
    EXPECT_EQ(below.x - a.x, 20 * q);
    EXPECT_EQ(below.y - a.y, 3 * q);
  }
}

TEST(ViewTransformTest, ZoomKeepsTheWorldPointUnderTheAnchor) {
  for (const Size size : kSizes) {
    ViewTransform view;
    view.Resize(size.width, size.height);
    const Point anchor{size.width / 3, size.height / 4};
    for (int step : {0, 5, 1, 7, 2, 6, 4, 3}) {
      const GridPoint before = view.ScreenToWorld(anchor.x, anchor.y);
      view.SetZoomStep(step, anchor.x, anchor.y);
      const GridPoint after = view.ScreenToWorld(anchor.x, anchor.y);
      EXPECT_EQ(after, before) << Name(size, step);
    }
  }
  ViewTransform view;
  EXPECT_FALSE(view.SetZoomStep(ViewTransform::kUnscaledStep, 0, 0));
  EXPECT_TRUE(view.ZoomBy(-10, 0, 0));
  EXPECT_EQ(view.ZoomPercent(), 25);
  EXPECT_TRUE(view.ZoomBy(10, 0, 0));
  EXPECT_EQ(view.ZoomPercent(), 400);
}

TEST(ViewTransformTest, ResizeKeepsTheCentreAndPanFollowsTheMouse) {
  ViewTransform view;
  const GridPoint centre = view.Centre();
  view.Resize(1920, 1080);
  EXPECT_EQ(view.Centre(), centre);
  view.Resize(640, 480);
  EXPECT_EQ(view.viewX, 3640);
  for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
    ViewTransform pan = View({800, 600}, step);
    const GridPoint grabbed = pan.ScreenToWorld(400, 300);
    // A drag of 50 view pixels in single steps takes the grabbed world point along, to within
    // one world pixel of rounding.
    for (int i = 0; i < 50; ++i) pan.PanByScreen(1, -1);
    const GridPoint now = pan.ScreenToWorld(450, 250);
    EXPECT_LE(std::abs(now.x - grabbed.x), 2) << step;
    EXPECT_LE(std::abs(now.y - grabbed.y), 2) << step;
  }
}

TEST(ViewTransformTest, FitShowsTheWholeRectangleAtTheLargestStepThatHoldsIt) {
  const Rect grid = ViewTransform::GridExtent();
  EXPECT_EQ(grid.left, 0);
  EXPECT_EQ(grid.right, 8000);
  struct Case {
    Size size;
    Rect world;
    int percent;
  };
  const Case cases[] = {
      {{1920, 1080}, grid, 25},
      {{640, 480}, {0, 0, 600, 400}, 100},
      {{640, 480}, {0, 0, 1200, 900}, 50},
      {{640, 480}, {0, 0, 800, 600}, 75},
      {{640, 480}, {0, 0, 100000, 10}, 25},
  };
  for (const Case& c : cases) {
    ViewTransform view;
    view.Resize(c.size.width, c.size.height);
    view.Fit(c.world);
    EXPECT_EQ(view.ZoomPercent(), c.percent);
    const GridPoint centre = view.Centre();
    EXPECT_NEAR(centre.x, (c.world.left + c.world.right) / 2, 4);
    EXPECT_NEAR(centre.y, (c.world.top + c.world.bottom) / 2, 4);
  }
}

TEST(ViewTransformTest, KeepCentreInsideHoldsTheCentreOverTheGrid) {
  ViewTransform view;
  view.viewX = -100000;
  view.viewY = 50000;
  view.KeepCentreInside(ViewTransform::GridExtent());
  EXPECT_EQ(view.Centre(), (GridPoint{0, 3599}));
}

TEST(ViewTransformTest, HexOutlineLiesOnTheHexPixels) {
  for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
    const ViewTransform view = View({640, 480}, step);
    if (view.Quarters() < 4) continue;  // zoomed out, outline pixels are shared with neighbours
    const GridPoint hex = view.ScreenToHex(320, 240);
    for (const Point corner : view.HexOutline(hex.x, hex.y)) {
      EXPECT_EQ(view.ScreenToHex(corner.x, corner.y), hex) << Name({640, 480}, step);
    }
  }
}

}  // namespace
}  // namespace hexlor
