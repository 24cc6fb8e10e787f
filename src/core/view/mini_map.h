#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/platform/surface.h"
#include "core/view/map_view.h"
#include "core/view/map_window_host.h"

namespace hexlor {

// The mini map: the floor of every elevation at one pixel per tile (elevation 0 on top; the
// band of an elevation the map does not have stays black and takes no presses), with a
// locator, drawn by exclusive or, where the map view is. For the 640 x 480 view at 100 % the
// locator is the classic 21 x 21 diamond; for any other size or zoom it is the outline of the
// tiles under the view's four corners, so that it shows what the view covers. Pressing or
// dragging on it moves the view there and switches to the elevation under the mouse.
class MiniMap {
 public:
  static constexpr int kWidth = 100;
  static constexpr int kHeight = 300;
  static constexpr int kLocatorSize = 21;

  MiniMap(Workspace& workspace, MapDocument& document, MapView& view, Surface& picture,
          MapWindowHost& host);

  // Paints the floor of every cell from the centre pixel of its tile image.
  void BuildMiniMap();
  // Paints the picture anew when the tiles changed since it was painted: the mini map follows
  // every edit, stroke, undo and redo. The locator is drawn again by the next UpdateLocator.
  void FollowTiles();
  // Moves the locator to the tile under the view's top-left pixel; repaints when it moved.
  void UpdateLocator();

  // Where the locator was last drawn and what it looks like (1 bit a pixel, rows of stride
  // bytes, most significant bit leftmost).
  struct LocatorShape {
    int x = -100;
    int y = -100;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> bits;
    bool operator==(const LocatorShape&) const = default;
  };
  const LocatorShape& Locator() const { return shown_; }

  void MouseDown(int mx, int my, bool left);
  void MouseMove(int mx, int my);
  void MouseUp(bool left);

  int locatorX = -100;
  int locatorY = -100;
  bool miniLeftDown = false;

 private:
  void MoveViewTo(int mx, int my);
  LocatorShape ShapeForView() const;
  void Xor(const LocatorShape& shape);
  // Paints one row of the picture: one tile row of an elevation.
  void DrawRow(int row);

  Workspace& workspace_;
  MapDocument& document_;
  MapView& view_;
  Surface& picture_;
  MapWindowHost& host_;
  std::array<std::uint8_t, 3 * kLocatorSize> locator_{};  // 21 rows of 3 bytes, 1 bit a pixel
  LocatorShape shown_;
  std::uint64_t paintedChanges_ = 0;  // the tiles' change count the picture shows
};

}  // namespace hexlor
