// Replacing the prototype of objects: new records built from the old ones, all put in by one
// rebuild of the object section.
#include "core/map/prototype_replace.h"

#include <unordered_map>

#include "core/platform/byte_order.h"
#include "core/platform/counted.h"

namespace hexlor {
namespace {

// Type number that NewFid treats as critters.
constexpr int kCritters = 1;
// Word index of the prototype id in a record: bytes 44..47.
constexpr int kPidWord = 11;
// Word index of the image id: bytes 32..35.
constexpr int kFidWord = 8;

bool HoldsInventory(ObjectKind kind) {
  return kind == ObjectKind::kCritter || kind == ObjectKind::kContainer;
}

bool IsLadder(ObjectKind kind) {
  return kind == ObjectKind::kLadderDown || kind == ObjectKind::kLadderUp;
}

// Whether the words after 0x58 of two kinds mean the same: the same kind, or a ladder down and
// a ladder up (destination map and place alike).
bool SameOwnWords(ObjectKind a, ObjectKind b) {
  return a == b || (IsLadder(a) && IsLadder(b));
}

// The image id of the new prototype; a critter keeps the bits its image id has beside the
// art index (weapon, animation, direction).
std::uint32_t NewFid(std::uint32_t oldFid, int type, const CPro& pro) {
  const std::uint32_t typeBits = static_cast<std::uint32_t>(type) << 24;
  // A critter keeps bits 12..23 and 28..30 of its old image id, takes the type in bits 24..27 and
  // takes the art index in the low 12 bits. For example, an old id of 0x01023005 with art index
  // 0x2A gives 0x00023000 | 0x01000000 | 0x2A = 0x0102302A.
  if (type == kCritters) return (oldFid & 0x70FFF000u) | typeBits | (pro.ArtIndex() & 0xFFFu);
  // Any other type keeps nothing of the old image id: the type goes in the top byte and the art
  // index is added below it.
  return typeBits + pro.ArtIndex();
}

std::string Where(CObjSet& objects) {
  if (objects.IsInventoryEntry()) return "in an inventory";
  int x = 0, y = 0;
  objects.GetHex(x, y);
  return "at hex (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The current record as the new prototype makes it; false with the reason when its
// inventory cannot stay.
bool ReplacedRecord(CObjSet& objects, const ObjectWalk& walk, int type, int number,
                    ObjectKind kind, const CPro& pro, std::vector<std::uint8_t>& record,
                    std::string& problem) {
  const ObjectKind oldKind = objects.CurrentKind();
  const std::int32_t entries = objects.GetInventoryCount();
  // The refusal only applies when the old record actually opens an inventory that has entries and
  // the new kind holds none. An empty inventory is dropped without a word.
  if (entries > 0 && CObjSet::OpensInventory(oldKind, walk) && !HoldsInventory(kind)) {
    problem = std::string("the ") + ObjectKindName(oldKind) + " " + Where(objects) + " holds " +
              Counted(entries, "inventory entry", "inventory entries") +
              ", which " + ObjectKindName(kind) + " cannot hold";
    return false;
  }
  const std::uint32_t size = objects.SizeOf(kind);
  // When the kinds share their own words, every word of the new size is copied. Otherwise only the
  // common part is copied, and the zeroed rest becomes the new kind's own fields.
  const std::uint32_t kept =
      SameOwnWords(kind, oldKind) ? size : static_cast<std::uint32_t>(CObjSet::kCommonSize);
  record.assign(size, 0);
  for (std::uint32_t offset = 0; offset < kept; offset += 4) {
    // Offsets step by 4 bytes, so field offset/4 is the old record's word at the same place,
    // written big-endian.
    WriteBE32(record.data() + offset, objects.GetField(static_cast<int>(offset / 4)));
  }
  // Type in the top byte, number below it. For example, type 0 with number 12 gives 0x0000000C.
  WriteBE32(record.data() + 4 * kPidWord,
            (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number));
  WriteBE32(record.data() + 4 * kFidWord, NewFid(objects.GetRawFid(), type, pro));
  return true;
}

// In selected mode the from fields are ignored and inventory entries never match. Otherwise a
// record matches by its prototype alone, inventory entries included.
bool Targeted(CObjSet& objects, const ReplaceTargets& targets, int type, int number) {
  if (targets.selected) return !objects.IsInventoryEntry() && objects.IsSelected();
  return type == targets.fromType && number == targets.fromNumber;
}

}  // namespace

std::string PrototypeText(int type, int number) {
  return std::string(TypeName(type)) + " " + std::to_string(number);
}

int ReplacePrototype(MapDocument& document, const ReplaceTargets& targets, int toType,
                     int toNumber, std::string& problem) {
  CObjSet& objects = *document.objects;
  // Only types 0, 1, 2, 3 and 5 with numbers 1..0xFFFF are looked up. Anything else leaves kind at
  // kNone and pro null, which ends in the no-prototype refusal below.
  const bool object = toType >= 0 && toType <= 5 && toType != 4 && toNumber >= 1 && toNumber <= 0xFFFF;
  const ObjectKind kind = object ? objects.KindOf(toType, toNumber) : ObjectKind::kNone;
  const CPro* pro = nullptr;
  if (kind != ObjectKind::kNone) {
    CProSet& prototypes = document.Prototypes();
    prototypes.LoadPro(toType, static_cast<std::uint16_t>(toNumber), 0);
    pro = prototypes.Slot(toType, static_cast<std::uint32_t>(toNumber));
  }
  if (pro == nullptr || !pro->IsLoaded()) {
    problem = "there is no prototype " + PrototypeText(toType, toNumber);
    return -1;
  }
  // In prototype mode a type change is refused before the walk. In selected mode each selected
  // record's type is checked inside the walk.
  if (!targets.selected && targets.fromType != toType) {
    problem = "objects of " + std::string(TypeName(targets.fromType)) + " cannot become " +
              TypeName(toType);
    return -1;
  }
  // The walk only builds records, keyed by the record they replace. The map changes in one step
  // afterwards, so a refusal part way through leaves it as it was.
  std::unordered_map<Record, std::vector<std::uint8_t>> replacements;
  const Record saved = objects.Current();
  for (int elevation : document.header->PresentElevations()) {
    if (targets.elevation >= 0 && elevation != targets.elevation) continue;
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      int type = 0, number = 0;
      objects.GetPid(type, number);
      if (!Targeted(objects, targets, type, number)) continue;
      // A record that already has the target number is skipped and not counted.
      if (type != toType) {
        problem = "the selected " + std::string(TypeName(type)) + " cannot become " + TypeName(toType);
      } else if (number != toNumber) {
        std::vector<std::uint8_t> record;
        if (ReplacedRecord(objects, walk, toType, toNumber, kind, *pro, record, problem)) {
          replacements.emplace(r, std::move(record));
        }
      }
      // Checked after each targeted record, so the first type mismatch or inventory refusal stops
      // the whole replacement.
      if (!problem.empty()) {
        // The current record is put back on this early return too, as it is after a full walk.
        objects.SetCurrent(saved);
        return -1;
      }
    }
  }
  objects.SetCurrent(saved);
  // Nothing matched, or every target already had the new prototype: no history step is recorded.
  if (replacements.empty()) return 0;
  const auto changed = static_cast<int>(replacements.size());
  bool replaced = false;
  // The rebuild runs inside one history step. Its result leaves the lambda through replaced, which
  // is captured by reference.
  document.Change("Replace prototype of " + Counted(changed, "object", "objects"),
                  [&] { replaced = objects.ReplaceRecords(replacements); });
  if (!replaced) {
    // When the rebuild fails, the object set's walk problem becomes the reason.
    problem = objects.WalkProblem();
    return -1;
  }
  return changed;
}

}  // namespace hexlor
