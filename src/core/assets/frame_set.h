#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/frame.h"
#include "core/assets/list_files.h"

namespace hexlor {

class Workspace;

// Every image the editor shows, one table per art type, loaded on first demand and logged.
// Image n of a type's table is art index n of that type; the critter table holds one image
// per pair of critter list index and animation file (see ResolveCritter). Images the open
// map uses are marked and counted for the object palette.
class CFrmSet {
 public:
  // Critter table positions per critter list index: one per animation file number 0..215.
  static constexpr std::uint32_t kCritterSlots = 216;

  // Builds the tables from the workspace's lists; images are made on first use.
  explicit CFrmSet(Workspace& workspace);

  void ResetUsage();
  // Loads the image at (type, index) from the resource name unless it is loaded; a non-zero
  // mark marks it used by the map.
  void LoadImage(const std::string& name, int type, std::uint32_t index, std::uint8_t mark);
  // Turns a critter art path ("art\critters\" + critter list line) and the critter's image id
  // into the animation file's path and the critter table position. On bad data it shows a
  // warning and leaves the path empty.
  void ResolveCritter(std::string& path, std::uint32_t fid, std::uint32_t& index);
  // The image at (type, index), or nullptr where the table has no such position.
  CFrame* Image(int type, std::uint32_t index);
  int UsedCount(int type) const { return type >= 0 && type < kArtTypes ? usage_[type] : 0; }

  // The per-image steps of loading a map: the two marker images, the image of one tile field,
  // the image of one object.
  void LoadMarkerImages();
  void LoadTileImage(std::uint32_t tileField);
  void LoadObjectImage(std::uint32_t fid);

  bool failed = true;

 private:
  // The line of a type's art list, or the empty text beyond its end.
  std::string ArtLine(int type, std::uint32_t index) const;
  bool SuffixLetters(std::uint32_t weapon, std::uint32_t animation, std::string& letters) const;

  Workspace& workspace_;
  std::array<std::vector<std::unique_ptr<CFrame>>, kArtTypes> tables_;
  std::array<int, kArtTypes> usage_{};
};

}  // namespace hexlor
