// The editing operations of the object section: selection, new records, and the rebuilds
// that change the number of records (insert, add to an inventory, delete, remove an entry).
#include <algorithm>
#include <numeric>

#include "core/map/object_set.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::size_t kInventoryCountOffset = 0x48;
constexpr std::size_t kInventoryAddedOffset = 0x4C;

std::int32_t FieldOf(const std::vector<std::uint8_t>& record, std::size_t offset) {
  return static_cast<std::int32_t>(ReadBE32(record.data() + offset));
}

std::int32_t PositionOf(const CObjSet::ObjectTree& tree) {
  return static_cast<std::int32_t>(ReadBE32(tree.bytes.data() + 0x04));
}

}  // namespace

// ---- selection ----

bool CObjSet::IsSelected() const { return selected_.count(cursor_) != 0; }

void CObjSet::ShowSelected() {
  if (panels_ != nullptr) {
    panels_->SetPanelText(StatusPanels::kSelected, "Selected: " + std::to_string(SelectedCount()));
  }
}

void CObjSet::Select() {
  if (!RecordFits(cursor_, kCommonSize)) return;
  lastSelected_ = cursor_;
  if (!selected_.insert(cursor_).second) return;
  ShowSelected();
}

void CObjSet::Deselect() {
  if (selected_.erase(cursor_) == 0) return;
  ShowSelected();
  if (selected_.empty()) lastSelected_ = kNoRecord;
}

void CObjSet::DeselectAll() {
  if (selected_.empty()) return;
  selected_.clear();
  lastSelected_ = kNoRecord;
  ShowSelected();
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

// A rebuild visit that leaves out the given records (in walk order) and copies the others.
auto CObjSet::SkipRecords(const std::vector<Record>& doomed) {
  return [this, &doomed, next = std::size_t{0}](Record r, std::vector<std::uint8_t>& out) mutable {
    if (next < doomed.size() && doomed[next] == r) {
      ++next;
      return kNoRecord;
    }
    return CopyCurrent(out);
  };
}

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
// An absent elevation's block is its count 0. The new section must walk as a whole before
// it replaces the old one: a walk that stops early would drop every record after the fault.
template <typename Visit, typename AtEnd>
bool CObjSet::Rebuild(const std::array<std::int32_t, 3>& counts, std::int32_t total, Visit visit,
                      AtEnd atEnd) {
  const Layout before = GetLayout();
  walkProblem_.clear();
  std::vector<std::uint8_t> out;
  out.reserve(buffer_.size() + 256);
  AppendBE32(out, static_cast<std::uint32_t>(total));
  Record newLastSelected = kNoRecord;
  std::unordered_set<Record> newSelected;
  std::array<Record, 3> starts{kNoRecord, kNoRecord, kNoRecord};
  for (int elevation = 0; elevation < ElevationSet::kMax; ++elevation) {
    AppendBE32(out, static_cast<std::uint32_t>(counts[elevation]));
    if (!map_.HasElevation(elevation)) continue;
    starts[elevation] = out.size();
    ObjectWalk walk;
    for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) {
      const Record copy = visit(r, out);
      if (copy == kNoRecord) continue;
      // The selection travels with the records it holds.
      if (r == before.lastSelected) newLastSelected = copy;
      if (selected_.count(r) != 0) newSelected.insert(copy);
    }
    atEnd(elevation, out);
  }
  if (!walkProblem_.empty()) {
    SetLayout(before);
    return false;
  }
  buffer_.swap(out);
  Recount();
  std::string problem;
  if (!CheckWalk(problem)) {
    buffer_.swap(out);
    Recount();
    SetLayout(before);
    walkProblem_ = "the changed object list would not hold together: " + problem;
    return false;
  }
  // The copy knows where every block begins; the check walk found the same places.
  elevationCount_ = counts;
  elevationStart_ = starts;
  blocksEnd_ = buffer_.size();
  lastSelected_ = newLastSelected;
  selected_.swap(newSelected);
  return true;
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
  // The new record is not selected; the selection stays as it is (empty, as the draw tool
  // leaves it).
  return Rebuild(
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
  return Rebuild(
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
}

bool CObjSet::AddToInventory(Record owner, int elevation, int type, int number) {
  if (!CanHoldInventory(owner)) return false;
  const std::vector<std::uint8_t> record = CreateRecord(-1, -1, elevation, type, number);
  return !record.empty() && InsertIntoInventory(owner, record);
}

bool CObjSet::DeleteSelected() {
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
  if (doomed.empty()) return false;
  if (!Rebuild(counts, total, SkipRecords(doomed), [](int, std::vector<std::uint8_t>&) {})) {
    return false;
  }
  DeselectAll();
  return true;
}

// The inventory entry, the innermost record whose inventory holds it, and the top-level
// object it belongs to, as one walk finds them.
struct CObjSet::EntryPlace {
  Record owner = kNoRecord;
  Record topLevel = kNoRecord;
  std::vector<Record> doomed;  // the entry and every record of its own inventory
};

CObjSet::EntryPlace CObjSet::FindEntry(Record entry) {
  EntryPlace place;
  for (int elevation : map_.PresentElevations()) {
    if (place.owner != kNoRecord) break;
    ObjectWalk walk;
    Record topLevel = kNoRecord;
    Record owner = kNoRecord;  // whose inventory the walk is in
    bool inSubtree = false;
    for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) {
      const bool isEntry = IsInventoryEntry();
      if (!isEntry) {
        if (inSubtree) return place;
        topLevel = r;
        owner = kNoRecord;
      }
      const bool opens = GetInventoryCount() > 0 && OpensInventory(CurrentKind(), walk);
      if (r == entry && isEntry && owner != kNoRecord) {
        place.owner = owner;
        place.topLevel = topLevel;
        place.doomed.push_back(r);
        // Everything after an entry that opens its own inventory, up to the next top-level
        // object, is in that inventory (the walk only ever follows one at a time).
        inSubtree = opens;
        if (!inSubtree) return place;
      } else if (inSubtree) {
        place.doomed.push_back(r);
      }
      if (opens) owner = r;
    }
  }
  return place;
}

bool CObjSet::RemoveInventoryEntry(Record entry) {
  const EntryPlace place = FindEntry(entry);
  if (place.owner == kNoRecord) return false;
  Record newTopLevel = kNoRecord;
  auto skip = SkipRecords(place.doomed);
  const bool rebuilt = Rebuild(
      elevationCount_, totalCount_,
      [&](Record r, std::vector<std::uint8_t>& out) {
        const Record copy = skip(r, out);
        if (r == place.owner) {
          WriteBE32(out.data() + copy + kInventoryCountOffset,
                    ReadBE32(out.data() + copy + kInventoryCountOffset) - 1);
        }
        if (r == place.topLevel) newTopLevel = copy;
        return copy;
      },
      [](int, std::vector<std::uint8_t>&) {});
  if (rebuilt) lastSelected_ = newTopLevel;
  return rebuilt;
}

void CObjSet::AssignScript(Record record, std::int32_t number) {
  const Record saved = cursor_;
  cursor_ = record;
  // Nothing to do only when the entry runs the script and the record says so too.
  if (RecordFits(record, kCommonSize) &&
      (number != GetEntryScriptNumber() || number != GetScriptNumber())) {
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

// ---- whole objects ----

std::vector<CObjSet::ObjectTree> CObjSet::Trees(int elevation, bool selectedOnly) {
  std::vector<ObjectTree> trees;
  if (!map_.HasElevation(elevation)) return trees;
  const Record saved = cursor_;
  bool taking = false;
  ObjectWalk walk;
  for (Record r = First(elevation, walk); r != kNoRecord; r = Next(walk, elevation)) {
    if (!IsInventoryEntry()) {
      taking = !selectedOnly || IsSelected();
      if (taking) trees.emplace_back();
    }
    if (taking) trees.back().records.push_back(CopyCurrent(trees.back().bytes));
  }
  cursor_ = saved;
  return trees;
}

bool CObjSet::InsertTrees(int elevation, const std::vector<ObjectTree>& trees) {
  if (!map_.HasElevation(elevation) || trees.empty()) return false;
  for (const ObjectTree& tree : trees) {
    if (tree.bytes.size() < kCommonSize || tree.records.empty() || PositionOf(tree) <= 0) return false;
  }
  // The order they go in: by hex, as given among equal hexes.
  std::vector<std::size_t> order(trees.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return PositionOf(trees[a]) < PositionOf(trees[b]);
  });
  std::array<std::int32_t, 3> counts = elevationCount_;
  const auto added = static_cast<std::int32_t>(trees.size());
  counts[elevation] += added;
  const std::vector<int> present = map_.PresentElevations();
  std::size_t block = 0;  // which present elevation's records the rebuild visits
  std::size_t next = 0;   // the next tree of order to go in
  std::vector<Record> placed;
  auto put = [&](std::vector<std::uint8_t>& out) {
    const ObjectTree& tree = trees[order[next++]];
    placed.push_back(out.size());
    out.insert(out.end(), tree.bytes.begin(), tree.bytes.end());
  };
  const bool rebuilt = Rebuild(
      counts, totalCount_ + added,
      [&](Record, std::vector<std::uint8_t>& out) {
        if (present[block] == elevation && !IsInventoryEntry()) {
          while (next < order.size() && GetPosition() > PositionOf(trees[order[next]])) put(out);
        }
        return CopyCurrent(out);
      },
      [&](int e, std::vector<std::uint8_t>& out) {
        if (e == elevation) {
          while (next < order.size()) put(out);
        }
        ++block;
      });
  if (!rebuilt) return false;
  selected_ = std::unordered_set<Record>(placed.begin(), placed.end());
  lastSelected_ = placed.back();
  ShowSelected();
  return true;
}

bool CObjSet::ReplaceRecords(
    const std::unordered_map<Record, std::vector<std::uint8_t>>& replacements) {
  if (replacements.empty()) return false;
  return Rebuild(
      elevationCount_, totalCount_,
      [&](Record r, std::vector<std::uint8_t>& out) {
        const auto replacement = replacements.find(r);
        if (replacement == replacements.end()) return CopyCurrent(out);
        if (IsInventoryEntry()) AppendBE32(out, ReadBE32(buffer_.data() + r - 4));
        const Record copy = out.size();
        out.insert(out.end(), replacement->second.begin(), replacement->second.end());
        return copy;
      },
      [](int, std::vector<std::uint8_t>&) {});
}

}  // namespace hexlor
