#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/assets/frame.h"
#include "core/assets/list_files.h"
#include "core/assets/palette.h"
#include "core/data/utilities.h"
#include "core/platform/drawing_device.h"
#include "core/platform/log.h"
#include "core/platform/warning_queue.h"

namespace hexlor {

// A warning about the game's data as it was posted: its text and what it concerned.
struct DataWarning {
  std::string text;
  std::string subject;
  std::string detail;
};

// An image the open map asks for that it cannot have: why (the log line or the warning), which
// image ("image id 0x0100002a", "tile 12", "marker art\\misc\\scrblk.frm") and how many of the
// map's objects or tile fields ask for it.
struct MissingImage {
  enum class AskedBy { kObjects, kTileFields, kMarker };
  std::string problem;
  std::string image;
  AskedBy askedBy = AskedBy::kObjects;
  int uses = 0;
  // The warning its critter data raised (empty text when none), posted again, and so counted,
  // whenever the image is asked for once more.
  DataWarning warning{};
};

// Every image the editor shows, one table per art type, loaded on first demand and logged.
// Image n of a type's table is art index n of that type; the critter table holds one image
// per pair of critter list index and animation file (see ResolveCritter). Images the open
// map uses are marked and counted for the object palette.
class CFrmSet {
 public:
  // Critter table positions per critter list index: one per animation file number 0..215.
  static constexpr std::uint32_t kCritterSlots = 216;

  // Builds the tables from the lists; images are made on first use. Bad critter data is
  // reported to warnings, never shown from here (loading and drawing call this).
  CFrmSet(CUtilites& gameLocation, const CLog& log, const CListFiles& lists, const CPal& palette,
          WarningQueue& warnings);

  // The device that makes the image sheets; images stay unloaded without one.
  void SetDrawingDevice(DrawingDevice* device) { device_ = device; }

  // Starts the images of a newly opened map: nothing marked used, nothing missing.
  void ResetUsage();
  // The marks of what one map uses, one per slot in table order, to put back with
  // RestoreUsage after another map's load reset them (the open maps share this set).
  std::vector<std::uint8_t> SaveUsage() const;
  void RestoreUsage(const std::vector<std::uint8_t>& marks);
  // Loads the image at (type, index) from the resource name unless it is loaded; a non-zero
  // mark marks it used by the map. Answers whether it is loaded.
  bool LoadImage(const std::string& name, int type, std::uint32_t index, std::uint8_t mark);
  // Turns a critter art path ("art\critters\" + critter list line) and the critter's image id
  // into the animation file's path and the critter table position. On bad data it posts a
  // warning and leaves the path empty. Answers the warning's first line, empty when none.
  std::string ResolveCritter(std::string& path, std::uint32_t fid, std::uint32_t& index);
  // The image at (type, index), or nullptr where the table has no such position.
  CFrame* Image(int type, std::uint32_t index);
  int UsedCount(int type) const { return type >= 0 && type < kArtTypes ? usage_[type] : 0; }

  // The per-image steps of loading a map: the two marker images, the image of one tile field,
  // the image of one object. An image that fails is remembered for the open map: asked again,
  // it is counted among its MissingImages and neither resolved, loaded nor logged again.
  void LoadMarkerImages();
  // A mark of 0 loads the tile without counting it as used (the draw tools' preview).
  void LoadTileImage(std::uint32_t tileField, std::uint8_t mark = 1);
  void LoadObjectImage(std::uint32_t fid);
  // Whether the image of an object's image id, of a tile field, loads: an image not loaded
  // yet is decoded into a frame that is not kept, so that checking many maps does not fill
  // the tables. Nothing is logged or marked.
  bool ObjectImageLoads(std::uint32_t fid);
  bool TileImageLoads(std::uint32_t tileField);
  // The images the open map asked for and could not have, in the order first asked.
  const std::vector<MissingImage>& MissingImages() const { return missing_; }

  bool failed = true;

 private:
  // The art type, table position and resource name of an object's image id; false for an id
  // of no art folder. The name is empty for a critter's bad data, and problem says what was bad.
  bool ObjectImagePlace(std::uint32_t fid, int& type, std::uint32_t& index, std::string& path,
                        std::string& problem);
  bool Loads(int type, std::uint32_t index, const std::string& path);
  // LoadImage that says why an image did not load: the log line, or that the table lacks it.
  bool Load(const std::string& name, int type, std::uint32_t index, std::uint8_t mark,
            std::string& failure);
  // Marks an image used by the map (a non-zero mark), counting it once.
  void Mark(CFrame& image, int type, std::uint8_t mark);
  // The line of a type's art list, or the empty text beyond its end.
  std::string ArtLine(int type, std::uint32_t index) const;
  bool SuffixLetters(std::uint32_t weapon, std::uint32_t animation, std::string& letters) const;
  // Posts a warning about critter data and keeps it for the image being resolved.
  void Warn(const DataWarning& warning);
  // Whether the image under key failed before for the open map; if so it counts one more use.
  bool KnownMissing(std::uint64_t key);
  // Loads the image, or remembers under key that it is missing, why (image.problem, else the
  // log line) and that it was asked for once.
  void LoadOrRemember(std::uint64_t key, const MissingImage& image, const std::string& name,
                      int type, std::uint32_t index, std::uint8_t mark);

  CUtilites& gameLocation_;
  const CLog& log_;
  const CListFiles& lists_;
  const CPal& palette_;
  WarningQueue& warnings_;
  DrawingDevice* device_ = nullptr;
  std::array<std::vector<std::unique_ptr<CFrame>>, kArtTypes> tables_;
  std::array<int, kArtTypes> usage_{};
  std::vector<MissingImage> missing_;
  std::unordered_map<std::uint64_t, std::size_t> missingAt_;  // by key, the place in missing_
  DataWarning raised_;  // the last warning Warn posted
};

}  // namespace hexlor
