#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/elevation_set.h"
#include "core/map/header_fields.h"
#include "core/map/object_set.h"
#include "core/map/script_blocks.h"

namespace hexlor {

// One record of a map's objects as the walk reads it.
struct RecordPart {
  std::size_t offset = 0;  // where the record begins in the object section
  std::uint32_t size = 0;
  ObjectKind kind = ObjectKind::kNone;
  int depth = 0;  // 0: an object of the map; n: an entry of an inventory n deep
};

// Walks the records of an elevation in file order and calls visit (record, kind, depth) for
// each: depth 0 for an object of the map, n for an inventory entry n inventories deep. After a
// record that opens an inventory, the entries are its own, one deeper.
template <typename Visit>
void WalkWithDepth(CObjSet& set, int elevation, Visit visit) {
  int entryDepth = 1;
  ObjectWalk walk;
  for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
    const ObjectKind kind = set.CurrentKind();
    const int depth = walk.pendingEntries > 0 ? entryDepth : 0;
    visit(r, kind, depth);
    if (CObjSet::OpensInventory(kind, walk)) entryDepth = depth + 1;
  }
}

// An object of the map with its inventory: its records (the object's first), and its bytes in
// the object section (the record, then each entry's quantity word and record).
struct ObjectPart {
  std::size_t firstRecord = 0;
  std::size_t recordCount = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// A map file taken apart into what a diff compares and a merge puts together: the header,
// the variables, the tile cells, each script type's blocks and the objects of each elevation
// with their inventories. The parts keep the file's own bytes, so writing them gives the file
// back; a merge fills a MapParts of its own (without records) and writes that.
struct MapParts {
  static constexpr int kElevations = ElevationSet::kMax;
  static constexpr std::size_t kCellsPerElevation = 100 * 100;

  // The parts of a map file that opens as the editor opens it (the workspace's prototypes
  // give the records their kinds); null with the reason when it does not.
  static std::unique_ptr<MapParts> Read(const std::string& bytes, Workspace& workspace,
                                        std::string& problem);

  // ---- reading the parts ----
  std::uint32_t HeaderWord(std::size_t offset) const;
  std::int32_t Version() const { return static_cast<std::int32_t>(HeaderWord(header::kVersion)); }
  // The floor or roof field of cell (x, y) of a present elevation.
  std::uint16_t Tile(int elevation, bool roof, int x, int y) const;
  std::uint32_t Word(const RecordPart& record, std::size_t offset) const;
  // The quantity word in front of an inventory entry.
  std::uint32_t Quantity(const RecordPart& entry) const;
  const RecordPart& Top(int elevation, const ObjectPart& object) const {
    return records[elevation][object.firstRecord];
  }
  // The number of objects the elevations hold together.
  std::uint32_t ObjectSum() const;
  bool SameBytes(const ObjectPart& object, const MapParts& other, const ObjectPart& otherObject) const;

  // ---- building parts (a merge) ----
  // Appends an object's bytes to an elevation.
  void AppendObject(int elevation, const std::uint8_t* bytes, std::size_t size);

  // The map file: the header (its variable counts those of the variables), the variables, the
  // cells, the script blocks (a type whose blocks cannot be written as given gets the editor's
  // own blocks, and false tells so), the total count and each elevation's objects.
  bool Write(std::string& out) const;

  std::array<std::uint8_t, header::kSize> header{};
  std::vector<std::uint32_t> globals;
  std::vector<std::uint32_t> locals;
  ElevationSet elevations;
  std::vector<std::uint8_t> cells;  // the present elevations' cells in order, 4 bytes each
  std::array<ScriptTypeBlocks, CScriptBuf::kTypes> scripts;
  std::uint32_t objectTotal = 0;  // as the section states it
  std::vector<std::uint8_t> section;  // the objects' bytes
  std::array<std::vector<RecordPart>, kElevations> records;
  std::array<std::vector<ObjectPart>, kElevations> objects;
};

}  // namespace hexlor
