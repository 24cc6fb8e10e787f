#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_diff_text.h"
#include "core/map/map_document.h"
#include "core/platform/surface.h"
#include "core/view/map_view.h"

namespace hexlor {

// The open map compared with another version of it (File -> Compare With...): what differs
// from that version to the map as it is now, as lines for the window's list and as marks on
// the view. It follows the map's edits: Update compares anew whenever the map changed since.
class MapComparison {
 public:
  static constexpr Pixel kAddedColour = MakePixel(70, 230, 70);
  static constexpr Pixel kRemovedColour = MakePixel(255, 70, 70);
  static constexpr Pixel kChangedColour = MakePixel(255, 210, 60);
  static constexpr Pixel kMovedColour = MakePixel(70, 170, 255);
  static constexpr Pixel kTilesColour = MakePixel(255, 100, 255);

  // Reads the other version as the editor reads a map; null with the reason when it cannot be
  // read or is refused.
  static std::unique_ptr<MapComparison> Open(const std::string& path, Workspace& workspace,
                                             std::string& problem);

  // Compares the map as it is with the other version when it changed since the last
  // comparison; true when it compared.
  bool Update(MapDocument& document, Workspace& workspace);
  const std::string& Path() const { return path_; }
  const MapDiff& Diff() const { return diff_; }
  const std::vector<DiffLine>& Lines() const { return lines_; }

  // The marks on the view's elevation, over everything else: each added object's hex outlined
  // in green, each removed one's (where it stood) in red, each changed one's in yellow, a
  // moved one's in blue with an arrow from the hex it stood on; each rectangle of changed
  // tiles outlined in magenta (a roof's over the floor cells it stands above).
  void DrawMarks(const MapView& view, Surface& target) const;

 private:
  std::string path_;
  std::unique_ptr<MapParts> other_;
  std::uint64_t revision_ = std::numeric_limits<std::uint64_t>::max();
  MapDiff diff_;
  std::vector<DiffLine> lines_;
};

}  // namespace hexlor
