/*
 * Holds the object section as one byte buffer and derives from it the total count, each
 * elevation's object count and where each elevation's block begins, by walking records whose sizes
 * come from their prototypes' kinds. Recount locates only elevation 0's block; First and Next then
 * walk one elevation, following inventories, and reaching its end locates the next block, so a
 * later elevation can be walked only after the earlier ones. Fault keeps the first problem and
 * clears the cursor, which stops any walk. The field accessors read and write big-endian words of
 * the record under the cursor.
 */
#include "core/map/object_set.h"

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

// Prototype types as the top byte of a pid holds them; KindOfPrototype switches on these.
constexpr int kItems = 0;
constexpr int kCritters = 1;
constexpr int kScenery = 2;
constexpr int kWalls = 3;
constexpr int kMisc = 5;

std::string OffsetText(std::size_t offset) { return std::to_string(offset); }

}  // namespace

// Indexed by the enum's value, so the order must follow ObjectKind; kNone (-1) and any other value
// out of range give "".
const char* ObjectKindName(ObjectKind kind) {
  static constexpr const char* kNames[17] = {
      "armor",  "container", "drug",     "weapon",      "ammunition",      "misc item",
      "key",    "critter",   "portal",   "stairs",      "elevator",        "ladder down",
      "ladder up", "generic scenery", "wall", "exit grid", "generic misc"};
  const int index = static_cast<int>(kind);
  return index >= 0 && index < 17 ? kNames[index] : "";
}

// failed keeps its default true unless both sections are read. Eight bytes is the least section:
// the total count and elevation 0's count.
CObjSet::CObjSet(MapReader& reader, const CMap& map, CProSet& prototypes)
    : map_(map), prototypes_(prototypes) {
  scripts_ = std::make_unique<CScriptBuf>(reader);
  if (scripts_->failed) return;
  sectionOffset_ = reader.Position();
  const std::size_t size = reader.Remaining();
  if (size < 8) {
    reader.Refuse("the object section is shorter than its first two counts", sectionOffset_);
    return;
  }
  const std::uint8_t* bytes = reader.Take(size, "the object section");
  buffer_.assign(bytes, bytes + size);
  Recount();
  failed = false;
}

// Scripts first, then the object bytes, as the file holds them.
void CObjSet::Save(std::string& out) const {
  scripts_->Save(out);
  out.append(buffer_.begin(), buffer_.end());
}

// Every count and start except elevation 0's is reset to unknown; the later blocks are found again
// only by walking. The cursor is dropped because its record may not exist in the new bytes.
void CObjSet::Recount() {
  totalCount_ = static_cast<std::int32_t>(ReadBE32(buffer_.data()));
  elevationCount_ = {0, 0, 0};
  elevationStart_ = {kNoRecord, kNoRecord, kNoRecord};
  blocksEnd_ = buffer_.size();
  cursor_ = kNoRecord;
  LocateBlock(0, 4);  // the first block's count follows the total
  if (panels_ != nullptr) {
    panels_->SetPanelText(StatusPanels::kObjects, "Objects: " + std::to_string(totalCount_));
  }
}

// Only the first fault is kept, with its offset turned into a file offset by adding where the
// section begins.
void CObjSet::Fault(const std::string& what, std::size_t offset) {
  if (walkProblem_.empty()) {
    walkProblem_ = what + " at offset " + OffsetText(sectionOffset_ + offset);
  }
  cursor_ = kNoRecord;
}

// Written as size <= size() - record so record + size cannot overflow; the record <= size() test
// comes first so that subtraction cannot wrap.
bool CObjSet::RecordFits(Record record, std::size_t size) const {
  return record != kNoRecord && record <= buffer_.size() && size <= buffer_.size() - record;
}

// Notes where the block of a present elevation begins, its count word lying at countAt. The
// blocks of absent elevations on the way hold their count 0 and nothing else; after the
// last block, countAt is where the blocks end.
bool CObjSet::LocateBlock(int elevation, std::size_t countAt) {
  // Each absent elevation takes exactly one zero count word. Example: a map with only elevation 0,
  // called at elevation 1 with countAt at the word after its records, checks two zero words and
  // sets blocksEnd_ to countAt + 8.
  for (; elevation < ElevationSet::kMax; ++elevation, countAt += 4) {
    if (!RecordFits(countAt, 4)) {
      Fault("the section ends before the count of elevation " + std::to_string(elevation) +
                (map_.HasElevation(elevation) ? "" : ", one of the elevations the map does not have"),
            countAt);
      return false;
    }
    const auto count = static_cast<std::int32_t>(ReadBE32(buffer_.data() + countAt));
    // Stops at the first present elevation, so one call locates at most one block.
    if (map_.HasElevation(elevation)) {
      elevationCount_[elevation] = count;
      elevationStart_[elevation] = countAt + 4;
      return true;
    }
    if (count != 0) {
      Fault("the section gives " + std::to_string(count) + " objects to elevation " +
                std::to_string(elevation) + ", one of the elevations the map does not have",
            countAt);
      return false;
    }
  }
  blocksEnd_ = countAt;
  return true;
}

// The walk starts at top-level object 1 with no entries pending.
Record CObjSet::First(int elevation, ObjectWalk& walk) {
  walk = {1, 0};
  cursor_ = kNoRecord;
  if (!map_.HasElevation(elevation)) return kNoRecord;
  const Record start = elevationStart_[elevation];
  if (start == kNoRecord) return kNoRecord;  // the elevations before it are not walked yet
  const std::int32_t count = elevationCount_[elevation];
  if (count < 0) {
    Fault("elevation " + std::to_string(elevation) + " has a negative object count", start - 4);
    return kNoRecord;
  }
  // An empty elevation still locates the next block, or the elevations after it could never be
  // walked.
  if (count == 0) {
    LocateBlock(elevation + 1, start);
    return kNoRecord;
  }
  // The first record must hold at least the common part before its pid and position are read.
  if (!RecordFits(start, kCommonSize)) {
    Fault("the objects of elevation " + std::to_string(elevation) + " run past the section",
          start);
    return kNoRecord;
  }
  cursor_ = start;
  return CheckPlace(false) ? cursor_ : kNoRecord;
}

// Positions -1 and 0 mark inventory entries: a top-level object must have neither and an
// entry must have one, or copying records by their spans would tear the section apart.
bool CObjSet::CheckPlace(bool inventoryEntry) {
  if (IsInventoryEntry() == inventoryEntry) return true;
  Fault(inventoryEntry ? "an inventory entry has a map position"
                       : "a top-level object stands on hex 0 or -1, which mark inventory entries",
        cursor_);
  return false;
}

Record CObjSet::Next(ObjectWalk& walk, int elevation) {
  if (cursor_ == kNoRecord) return kNoRecord;
  int type = 0;
  int number = 0;
  GetPid(type, number);
  const ObjectKind kind = KindOf(type, number);
  const std::uint32_t size = SizeOf(kind);
  if (size == 0) {
    Fault("a record of type " + std::to_string(type) + ", prototype " + std::to_string(number) +
              " has no known kind (or its prototype cannot be loaded), so its size is unknown,",
          cursor_);
    return kNoRecord;
  }
  if (!RecordFits(cursor_, size)) {
    Fault("a record runs past the end of the object section", cursor_);
    return kNoRecord;
  }
  // Asked before pendingEntries is decremented, since OpensInventory needs the count that still
  // includes the current entry.
  const bool opens = OpensInventory(kind, walk);
  if (walk.pendingEntries > 0) --walk.pendingEntries;
  if (opens) {
    walk.pendingEntries = GetInventoryCount();
    if (walk.pendingEntries < 0) {
      Fault("a record has a negative inventory count", cursor_);
      return kNoRecord;
    }
  }
  // An inventory entry is preceded by its 4-byte quantity word, so the next record starts 4 bytes
  // further on when entries follow.
  const Record next = cursor_ + size + (walk.pendingEntries > 0 ? 4 : 0);
  // The elevation ends when its last top-level object and all its entries are done; next then
  // points at the following elevation's count word. Example: count 1 and one critter with 2
  // entries: pending goes 2, 1, 0 and the walk ends on the second entry.
  if (walk.index == elevationCount_[elevation] && walk.pendingEntries == 0) {
    cursor_ = kNoRecord;
    LocateBlock(elevation + 1, next);
    return kNoRecord;
  }
  if (walk.pendingEntries == 0) ++walk.index;
  // The next record must hold at least the common part before CheckPlace reads its position.
  if (!RecordFits(next, kCommonSize)) {
    Fault("the objects, inventories or counts of elevation " + std::to_string(elevation) +
              " run past the end of the object section",
          next);
    return kNoRecord;
  }
  cursor_ = next;
  return CheckPlace(walk.pendingEntries > 0) ? cursor_ : kNoRecord;
}

// Block location restarts at elevation 0 so every block is found afresh. walkProblem_ is not
// cleared here; a fault left from before makes the result false.
bool CObjSet::WalkAll() {
  LocateBlock(0, 4);
  for (int elevation : map_.PresentElevations()) {
    ObjectWalk walk;
    // The loop body is empty: walking is what locates each following block.
    for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) {
    }
  }
  // The blocks of all three elevations must fill the section: anything more means the
  // records do not add up to it.
  if (walkProblem_.empty() && blocksEnd_ != buffer_.size()) {
    Fault(std::to_string(buffer_.size() - blocksEnd_) +
              " bytes follow the block of the last elevation: the counts do not match the records",
          blocksEnd_);
  }
  return walkProblem_.empty();
}

// Cleared first because Fault would otherwise keep an older problem.
bool CObjSet::Relocate() {
  walkProblem_.clear();
  cursor_ = kNoRecord;
  return WalkAll();
}

// The layout is saved and put back only on failure, so a walk that succeeds keeps the block places
// it found. The problem is handed out and cleared, so the check leaves no fault behind.
bool CObjSet::CheckWalk(std::string& problem) {
  const Record saved = cursor_;
  const Layout layout = GetLayout();
  walkProblem_.clear();
  const bool whole = WalkAll();
  problem = walkProblem_;
  walkProblem_.clear();
  // A failed walk may have taken any word for a later block's count or start.
  if (!whole) SetLayout(layout);
  cursor_ = saved;
  return whole;
}

bool CObjSet::OpensInventory(ObjectKind kind, const ObjectWalk& walk) {
  // pendingEntries counts the current record while it is an entry: 1 means it is the last.
  return kind == ObjectKind::kCritter ||
         (kind == ObjectKind::kContainer && walk.pendingEntries <= 1);
}

CObjSet::Layout CObjSet::GetLayout() const {
  return {totalCount_, elevationCount_, elevationStart_, blocksEnd_, selected_, lastSelected_};
}

// Overwrites every derived field, the selection included.
void CObjSet::SetLayout(const Layout& layout) {
  totalCount_ = layout.totalCount;
  elevationCount_ = layout.elevationCount;
  elevationStart_ = layout.elevationStart;
  blocksEnd_ = layout.blocksEnd;
  selected_ = layout.selected;
  lastSelected_ = layout.lastSelected;
}

// SetLayout after Recount replaces the recounted starts with the saved ones, so no walk is needed;
// Recount still refreshes the panel text.
void CObjSet::Restore(const std::vector<std::uint8_t>& bytes, const Layout& layout) {
  buffer_ = bytes;
  Recount();
  SetLayout(layout);
  ShowSelected();
}

// loadedSubtype reports whether the prototype slot ended up loaded, not just what subtype came
// back.
ObjectKind CObjSet::KindOfPrototype(CProSet& prototypes, int type, int number) {
  auto loadedSubtype = [&](std::uint32_t& subtype) {
    subtype = prototypes.LoadSubtype(type, static_cast<std::uint16_t>(number));
    const CPro* pro = prototypes.Slot(type, static_cast<std::uint32_t>(number));
    return pro != nullptr && pro->IsLoaded();
  };
  std::uint32_t subtype = 0;
  switch (type) {
    case kItems:
      if (!loadedSubtype(subtype) || subtype > 6) return ObjectKind::kNone;
      return static_cast<ObjectKind>(subtype);
    case kCritters: return ObjectKind::kCritter;
    case kScenery:
      if (!loadedSubtype(subtype) || subtype > 5) return ObjectKind::kNone;
      // Scenery subtypes 0..5 map in order onto kPortal..kGenericScenery; subtype 3, for example,
      // gives kLadderDown.
      return static_cast<ObjectKind>(static_cast<int>(ObjectKind::kPortal) + subtype);
    case kWalls: return ObjectKind::kWall;
    case kMisc:
      // Exit grids are misc prototypes 16 to 23; every other misc object is a generic one.
      return number >= 16 && number <= 23 ? ObjectKind::kExitGrid : ObjectKind::kGenericMisc;
    default: return ObjectKind::kNone;
  }
}

// Indexed by kind, so the order follows ObjectKind. Version 19 ladders are 92 bytes instead of 96.
std::uint32_t CObjSet::SizeOfKind(ObjectKind kind, std::int32_t version) {
  static constexpr std::uint32_t kSizes[17] = {88, 88, 88, 96, 92, 92, 92, 128, 92,
                                               96, 96, 96, 96, 88, 88, 104, 88};
  if (kind == ObjectKind::kNone) return 0;
  if ((kind == ObjectKind::kLadderDown || kind == ObjectKind::kLadderUp) && version == 19) {
    return 92;
  }
  return kSizes[static_cast<int>(kind)];
}

// An entry's span includes the quantity word before it.
std::uint32_t CObjSet::CurrentSpan() {
  int type = 0;
  int number = 0;
  GetPid(type, number);
  return RecordSize(type, number) + (IsInventoryEntry() ? 4 : 0);
}

ObjectKind CObjSet::CurrentKind() {
  int type = 0;
  int number = 0;
  GetPid(type, number);
  return KindOf(type, number);
}

bool CObjSet::IsInventoryEntry() const {
  const std::int32_t position = GetPosition();
  return position == -1 || position == 0;
}

// Field n is the word at byte n * 4; field 11, for example, lies at byte 44, kPidOffset. Reads 0
// with no cursor or past the buffer, since RecordFits rejects kNoRecord.
std::uint32_t CObjSet::GetField(int n) const {
  if (n < 0 || !RecordFits(cursor_, static_cast<std::size_t>(n) * 4 + 4)) return 0;
  return ReadBE32(buffer_.data() + cursor_ + static_cast<std::size_t>(n) * 4);
}

void CObjSet::SetField(int n, std::uint32_t value) {
  if (n < 0 || !RecordFits(cursor_, static_cast<std::size_t>(n) * 4 + 4)) return;
  WriteBE32(buffer_.data() + cursor_ + static_cast<std::size_t>(n) * 4, value);
}

// Position is y * 200 + x; 20105, for example, gives x 105, y 100.
void CObjSet::GetHex(int& x, int& y) const {
  const std::int32_t position = GetPosition();
  x = position % kHexGrid;
  y = position / kHexGrid;
}

// (-1, -1) writes -1, the position that marks an inventory entry; other coordinates are each cut
// to 16 bits.
void CObjSet::SetHex(int x, int y) {
  SetField(1, x == -1 && y == -1 ? 0xFFFFFFFFu
                                 : static_cast<std::uint32_t>((y & 0xFFFF) * kHexGrid + (x & 0xFFFF)));
}

// The type sits in the top byte and the prototype number in the low 16 bits.
void CObjSet::GetPid(int& type, int& number) const {
  const std::uint32_t pid = GetField(11);
  type = static_cast<int>(pid >> 24);
  number = static_cast<int>(pid & 0xFFFF);
}

void CObjSet::SetPid(int type, int number) {
  SetField(11, (static_cast<std::uint32_t>(type) << 24) + static_cast<std::uint32_t>(number));
}

void CObjSet::GetFid(int& type, int& index) const {
  const std::uint32_t fid = GetField(8);
  // Bits 28..30 of a critter's image id hold a direction, so the type is taken from 24..27.
  type = static_cast<int>((fid >> 24) & 0x0F);
  index = static_cast<int>(fid & (type == kCritters ? 0xFFu : 0xFFFFu));
}

void CObjSet::SetFid(int type, int index) {
  SetField(8, (static_cast<std::uint32_t>(type) << 24) + static_cast<std::uint32_t>(index));
}

// Follows the record's script id to its entry in the owned script section.
std::int32_t CObjSet::GetEntryScriptNumber() const {
  const std::uint32_t scriptId = GetScriptId();
  if (scriptId == CScriptBuf::kNoScript) return -1;
  const std::optional<ScriptEntry> entry = scripts_->Find(scriptId);
  return entry ? static_cast<std::int32_t>(entry->ScriptNumber()) : -1;
}

// The quantity is the word right before an entry's record; top-level objects and a missing cursor
// give 0.
std::int32_t CObjSet::GetQuantity() const {
  if (!IsInventoryEntry() || cursor_ == kNoRecord || cursor_ < 4) return 0;
  return static_cast<std::int32_t>(ReadBE32(buffer_.data() + cursor_ - 4));
}

void CObjSet::SetQuantity(std::int32_t quantity) {
  if (!IsInventoryEntry() || cursor_ == kNoRecord || cursor_ < 4) return;
  WriteBE32(buffer_.data() + cursor_ - 4, static_cast<std::uint32_t>(quantity));
}

}  // namespace hexlor
