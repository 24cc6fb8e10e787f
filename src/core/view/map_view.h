#pragma once

#include <array>
#include <cstdint>

#include "core/view/view_transform.h"

namespace hexlor {

// Indices of the layer switches: entries 0..5 are object (image) types.
enum Layer : int {
  kLayerItems = 0,
  kLayerCritters = 1,
  kLayerScenery = 2,
  kLayerWalls = 3,
  kLayerFloor = 4,
  kLayerMisc = 5,
  kLayerRoof = 6,
  kLayerBlockers = 7,
  kLayerScrollBlockers = 8,
  kLayerCount = 9,
};

// What the game will do with the map, drawn over it; every one starts off, and with all of them
// off the view is the plain one.
struct RuleOverlays {
  static constexpr int kDefaultAmbient = 30;

  bool blocking = false;  // hexes walkers cannot enter, doors apart
  bool reach = false;     // what walkers reach from the player start; unreachable exits marked
  bool exits = false;     // where exits, stairs and ladders lead
  bool scripts = false;   // spatial scripts' circles and the player start
  bool light = false;     // tiles and objects darkened by their hex's light
  int ambientPercent = kDefaultAmbient;  // the light preview's ambient light, 0..100

  bool operator==(const RuleOverlays&) const = default;
};

// The mouse tools, as toolMode numbers them.
enum Tool : int {
  kHand = 0, kSelectRoof = 1, kSelectObjects = 2, kSelectFloor = 3, kDrawRoof = 4,
  kDrawObjects = 5, kDrawFloor = 6, kMoveObjects = 7,
};

// How the floor and roof draw tools paint: a stroke puts the tile on every tile the mouse
// passes, a rectangle fills the tiles between press and release, a flood fills the tiles
// joined to the one clicked that show the same tile.
enum class PaintShape { kStroke, kRectangle, kFlood };

// The view state of the map window: which part of the world plane the view shows (origin,
// size and zoom with their conversions, ViewTransform; 640 x 480 at 100 % by default), which
// elevation, which tool, which layers and overlays.
struct MapView : ViewTransform {
  static constexpr int kWidth = kDefaultWidth;
  static constexpr int kHeight = kDefaultHeight;

  std::int32_t drawnViewX = 0;  // view origin of the last completed redraw
  std::int32_t drawnViewY = 0;
  std::int32_t elevation = 0;
  int toolMode = 0;  // 0 hand .. 7 move objects
  std::array<bool, kLayerCount> layerVisible{true, true, true, true, true,
                                             true, true, false, false};

  // The rubber band of the select tools, in view coordinates.
  bool bandVisible = false;
  int pressX = 0;
  int pressY = 0;
  int cursorX = 0;
  int cursorY = 0;

  PaintShape paintShape = PaintShape::kStroke;
  // The rectangle a draw tool is dragging, in floor tiles of the shown elevation (x1, y1, x2,
  // y2), outlined while shown.
  bool paintAreaVisible = false;
  std::array<std::int32_t, 4> paintArea{};

  // Overlays: the hex grid and the tile grid, drawn over the floor and under
  // the objects.
  bool hexGrid = false;
  bool tileGrid = false;
  RuleOverlays rules;
};

}  // namespace hexlor
