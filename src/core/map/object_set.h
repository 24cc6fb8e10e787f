#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/assets/prototypes.h"
#include "core/map/map_header.h"
#include "core/map/map_reader.h"
#include "core/map/script_buf.h"
#include "core/map/status_panels.h"

namespace hexlor {

// The seventeen kinds of object record; they fix a record's size and its property rows.
enum class ObjectKind : int {
  kArmor = 0, kContainer, kDrug, kWeapon, kAmmunition, kMiscItem, kKey, kCritter, kPortal,
  kStairs, kElevator, kLadderDown, kLadderUp, kGenericScenery, kWall, kExitGrid, kGenericMisc,
  kNone = -1,
};

// "armor", "container", ... "generic misc"; "" for kNone.
const char* ObjectKindName(ObjectKind kind);

// A record of the object section, as its byte offset in the section. Rebuilds void every
// record held from before them.
using Record = std::size_t;
inline constexpr Record kNoRecord = static_cast<Record>(-1);

// The state of a walk over one elevation, owned by whoever walks.
struct ObjectWalk {
  std::int32_t index = 0;           // 1-based number of the top-level object reached
  std::int32_t pendingEntries = 0;  // inventory entries still to come
};

// The fourth section of a map file: every object of every elevation, each followed by its
// inventory entries, kept as one block in file byte order. A cursor designates the current
// record; accessors convert one field at a time; walks visit one elevation's records in file
// order. The object set owns the script section, which the file holds right before it.
class CObjSet {
 public:
  static constexpr std::size_t kCommonSize = 88;
  static constexpr int kHexGrid = 200;

  // Reads the script section and the object section, which runs to the end of the file.
  CObjSet(MapReader& reader, const CMap& map, CProSet& prototypes);

  void Save(std::string& out) const;
  void SetStatusPanels(StatusPanels* panels) { panels_ = panels; }

  // What the object set knows about its section besides the bytes: the counts, where each
  // elevation's block begins and where the declared blocks end, and the selection. A failed
  // rebuild or check walk puts it back; the undo history keeps it with the bytes, so that
  // putting earlier bytes back needs no walk.
  struct Layout {
    std::int32_t totalCount = 0;
    std::array<std::int32_t, 3> elevationCount{};
    std::array<Record, 3> elevationStart{};
    std::size_t blocksEnd = 0;
    std::unordered_set<Record> selected;
    Record lastSelected = kNoRecord;
  };
  Layout GetLayout() const;
  void SetLayout(const Layout& layout);
  // The section's bytes in file order, and putting earlier bytes back with their layout.
  const std::vector<std::uint8_t>& Bytes() const { return buffer_; }
  void Restore(const std::vector<std::uint8_t>& bytes, const Layout& layout);
  CScriptBuf& Scripts() { return *scripts_; }

  // ---- counts and walking ----
  void Recount();
  std::int32_t TotalCount() const { return totalCount_; }
  std::int32_t ElevationCount(int elevation) const { return elevationCount_.at(elevation); }
  Record First(int elevation, ObjectWalk& walk);
  Record Next(ObjectWalk& walk, int elevation);
  // Walks every present elevation, which also locates their blocks. False when a walk went
  // wrong; WalkProblem tells what and where.
  bool WalkAll();
  // The first fault a walk met ("" while none): a record running past the section, a record
  // without a kind, a prototype that cannot be loaded.
  const std::string& WalkProblem() const { return walkProblem_; }
  // Walks every present elevation afresh and tells whether the section still holds
  // together (after a raw field edit, for example); the cursor is kept. problem says why not;
  // then the places of the elevation blocks are the ones known before the check.
  bool CheckWalk(std::string& problem);
  // Locates every present elevation's block anew after the map's elevations changed; false
  // when the section does not fit them.
  bool Relocate();
  // Whether the records after a record of this kind are its own inventory entries, for a
  // walk standing on it: a critter's inventory is always followed, a container's when it is
  // a top-level object or the last entry of the inventory it sits in.
  static bool OpensInventory(ObjectKind kind, const ObjectWalk& walk);
  void SetCurrent(Record record) { cursor_ = record; }
  Record Current() const { return cursor_; }

  // ---- sizes and kinds ----
  // The kind of a prototype's records; kNone for a type or subtype without one, or an item
  // or scenery prototype that cannot be loaded. Loads (and marks used) items and scenery.
  ObjectKind KindOf(int type, int number) { return KindOfPrototype(prototypes_, type, number); }
  // The same for any prototype set.
  static ObjectKind KindOfPrototype(CProSet& prototypes, int type, int number);
  // The record size of a kind in a map of the version; 0 for kNone.
  static std::uint32_t SizeOfKind(ObjectKind kind, std::int32_t version);
  // 0 when the kind is unknown.
  std::uint32_t SizeOf(ObjectKind kind) const { return SizeOfKind(kind, map_.version); }
  std::uint32_t RecordSize(int type, int number) { return SizeOf(KindOf(type, number)); }
  std::uint32_t CurrentSpan();
  ObjectKind CurrentKind();
  bool IsInventoryEntry() const;

  // ---- fields of the current record ----
  std::uint32_t GetField(int n) const;
  void SetField(int n, std::uint32_t value);
  std::int32_t GetPosition() const { return static_cast<std::int32_t>(GetField(1)); }
  void GetHex(int& x, int& y) const;
  void SetHex(int x, int y);
  std::int32_t GetOffsetX() const { return static_cast<std::int32_t>(GetField(2)); }
  std::int32_t GetOffsetY() const { return static_cast<std::int32_t>(GetField(3)); }
  std::int32_t GetDirection() const { return static_cast<std::int32_t>(GetField(7)); }
  void GetPid(int& type, int& number) const;
  void SetPid(int type, int number);
  void GetFid(int& type, int& index) const;
  void SetFid(int type, int index);
  std::uint32_t GetRawFid() const { return GetField(8); }
  std::uint32_t GetFlags() const { return GetField(9); }
  void SetFlags(std::uint32_t flags) { SetField(9, flags); }
  std::int32_t GetElevation() const { return static_cast<std::int32_t>(GetField(10)); }
  void SetElevation(std::int32_t elevation) { SetField(10, static_cast<std::uint32_t>(elevation)); }
  std::uint32_t GetScriptId() const { return GetField(16); }
  // The record's own script number (0x44), which mirrors its entry's.
  std::int32_t GetScriptNumber() const { return static_cast<std::int32_t>(GetField(17)); }
  // The script the game runs for the current record: the script number its script entry
  // holds (in the word the entry's type keeps it in); -1 when the record has no script id or
  // the map no entry with it.
  std::int32_t GetEntryScriptNumber() const;
  std::int32_t GetInventoryCount() const { return static_cast<std::int32_t>(GetField(18)); }
  std::int32_t GetQuantity() const;
  void SetQuantity(std::int32_t quantity);
  std::size_t FileOffset() const { return sectionOffset_ + cursor_; }

  // ---- selection (object_edit.cpp) ----
  void Select();
  void Deselect();
  bool IsSelected() const;
  bool IsSelected(Record record) const { return selected_.count(record) != 0; }
  void DeselectAll();
  std::int32_t SelectedCount() const { return static_cast<std::int32_t>(selected_.size()); }
  Record LastSelected() const { return lastSelected_; }

  // ---- creation and the rebuilds (object_edit.cpp) ----
  // A new record of prototype (type, number) at hex (x, y), or (-1, -1) for an inventory
  // entry; empty when the prototype cannot be loaded.
  std::vector<std::uint8_t> CreateRecord(int x, int y, int elevation, int type, int number);
  bool InsertRecord(const std::vector<std::uint8_t>& record);
  bool AddObject(int x, int y, int elevation, int type, int number);
  // Owner must be a top-level critter or container: the only inventories the walk follows.
  bool InsertIntoInventory(Record owner, const std::vector<std::uint8_t>& record);
  bool AddToInventory(Record owner, int elevation, int type, int number);
  bool CanHoldInventory(Record owner);
  // False when nothing was selected or the section could not be rebuilt (WalkProblem says
  // why); the section is then as it was.
  bool DeleteSelected();
  // Removes an entry and everything in its own inventory; the innermost inventory it sits
  // in loses one entry. False when the record is no inventory entry of the section.
  bool RemoveInventoryEntry(Record entry);
  void AssignScript(Record record, std::int32_t number);

  // ---- whole objects: copies, pastes, replacements (object_edit.cpp) ----
  // A top-level object with its inventory as the section holds it: its record, then each
  // entry's quantity word and record, in file order.
  struct ObjectTree {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> records;  // where each record begins in bytes; the first at 0
  };
  // The objects of an elevation in file order: all of them, or only the selected ones.
  std::vector<ObjectTree> Trees(int elevation, bool selectedOnly);
  // Puts whole objects into an elevation, each before the first top-level object on a higher
  // hex (as a new object goes in), and makes them the selection. The records' elevation
  // fields must name the elevation. False, the section untouched, when it would not walk.
  bool InsertTrees(int elevation, const std::vector<ObjectTree>& trees);
  // Puts new bytes in place of records (an entry keeps its quantity word); the counts stay.
  // False, the section untouched, when the result would not walk.
  bool ReplaceRecords(const std::unordered_map<Record, std::vector<std::uint8_t>>& replacements);

  bool failed = true;

 private:
  // Copies the section through visit into a new block that replaces the old one; false (the
  // section untouched) when a walk of the old block or of the new one fails.
  template <typename Visit, typename AtEnd>
  bool Rebuild(const std::array<std::int32_t, 3>& counts, std::int32_t total, Visit visit,
               AtEnd atEnd);
  Record CopyCurrent(std::vector<std::uint8_t>& out);
  auto SkipRecords(const std::vector<Record>& doomed);
  struct EntryPlace;
  EntryPlace FindEntry(Record entry);
  void Fault(const std::string& what, std::size_t offset);
  bool LocateBlock(int elevation, std::size_t countAt);
  void ShowSelected();
  bool RecordFits(Record record, std::size_t size) const;
  bool CheckPlace(bool inventoryEntry);

  const CMap& map_;
  CProSet& prototypes_;
  std::unique_ptr<CScriptBuf> scripts_;
  std::vector<std::uint8_t> buffer_;
  std::size_t sectionOffset_ = 0;
  std::int32_t totalCount_ = 0;
  std::array<std::int32_t, 3> elevationCount_{};
  std::array<Record, 3> elevationStart_{kNoRecord, kNoRecord, kNoRecord};
  std::size_t blocksEnd_ = 0;  // where the block of elevation 2 ends
  // The selected top-level records. The selection is kept beside the records, not in their
  // bytes: a byte of a record may hold anything a file put there, and no selection may
  // reach a saved file or be taken from an opened one. Rebuilds carry it to the new records.
  std::unordered_set<Record> selected_;
  Record lastSelected_ = kNoRecord;
  Record cursor_ = kNoRecord;
  std::string walkProblem_;
  StatusPanels* panels_ = nullptr;
};

}  // namespace hexlor
