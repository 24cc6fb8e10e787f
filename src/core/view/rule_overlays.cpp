/*
 * Draws the rule overlays in two passes. DrawRuleHexes fills whole hexes with reach shading,
 * blocking tints and door tints, and DrawRuleMarks adds outlines, script rings, the start arrow
 * and labels. ShapeOf turns a hex into its view-pixel outline and also runs a cheap bounds test
 * against the target, so hexes off screen are skipped. One Labels object is shared by the scripts,
 * exits and start passes of a DrawRuleMarks call, in that order. An equal label already put a few
 * hexes away therefore suppresses a later one. ExitLabel builds the text for exits and is also
 * available to other callers.
 */
#include "core/view/rule_overlays.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/view/pixel_text.h"

namespace hexlor {
namespace {

// Labels are cut to this many characters; rings to this radius (a file may hold any).
constexpr std::size_t kLongestLabel = 48;
// Ring scans a box of about (2r + 3) by (2r + 1) hexes, so the cap bounds its work.
constexpr int kLargestRing = 50;
// A label repeats only this many hexes away from the same label (a row of exit grids).
constexpr int kLabelSpacing = 4;

// A hex index is y * kSide + x, and these two split it back into column and row.
int X(int hex) { return hex % hex_grid::kSide; }
int Y(int hex) { return hex / hex_grid::kSide; }

std::string HexText(int hex) {
  // An off-grid index is printed raw, so any value still gives a label.
  if (!hex_grid::OnGrid(hex)) return "hex " + std::to_string(hex);
  return std::to_string(X(hex)) + "," + std::to_string(Y(hex));
}

// The hex's outline in view pixels, and whether any of it can lie in the target.
struct HexShape {
  std::array<Point, ViewTransform::kHexCorners> corners;
  bool visible;
  // Corners 7 and 3 are the outline's upper-left and lower-right side corners. In cell pixels they
  // are (0, 3) and (31, 11), which puts the centre at (15, 7) from the cell's top-left.
  Point Centre() const { return {(corners[7].x + corners[3].x) / 2, (corners[7].y + corners[3].y) / 2}; }
};

HexShape ShapeOf(const MapView& view, int hex, const Surface& target) {
  HexShape shape{view.HexOutline(X(hex), Y(hex)), false};
  // Visibility compares the horizontal span of side corners 6 and 2, and the vertical span from
  // top corner 0 to bottom corner 4, with the target. A hex only partly inside still counts as
  // visible.
  const auto [minX, maxX] = std::minmax({shape.corners[6].x, shape.corners[2].x});
  shape.visible = maxX >= 0 && minX < target.Width() && shape.corners[4].y >= 0 &&
                  shape.corners[0].y < target.Height();
  return shape;
}

// Labels drawn so far, to leave out a repeat close by.
class Labels {
 public:
  explicit Labels(Surface& target) : target_(target) {}

  // Centres the label above the point, unless the same text stands a few hexes away.
  void Put(const MapView& view, int hex, std::string text, Pixel colour) {
    // The text is cut before comparing, so two long labels that share their first kLongestLabel
    // characters count as the same.
    if (text.size() > kLongestLabel) text = text.substr(0, kLongestLabel);
    for (const auto& [drawnText, drawnHex] : drawn_) {
      // Every label drawn so far is scanned, so the cost grows with the square of the label count.
      if (drawnText == text && hex_grid::Distance(drawnHex, hex) <= kLabelSpacing) return;
    }
    drawn_.emplace_back(text, hex);
    const Point at = ShapeOf(view, hex, target_).Centre();
    // The text is centred on the hex centre and its bottom sits ScaledLength(8) above it. Only
    // that gap follows the zoom; the text keeps its pixel size.
    pixel_text::Draw(target_, at.x - pixel_text::Width(text) / 2, at.y - pixel_text::kHeight - view.ScaledLength(8), text, colour);
  }

 private:
  Surface& target_;
  std::vector<std::pair<std::string, int>> drawn_;
};

}  // namespace

void DrawRuleHexes(const MapView& view, MapRules& rules, const CMap& header, Surface& target) {
  const RuleOverlays& on = view.rules;
  const PlayerStart start = header.GetPlayerStart();
  // Reach is shaded only on the start's elevation, where the reach map applies.
  const bool reach = on.reach && view.elevation == start.elevation;
  const ReachMap* reached = reach ? &rules.Reach() : nullptr;
  const BlockingMap* blocking = on.blocking ? &rules.Blocking(view.elevation) : nullptr;
  // When neither overlay is on, this returns before walking every hex.
  if (reached == nullptr && blocking == nullptr) return;
  for (int hex = 0; hex < hex_grid::kCount; ++hex) {
    const bool shade = reached != nullptr && !reached->Reached(hex);
    const bool blocked = blocking != nullptr && blocking->Blocked(hex);
    const bool door = blocking != nullptr && blocking->Portal(hex);
    if (!shade && !blocked && !door) continue;
    const HexShape shape = ShapeOf(view, hex, target);
    if (!shape.visible) continue;
    // The shade goes down first and any tint is blended over it, so an unreached blocked hex shows
    // both.
    if (shade) target.BlendConvexPolygon(shape.corners.data(), ViewTransform::kHexCorners, kBlack);
    if (blocked || door) {
      // A hex that is both blocked and a door gets the blocked tint.
      target.BlendConvexPolygon(shape.corners.data(), ViewTransform::kHexCorners, blocked ? kBlockedTint : kDoorTint);
    }
  }
}

namespace {

void Cross(const HexShape& shape, Surface& target, Pixel colour) {
  target.PolygonOutline(shape.corners.data(), ViewTransform::kHexCorners, colour);
  // The two diagonals run from corner 7 to corner 3 and from corner 2 to corner 6, inside the
  // outline.
  const Point first[2] = {shape.corners[7], shape.corners[3]};
  const Point second[2] = {shape.corners[2], shape.corners[6]};
  target.Polyline(first, 2, colour);
  target.Polyline(second, 2, colour);
}

void DrawExits(const MapView& view, MapRules& rules, const CMap& header, Surface& target, Labels& labels) {
  const RuleOverlays& on = view.rules;
  // This is the same test DrawRuleHexes uses to decide whether reach applies here.
  const bool marksUnreached = on.reach && view.elevation == header.GetPlayerStart().elevation;
  if (!on.exits && !marksUnreached) return;
  // ReachesObjectAt needs the blocking map, so it is fetched even when only exits are on.
  const BlockingMap& blocking = rules.Blocking(view.elevation);
  for (const ExitDestination& exit : rules.Exits(view.elevation)) {
    if (!hex_grid::OnGrid(exit.hex)) continue;
    const HexShape shape = ShapeOf(view, exit.hex, target);
    if (!shape.visible) continue;
    // The cross replaces the plain exit outline for an unreached exit.
    if (marksUnreached && !rules.Reach().ReachesObjectAt(blocking, exit.hex)) {
      Cross(shape, target, kUnreachableColour);
    } else if (on.exits) {
      target.PolygonOutline(shape.corners.data(), ViewTransform::kHexCorners, kExitColour);
    }
    // Labels follow the exits switch only, so reached and unreached exits are both named.
    if (on.exits) labels.Put(view, exit.hex, ExitLabel(exit, rules), kExitColour);
  }
}

// The hexes at distance radius from centre, on the grid.
std::vector<int> Ring(int centre, int radius) {
  std::vector<int> ring;
  const int x = X(centre), y = Y(centre);
  // Each hex in the box is kept only when it is on the grid and exactly radius away. With radius 0
  // that leaves the centre alone.
  for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int hex = hex_grid::HexAt(x + dx, y + dy);
      if (hex != hex_grid::kNoHex && hex_grid::Distance(centre, hex) == radius) ring.push_back(hex);
    }
  }
  return ring;
}

void DrawScripts(const MapView& view, MapRules& rules, Surface& target, Labels& labels) {
  for (const SpatialScript& script : rules.Spatial()) {
    if (script.elevation != view.elevation || !hex_grid::OnGrid(script.hex)) continue;
    // Negative radii become 0, which draws only the centre hex.
    const int radius = std::clamp(script.radius, 0, kLargestRing);
    // A ring reaches at most radius hexes of 32 world pixels from its centre.
    const Point centreAt = view.HexToScreen(X(script.hex), Y(script.hex));
    // For example, radius 2 at 100 % reaches 96 pixels. A script whose square of that half-size
    // misses the target is skipped whole, ring and label included.
    const int reach = view.ScaledLength(32 * (radius + 1));
    if (centreAt.x + reach < 0 || centreAt.x - reach >= target.Width() || centreAt.y + reach < 0 ||
        centreAt.y - reach >= target.Height()) {
      continue;
    }
    for (int hex : Ring(script.hex, radius)) {
      const HexShape shape = ShapeOf(view, hex, target);
      if (shape.visible) target.PolygonOutline(shape.corners.data(), ViewTransform::kHexCorners, kScriptColour);
    }
    const HexShape centre = ShapeOf(view, script.hex, target);
    // The centre is filled after the ring outlines are drawn.
    if (centre.visible) target.BlendConvexPolygon(centre.corners.data(), ViewTransform::kHexCorners, kScriptColour);
    const std::string name = rules.ScriptName(script.script);
    // A script without a name is labelled with its number.
    labels.Put(view, script.hex, name.empty() ? "script " + std::to_string(script.script) : name,
               kScriptColour);
  }
}

void DrawStart(const MapView& view, const CMap& header, Surface& target, Labels& labels) {
  const PlayerStart start = header.GetPlayerStart();
  const int hex = hex_grid::HexAt(start.x, start.y);
  // Nothing is drawn for a start off the grid or on another elevation.
  if (start.elevation != view.elevation || hex == hex_grid::kNoHex) return;
  const HexShape shape = ShapeOf(view, hex, target);
  target.BlendConvexPolygon(shape.corners.data(), ViewTransform::kHexCorners, kStartColour);
  target.PolygonOutline(shape.corners.data(), ViewTransform::kHexCorners, kStartColour);
  if (start.direction >= 0 && start.direction < hex_grid::kDirections) {
    // The offset is looked up with the start's column, since the neighbour's step depends on it.
    const hex_grid::Offset step = hex_grid::NeighbourOffset(start.x, start.direction);
    // Only the centre of this shape is used, so its visibility is never tested.
    const HexShape next{view.HexOutline(start.x + step.dx, start.y + step.dy), true};
    const Point from = shape.Centre();
    const Point end = next.Centre();
    // Two lines one pixel apart give a two-pixel-thick arrow.
    for (int shift : {0, 1}) {
      const Point arrow[2] = {{from.x, from.y + shift}, {end.x, end.y + shift}};
      target.Polyline(arrow, 2, kStartColour);
    }
  }
  labels.Put(view, hex, "start", kStartColour);
}

}  // namespace

std::string ExitLabel(const ExitDestination& exit, MapRules& rules) {
  if (!exit.known) {
    char word[16];
    // The 16-byte buffer holds "0x", 8 hex digits and the terminator.
    std::snprintf(word, sizeof word, "0x%08x", exit.raw);
    return std::string("ladder word ") + word;
  }
  std::string where;
  // An exit into the open map reads "here" rather than a map name.
  if (exit.InThisMap(rules.ThisMapNumber())) {
    where = "here";
  } else {
    where = rules.MapName(exit.map);
    if (where.empty()) where = "map " + std::to_string(exit.map);
  }
  // The stored elevation counts from 0, and the label shows it counting from 1.
  return where + ": " + HexText(exit.destination.hex) + ", elevation " +
         std::to_string(exit.destination.elevation + 1);
}

void DrawRuleMarks(const MapView& view, MapRules& rules, const CMap& header, Surface& target) {
  const RuleOverlays& on = view.rules;
  // Labels is built only when at least one marking overlay is on.
  if (!on.reach && !on.exits && !on.scripts) return;
  Labels labels(target);
  if (on.scripts) DrawScripts(view, rules, target, labels);
  // DrawExits checks its own switches, since either reach or exits makes it draw.
  DrawExits(view, rules, header, target, labels);
  if (on.scripts) DrawStart(view, header, target, labels);
}

}  // namespace hexlor
