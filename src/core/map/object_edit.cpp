// The editing operations of the object section: selection, new records, and the rebuilds
// that change the number of records (insert, add to an inventory, delete, remove an entry).
#include "core/map/object_set.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::size_t kMarkOffset = 0x3C;  // first byte of field 0x3C: the selection mark
constexpr std::size_t kInventoryCountOffset = 0x48;
constexpr std::size_t kInventoryAddedOffset = 0x4C;

std::int32_t FieldOf(const std::vector<std::uint8_t>& record, std::size_t offset) {
  return static_cast<std::int32_t>(ReadBE32(record.data() + offset));
}

}  // namespace

// ---- selection ----

bool CObjSet::IsSelected() const {
  return RecordFits(cursor_, kMarkOffset + 1) && buffer_[cursor_ + kMarkOffset] == 1;
}

void CObjSet::ShowSelected() {
  if (panels_ != nullptr) {
    panels_->SetPanelText(StatusPanels::kSelected, "Selected: " + std::to_string(selectedCount_));
  }
}

void CObjSet::Select() {
  if (!RecordFits(cursor_, kCommonSize)) return;
  lastSelected_ = cursor_;
  if (IsSelected()) return;
  buffer_[cursor_ + kMarkOffset] = 1;
  ++selectedCount_;
  ShowSelected();
}

void CObjSet::Deselect() {
  if (!IsSelected()) return;
  buffer_[cursor_ + kMarkOffset] = 0;
  --selectedCount_;
  ShowSelected();
  if (selectedCount_ == 0) lastSelected_ = kNoRecord;
}

void CObjSet::DeselectAll() {
  if (selectedCount_ == 0) return;
  for (int elevation : map_.PresentElevations()) {
    ObjectWalk walk;
    for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) Deselect();
  }
}

// ---- new records ----

std::vector<std::uint8_t> CObjSet::CreateRecord(int x, int y, int elevation, int type,
                                                int number) {
  const std::uint32_t size = RecordSize(type, number);
  prototypes_.LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = prototypes_.Slot(type, static_cast<std::uint32_t>(number));
  if (size == 0 || pro == nullptr || !pro->IsLoaded()) return {};
  std::vector<std::uint8_t> record(size, 0);
  auto put = [&](std::size_t offset, std::uint32_t value) { WriteBE32(record.data() + offset, value); };
  const std::uint32_t typeBits = static_cast<std::uint32_t>(type) << 24;
  put(0x04, x == -1 && y == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(y * kHexGrid + x));
  put(0x20, typeBits + pro->ArtIndex());
  put(0x24, pro->Flags());
  put(0x28, static_cast<std::uint32_t>(elevation));
  put(0x2C, typeBits + static_cast<std::uint32_t>(number));
  put(0x30, 0xFFFFFFFFu);
  put(0x40, 0xFFFFFFFFu);
  put(0x44, 0xFFFFFFFFu);
  return record;
}

// ---- the rebuild frame ----

// Copies the current record (with the quantity word in front of an inventory entry) to the
// end of out; answers the copy's place as a record of out.
Record CObjSet::CopyCurrent(std::vector<std::uint8_t>& out) {
  const bool entry = IsInventoryEntry();
  const std::uint32_t span = CurrentSpan();
  const std::size_t from = entry ? cursor_ - 4 : cursor_;
  out.insert(out.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(from),
             buffer_.begin() + static_cast<std::ptrdiff_t>(from + span));
  return out.size() - span + (entry ? 4 : 0);
}

// Writes a new section: the total, then per elevation its count and the records a walk
// visits, each handed to visit (which copies, skips or adds), then atEnd for the elevation.
// An absent elevation's block is its count 0. Then the counts are read again and every block
// located anew.
template <typename Visit, typename AtEnd>
void CObjSet::Rebuild(const std::array<std::int32_t, 3>& counts, std::int32_t total, Visit visit,
                      AtEnd atEnd) {
  std::vector<std::uint8_t> out;
  out.reserve(buffer_.size() + 256);
  AppendBE32(out, static_cast<std::uint32_t>(total));
  const Record oldSelected = lastSelected_;
  Record newSelected = kNoRecord;
  std::array<Record, 3> starts{kNoRecord, kNoRecord, kNoRecord};
  for (int elevation = 0; elevation < ElevationSet::kMax; ++elevation) {
    AppendBE32(out, static_cast<std::uint32_t>(counts[elevation]));
    if (!map_.HasElevation(elevation)) continue;
    starts[elevation] = out.size();
    ObjectWalk walk;
    for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) {
      const Record copy = visit(r, out);
      if (r == oldSelected && copy != kNoRecord) newSelected = copy;
    }
    atEnd(elevation, out);
  }
  buffer_.swap(out);
  // The copy knows where every block begins, so the new section needs no walk to find them.
  Recount();
  elevationCount_ = counts;
  elevationStart_ = starts;
  blocksEnd_ = buffer_.size();
  lastSelected_ = newSelected;
}

bool CObjSet::InsertRecord(const std::vector<std::uint8_t>& record) {
  if (record.size() < kCommonSize) return false;
  const std::int32_t elevation = FieldOf(record, 0x28);
  const std::int32_t position = FieldOf(record, 0x04);
  if (!map_.HasElevation(elevation) || position <= 0) return false;
  std::array<std::int32_t, 3> counts = elevationCount_;
  ++counts[elevation];
  bool inserted = false;
  auto insert = [&](std::vector<std::uint8_t>& out) {
    out.insert(out.end(), record.begin(), record.end());
    inserted = true;
  };
  Rebuild(
      counts, totalCount_ + 1,
      [&](Record, std::vector<std::uint8_t>& out) {
        // Before the first object of the elevation that stands on a higher hex; inventory
        // entries (position -1) never compare higher.
        if (!inserted && GetElevation() == elevation && GetPosition() > position) insert(out);
        return CopyCurrent(out);
      },
      [&](int e, std::vector<std::uint8_t>& out) {
        if (e == elevation && !inserted) insert(out);
      });
  selectedCount_ = 0;
  return true;
}

bool CObjSet::AddObject(int x, int y, int elevation, int type, int number) {
  const std::vector<std::uint8_t> record = CreateRecord(x, y, elevation, type, number);
  return !record.empty() && InsertRecord(record);
}

bool CObjSet::CanHoldInventory(Record owner) {
  const Record saved = cursor_;
  cursor_ = owner;
  const bool can = RecordFits(owner, kCommonSize) && !IsInventoryEntry() &&
                   (CurrentKind() == ObjectKind::kCritter ||
                    CurrentKind() == ObjectKind::kContainer);
  cursor_ = saved;
  return can;
}

bool CObjSet::InsertIntoInventory(Record owner, const std::vector<std::uint8_t>& record) {
  if (record.size() < kCommonSize || !CanHoldInventory(owner)) return false;
  Rebuild(
      elevationCount_, totalCount_,
      [&](Record r, std::vector<std::uint8_t>& out) {
        const Record copy = CopyCurrent(out);
        if (r == owner) {
          std::uint8_t* patched = out.data() + copy;
          WriteBE32(patched + kInventoryCountOffset,
                    ReadBE32(patched + kInventoryCountOffset) + 1);
          WriteBE32(patched + kInventoryAddedOffset, 10);
          AppendBE32(out, 1);
          out.insert(out.end(), record.begin(), record.end());
        }
        return copy;
      },
      [](int, std::vector<std::uint8_t>&) {});
  return true;
}

bool CObjSet::AddToInventory(Record owner, int elevation, int type, int number) {
  if (!CanHoldInventory(owner)) return false;
  const std::vector<std::uint8_t> record = CreateRecord(-1, -1, elevation, type, number);
  return !record.empty() && InsertIntoInventory(owner, record);
}

void CObjSet::DeleteSelected() {
  // First walk: which records go (a selected object with everything in its inventory).
  std::vector<Record> doomed;
  std::array<std::int32_t, 3> counts = elevationCount_;
  std::int32_t total = totalCount_;
  for (int elevation : map_.PresentElevations()) {
    ObjectWalk walk;
    bool ownerSelected = false;
    for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) {
      if (!IsInventoryEntry()) {
        ownerSelected = IsSelected();
        if (ownerSelected) {
          --counts[elevation];
          --total;
        }
      }
      if (ownerSelected) doomed.push_back(r);
    }
  }
  if (doomed.empty()) return;
  std::size_t next = 0;
  Rebuild(
      counts, total,
      [&](Record r, std::vector<std::uint8_t>& out) {
        if (next < doomed.size() && doomed[next] == r) {
          ++next;
          return kNoRecord;
        }
        return CopyCurrent(out);
      },
      [](int, std::vector<std::uint8_t>&) {});
  selectedCount_ = 0;
  lastSelected_ = kNoRecord;
}

bool CObjSet::RemoveInventoryEntry(Record entry) {
  // First walk: the entry's owner, and the entries of its own when the entry is a container
  // whose inventory the walk follows (they would lose their place without it).
  Record owner = kNoRecord;
  Record lastTopLevel = kNoRecord;
  std::vector<Record> doomed;
  std::int32_t nested = 0;
  for (int elevation : map_.PresentElevations()) {
    if (owner != kNoRecord) break;
    ObjectWalk walk;
    for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) {
      if (!IsInventoryEntry()) lastTopLevel = r;
      if (r == entry && IsInventoryEntry()) {
        owner = lastTopLevel;
        doomed.push_back(r);
        // The walk follows the inventory of a critter entry, and of a container that is the
        // last entry of its inventory (one pending entry: itself).
        const ObjectKind kind = CurrentKind();
        const bool followed = kind == ObjectKind::kCritter ||
                              (kind == ObjectKind::kContainer && walk.pendingEntries == 1);
        nested = followed ? GetInventoryCount() : 0;
      } else if (owner != kNoRecord && nested > 0) {
        doomed.push_back(r);
        --nested;
      }
    }
  }
  if (owner == kNoRecord) return false;
  std::size_t next = 0;
  Record newOwner = kNoRecord;
  Rebuild(
      elevationCount_, totalCount_,
      [&](Record r, std::vector<std::uint8_t>& out) {
        if (next < doomed.size() && doomed[next] == r) {
          ++next;
          return kNoRecord;
        }
        const Record copy = CopyCurrent(out);
        if (r == owner) {
          newOwner = copy;
          WriteBE32(out.data() + copy + kInventoryCountOffset,
                    ReadBE32(out.data() + copy + kInventoryCountOffset) - 1);
        }
        return copy;
      },
      [](int, std::vector<std::uint8_t>&) {});
  lastSelected_ = newOwner;
  return true;
}

void CObjSet::AssignScript(Record record, std::int32_t number) {
  const Record saved = cursor_;
  cursor_ = record;
  if (RecordFits(record, kCommonSize) && number != GetScriptNumber()) {
    std::uint32_t scriptId = GetScriptId();
    if (scriptId == 0xFFFFFFFFu) {
      int type = 0;
      int prototype = 0;
      GetPid(type, prototype);
      scriptId = scripts_->NewScript(type == 1 ? 4 : 3);
    }
    scripts_->SetScriptNumber(scriptId, static_cast<std::uint32_t>(number));
    SetField(16, scriptId);
    SetField(17, static_cast<std::uint32_t>(number));
  }
  cursor_ = saved;
}

}  // namespace hexlor
