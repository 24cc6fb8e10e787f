#pragma once

#include <array>
#include <cstdint>

#include "core/data/utilities.h"
#include "core/platform/surface.h"

namespace hexlor {

// The one place where the map view's pixels meet the world plane: the view's origin, size and
// zoom, and every conversion between view (screen) pixels, world points, tiles and hexes that
// the renderer, the mouse tools, the mini map and the status panels use.
//
// At 100 % a view pixel (sx, sy) is the world point (viewX + sx, viewY + sy) and every answer
// is the one of the isometric conversions of CUtilites. At the other zoom steps the
// scale is a quarter multiple q / 4 (25 % is q = 1, 400 % is q = 16): a view pixel stands for
// the world point under its centre, and a world rectangle is drawn from the view pixel that
// holds its top-left corner, with its length scaled and rounded. Tile images (80 x 36 on a
// 16 x 12 grid) therefore scale to whole pixels and abut at every step.
class ViewTransform {
 public:
  static constexpr int kDefaultWidth = 640;
  static constexpr int kDefaultHeight = 480;
  static constexpr std::int32_t kStartX = 3640;
  static constexpr std::int32_t kStartY = 1560;
  static constexpr int kZoomSteps = 8;
  static constexpr std::array<int, kZoomSteps> kZoomPercent{25, 50, 75, 100, 150, 200, 300, 400};
  static constexpr int kUnscaledStep = 3;
  // Hex outline corners relative to the hex's anchor: the border of the pixels that
  // ScreenToHex gives to the hex (its 32 x 12 cell less the top corners its upper neighbours
  // own, plus the top corners of the two cells below it).
  static constexpr int kHexCorners = 8;

  // World position of the view's top-left pixel.
  std::int32_t viewX = kStartX;
  std::int32_t viewY = kStartY;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int ZoomStep() const { return zoomStep_; }
  int ZoomPercent() const { return kZoomPercent[static_cast<std::size_t>(zoomStep_)]; }
  // The scale in quarters: 4 at 100 %.
  int Quarters() const { return ZoomPercent() / 25; }
  bool Unscaled() const { return zoomStep_ == kUnscaledStep; }
  // 640 x 480 at 100 %: the classic view.
  bool IsDefault() const {
    return Unscaled() && width_ == kDefaultWidth && height_ == kDefaultHeight;
  }

  // ---- conversions ----
  // The world point under the centre of view pixel (sx, sy).
  GridPoint ScreenToWorld(int sx, int sy) const;
  // The view pixel from which a world rectangle whose top-left is (wx, wy) is drawn.
  Point WorldToScreen(std::int64_t wx, std::int64_t wy) const;
  // The view pixel showing world pixel (wx, wy) (for outlines and grids).
  Point WorldPixelToScreen(std::int64_t wx, std::int64_t wy) const;
  // A world length (an image's width or height) in view pixels; at least 1 for a positive one.
  int ScaledLength(int worldLength) const;
  // The inverse for lengths: view pixels to world pixels, rounded toward zero.
  std::int64_t WorldLength(std::int64_t screenLength) const;
  // The tile and the hex under view pixel (sx, sy).
  GridPoint ScreenToTile(int sx, int sy) const;
  GridPoint ScreenToHex(int sx, int sy) const;
  // The view pixel of a tile image's top-left corner, and of a hex's anchor.
  Point TileToScreen(std::int32_t tx, std::int32_t ty) const;
  Point HexToScreen(std::int32_t hx, std::int32_t hy) const;
  // The outline of a hex in view pixels, clockwise from the left end of its top edge.
  std::array<Point, kHexCorners> HexOutline(std::int32_t hx, std::int32_t hy) const;
  // The four corners (top, right, bottom, left) of a tile's floor diamond in view pixels.
  std::array<Point, 4> TileOutline(std::int32_t tx, std::int32_t ty) const;

  // ---- size, scroll and zoom ----
  // A new view size (at least 1 x 1); the world point at the view's centre stays there.
  void Resize(int width, int height);
  // Switches to a zoom step (clamped to the steps); the world point under view pixel
  // (anchorX, anchorY) stays under it. False when the step does not change.
  bool SetZoomStep(int step, int anchorX, int anchorY);
  // Zoom one step in (+1) or out (-1) around a view pixel.
  bool ZoomBy(int steps, int anchorX, int anchorY) {
    return SetZoomStep(zoomStep_ + steps, anchorX, anchorY);
  }
  // The world point under the view's centre, and moving the view so that a world point is
  // there.
  GridPoint Centre() const { return ScreenToWorld(width_ / 2, height_ / 2); }
  void CentreOn(std::int64_t wx, std::int64_t wy);
  // Moves the view as a drag of (dx, dy) view pixels does: the world follows the mouse. Parts
  // of a world pixel are kept for the next call, so slow drags at high zoom still move.
  void PanByScreen(int dx, int dy);
  // The largest step of at most 100 % at which the world rectangle fits the view, centred.
  void Fit(const Rect& world);
  // Keeps the view's centre inside the world rectangle (for the new ways of scrolling; the
  // arrow keys and the hand tool have no limits).
  void KeepCentreInside(const Rect& world);
  // The world rectangle that every tile and hex of an elevation lies in, roofs included.
  static Rect GridExtent();
  // Where a click on mini map pixel (mx, my) takes the view: the top-left corner of the tile
  // under it comes to the view's centre (at 640 x 480 and 100 % as MiniMapToView says).
  ViewTarget MiniMapToView(int mx, int my) const;

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  int zoomStep_ = kUnscaledStep;
  // What a pan left over, in world pixels times the scale's quarters (below one world pixel).
  int panRestX_ = 0;
  int panRestY_ = 0;
};

}  // namespace hexlor
