/*
 * Compares two parsed maps and fills a MapDiff. It covers header words, global and local
 * variables, elevations gained or lost, changed tile areas, script entries and the bytes their
 * blocks keep, the stated object total, and objects with their inventory entries. Differ holds
 * both maps and the result, and Run makes these passes in that fixed order. Scripts, objects and
 * entries are first paired by the matching functions, then told as removed, changed or added.
 * Changed records list only the 32-bit words that differ, named from the JSON word tables where
 * possible and by offset otherwise.
 */
#include "core/map/map_diff.h"

#include <algorithm>
#include <cstring>

#include "core/map/map_json.h"
#include "core/map/object_matching.h"
#include "core/map/script_entry.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::size_t kHexOffset = map_json::kPositionOffset;
constexpr std::size_t kPidOffset = map_json::kPidOffset;

// Example: offset 0x3c gives "0x3c". Only the low byte is printed.
std::string OffsetName(std::size_t offset) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {'0', 'x', kDigits[(offset >> 4) & 0xF], kDigits[offset & 0xF]};
}

std::string HexWord(std::uint32_t value) { return DiffValue::Word(value, true).ToText(); }

// The words of two versions of a record that differ, by name; a word only one version has
// is none in the other.
std::vector<FieldChange> RecordChanges(const MapParts& old, const RecordPart& a, const MapParts& now,
                                       const RecordPart& b) {
  std::vector<FieldChange> fields;
  // Words are compared at every 4-byte step up to the end of the longer record. A word beyond the
  // shorter one is reported with a none value on that side.
  const std::size_t size = std::max(a.size, b.size);
  for (std::size_t offset = 0; offset < size; offset += 4) {
    const bool inOld = offset < a.size;
    const bool inNew = offset < b.size;
    if (inOld && inNew && old.Word(a, offset) == now.Word(b, offset)) continue;
    bool hex = false;
    // The new record's kind names the word when it has that offset; otherwise the old record's
    // kind does.
    std::string name = RecordWordName(inNew ? b.kind : a.kind, offset, hex);
    fields.push_back({std::move(name), inOld ? DiffValue::Word(old.Word(a, offset), hex) : DiffValue{},
                      inNew ? DiffValue::Word(now.Word(b, offset), hex) : DiffValue{}});
  }
  // The hex first: a move reads best before what else changed.
  std::stable_partition(fields.begin(), fields.end(), [](const FieldChange& f) { return f.name == "hex"; });
  return fields;
}

// Two lowercase hex digits per byte, with no separators. Example: bytes 0x0a 0xff give "0aff".
std::string SlotBytes(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// Reads two big-endian words at offsets 0 and 4, so the trailer must hold at least 8 bytes.
DiffValue TrailerValue(const std::string& trailer) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(trailer.data());
  return DiffValue::Text("used " + std::to_string(ReadBE32(bytes)) + ", check " + HexWord(ReadBE32(bytes + 4)));
}

ScriptEntry EntryOf(const std::string& bytes, int type) {
  return ScriptEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), type);
}

// The parts of a spatial entry's place word, by the names of the JSON text.
struct PlacePart {
  const char* key;
  std::uint32_t mask;
  int shift;
  bool hex;
};
// The elevation mask takes every bit from the shift upward, so any bits above the elevation also
// count as part of it.
constexpr PlacePart kPlaceParts[] = {
    {map_json::kPlaceHexKey, script_entry::kPlaceHexMask, 0, false},
    {map_json::kPlaceElevationKey, ~0u << script_entry::kPlaceElevationShift, script_entry::kPlaceElevationShift, false},
    {map_json::kPlaceBitsKey, script_entry::kPlaceOtherBits, 0, true}};

class Differ {
 public:
  Differ(const MapParts& old, const MapParts& now, MapDiff& diff) : old_(old), now_(now), diff_(diff) {}

  // The header comes first and objects last. Tiles are compared only for elevations that both maps
  // have.
  void Run() {
    Header();
    Variables(true, old_.globals, now_.globals);
    Variables(false, old_.locals, now_.locals);
    for (int e = 0; e < MapParts::kElevations; ++e) {
      const bool inOld = old_.elevations.Has(e);
      const bool inNew = now_.elevations.Has(e);
      // An elevation present in only one map is recorded as added (true) or removed (false), and
      // its tiles are not listed.
      if (inOld != inNew) diff_.elevations.push_back({e, inNew});
      if (inOld && inNew) Tiles(e);
    }
    for (int type = 0; type < CScriptBuf::kTypes; ++type) Scripts(type);
    ObjectTotal();
    for (int e = 0; e < MapParts::kElevations; ++e) Objects(e);
  }

 private:
  void Header() {
    const std::size_t name = header::kName;
    // All 16 bytes are compared, so a difference after the terminating NUL still counts as a name
    // change.
    if (std::memcmp(old_.header.data() + name, now_.header.data() + name, header::kNameSize) != 0) {
      diff_.header.push_back({"name", DiffValue::Text(NameText(old_)), DiffValue::Text(NameText(now_))});
    }
    for (std::size_t offset : ComparedHeaderWords()) {
      std::uint32_t before = old_.HeaderWord(offset);
      std::uint32_t after = now_.HeaderWord(offset);
      // The elevation bits of the flags are told as elevations added and removed.
      const std::uint32_t mask = offset == header::kFlags ? ~ElevationSet::kFlagMask : ~0u;
      // Example: flags 0x01 becoming 0x05 differ only in elevation bit 0x04 and are skipped here;
      // the elevation list reports that change.
      if ((before & mask) == (after & mask)) continue;
      bool hex = false;
      std::string key = HeaderWordName(offset, hex);
      diff_.header.push_back({std::move(key), DiffValue::Word(before, hex), DiffValue::Word(after, hex)});
    }
  }

  // The name is quoted when every byte after its first NUL is zero. Otherwise the whole 16-byte
  // field is shown in hex, so that leftover bytes become visible. A field without any NUL is
  // quoted as 16 characters.
  static std::string NameText(const MapParts& parts) {
    const char* field = reinterpret_cast<const char*>(parts.header.data() + header::kName);
    const std::string text(field, strnlen(field, header::kNameSize));
    std::string bytes;
    for (std::size_t i = text.size(); i < header::kNameSize; ++i) bytes += field[i];
    const bool clean = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
    if (clean) return '"' + text + '"';
    return SlotBytes(std::string(field, header::kNameSize));
  }

  void Variables(bool global, const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Variables are compared by index up to the longer list; a variable only one side has is none
    // on the other.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
      const DiffValue before = i < a.size() ? DiffValue::Word(a[i]) : DiffValue{};
      const DiffValue after = i < b.size() ? DiffValue::Word(b[i]) : DiffValue{};
      if (before != after) diff_.variables.push_back({global, static_cast<int>(i), before, after});
    }
  }

  void Tiles(int elevation) {
    for (const bool roof : {false, true}) {
      using Pair = std::pair<std::uint16_t, std::uint16_t>;
      // Each changed cell carries its before and after tile number, and CellAreas turns those
      // cells into the areas reported, each with one pair.
      const auto areas = CellAreas<Pair>([&](int x, int y) -> std::optional<Pair> {
        const std::uint16_t before = old_.Tile(elevation, roof, x, y);
        const std::uint16_t after = now_.Tile(elevation, roof, x, y);
        if (before == after) return std::nullopt;
        return Pair{before, after};
      });
      for (const auto& area : areas) {
        diff_.tiles.push_back({elevation, roof, area.x1, area.y1, area.x2, area.y2, area.value.first,
                               area.value.second});
      }
    }
  }

  void Scripts(int type) {
    const ScriptTypeBlocks& a = old_.scripts[type];
    const ScriptTypeBlocks& b = now_.scripts[type];
    // newOf[i] is the index of the new entry paired with old entry i, or negative when it has
    // none.
    const std::vector<std::int32_t> newOf = MatchScripts(a.entries, b.entries);
    // Marks the new entries that were paired, so that the ones left over are reported as added.
    std::vector<char> paired(b.entries.size(), 0);
    auto whole = [type](ChangeKind change, const std::string& bytes) {
      const ScriptEntry entry = EntryOf(bytes, type);
      return ScriptChange{change, type, entry.Id(), entry.ScriptNumber(), {}};
    };
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
      if (newOf[i] < 0) {
        diff_.scripts.push_back(whole(ChangeKind::kRemoved, a.entries[i]));
        continue;
      }
      const std::string& other = b.entries[static_cast<std::size_t>(newOf[i])];
      paired[static_cast<std::size_t>(newOf[i])] = 1;
      if (a.entries[i] == other) continue;
      ScriptChange change = whole(ChangeKind::kChanged, other);
      // A changed entry shows the old id but the new script number, because whole was built from
      // the new entry.
      change.id = EntryOf(a.entries[i], type).Id();
      change.fields = ScriptEntryChanges(type, a.entries[i], other);
      diff_.scripts.push_back(std::move(change));
    }
    for (std::size_t j = 0; j < b.entries.size(); ++j) {
      if (paired[j] == 0) diff_.scripts.push_back(whole(ChangeKind::kAdded, b.entries[j]));
    }
    ScriptBlocks(type, a, b);
  }

  // What the blocks hold besides the entries.
  void ScriptBlocks(int type, const ScriptTypeBlocks& a, const ScriptTypeBlocks& b) {
    const std::string at = "scripts[" + std::to_string(type) + "]";
    auto count = [](const ScriptTypeBlocks& blocks) {
      const auto stated = blocks.StatedCount();
      return stated ? DiffValue::Word(*stated) : DiffValue{};
    };
    // A block without a stated count gives none, so a count that appears or disappears is reported
    // as well.
    if (count(a) != count(b)) diff_.raw.push_back({at + ".count", count(a), count(b)});
    // Slots are keyed by their place, so a slot only one side keeps shows none on the other. The
    // ordered map also sorts the output by place.
    std::map<ScriptTypeBlocks::SlotPlace, std::pair<DiffValue, DiffValue>> slots;
    for (const auto& [place, bytes] : a.keptSlots) slots[place].first = DiffValue::Text(SlotBytes(bytes));
    for (const auto& [place, bytes] : b.keptSlots) slots[place].second = DiffValue::Text(SlotBytes(bytes));
    for (const auto& [place, values] : slots) {
      if (values.first == values.second) continue;
      diff_.raw.push_back({at + ".slots[" + std::to_string(place.first) + "][" +
                               std::to_string(place.second) + "]",
                           values.first, values.second});
    }
    std::map<std::uint64_t, std::pair<DiffValue, DiffValue>> trailers;
    for (const auto& [block, bytes] : a.keptTrailers) trailers[block].first = TrailerValue(bytes);
    for (const auto& [block, bytes] : b.keptTrailers) trailers[block].second = TrailerValue(bytes);
    for (const auto& [block, values] : trailers) {
      if (values.first == values.second) continue;
      diff_.raw.push_back({at + ".trailers[" + std::to_string(block) + "]", values.first, values.second});
    }
  }

  void ObjectTotal() {
    auto stated = [](const MapParts& parts) {
      // The total is reported only where it disagrees with the sum of the objects. Example: old
      // total 5 with sum 5 gives none; new total 7 with sum 6 gives 7, so the change is listed.
      return parts.objectTotal == parts.ObjectSum() ? DiffValue{} : DiffValue::Word(parts.objectTotal);
    };
    if (stated(old_) != stated(now_)) diff_.raw.push_back({"objectTotal", stated(old_), stated(now_)});
  }

  ObjectChange Whole(ChangeKind change, const MapParts& parts, int elevation, std::size_t index) {
    const ObjectPart& object = parts.objects[elevation][index];
    const RecordPart& top = parts.Top(elevation, object);
    ObjectChange result;
    result.change = change;
    result.elevation = elevation;
    const auto hex = static_cast<std::int32_t>(parts.Word(top, kHexOffset));
    (change == ChangeKind::kAdded ? result.newIndex : result.oldIndex) = static_cast<int>(index);
    (change == ChangeKind::kAdded ? result.newHex : result.oldHex) = hex;
    result.kind = top.kind;
    result.pid = parts.Word(top, kPidOffset);
    return result;
  }

  void Objects(int elevation) {
    const std::vector<ObjectPart>& a = old_.objects[elevation];
    const std::vector<ObjectPart>& b = now_.objects[elevation];
    const std::vector<std::int32_t> newOf = MatchObjects(old_, now_, elevation);
    // In the order of the new map, the removed ones where they stood.
    std::size_t next = 0;  // the next new object to tell
    // Reports the new objects from next up to end that no match has claimed. Example: old 0 paired
    // with new 1 and old 1 with new 3 tell new 0 as added, the first pair, new 2 as added, then
    // the second pair.
    auto addedUpTo = [&](std::size_t end) {
      for (; next < end; ++next) diff_.objects.push_back(Whole(ChangeKind::kAdded, now_, elevation, next));
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (newOf[i] < 0) {
        diff_.objects.push_back(Whole(ChangeKind::kRemoved, old_, elevation, i));
        continue;
      }
      const auto j = static_cast<std::size_t>(newOf[i]);
      addedUpTo(j);
      next = j + 1;
      // Objects whose bytes are identical, inventory included as SameBytes compares it, produce no
      // entry.
      if (old_.SameBytes(a[i], now_, b[j])) continue;
      // Told as what it was and where it stood; the fields tell what became of it.
      ObjectChange change = Whole(ChangeKind::kRemoved, old_, elevation, i);
      change.change = ChangeKind::kChanged;
      change.newIndex = static_cast<int>(j);
      change.newHex = static_cast<std::int32_t>(now_.Word(now_.Top(elevation, b[j]), kHexOffset));
      change.fields = RecordChanges(old_, old_.Top(elevation, a[i]), now_, now_.Top(elevation, b[j]));
      change.inventory = Entries(elevation, a[i], b[j]);
      diff_.objects.push_back(std::move(change));
    }
    addedUpTo(b.size());
  }

  static EntryChange WholeEntry(ChangeKind change, const MapParts& parts, const RecordPart& entry, int index) {
    EntryChange result;
    result.change = change;
    (change == ChangeKind::kAdded ? result.newIndex : result.oldIndex) = index;
    result.depth = entry.depth;
    result.kind = entry.kind;
    result.pid = parts.Word(entry, kPidOffset);
    result.quantity = parts.Quantity(entry);
    return result;
  }

  std::vector<EntryChange> Entries(int elevation, const ObjectPart& a, const ObjectPart& b) {
    std::vector<EntryChange> changes;
    const std::vector<std::int32_t> newOf = MatchEntries(old_, elevation, a, now_, elevation, b);
    // An object's inventory entries are the records after its own, so entry n is record
    // firstRecord + 1 + n.
    auto oldEntry = [&](std::size_t n) { return old_.records[elevation][a.firstRecord + 1 + n]; };
    auto newEntry = [&](std::size_t n) { return now_.records[elevation][b.firstRecord + 1 + n]; };
    std::size_t next = 0;
    auto addedUpTo = [&](std::size_t end) {
      for (; next < end; ++next) {
        changes.push_back(WholeEntry(ChangeKind::kAdded, now_, newEntry(next), static_cast<int>(next)));
      }
    };
    // newOf has one slot for each old entry.
    for (std::size_t i = 0; i < newOf.size(); ++i) {
      const RecordPart before = oldEntry(i);
      if (newOf[i] < 0) {
        changes.push_back(WholeEntry(ChangeKind::kRemoved, old_, before, static_cast<int>(i)));
        continue;
      }
      const auto j = static_cast<std::size_t>(newOf[i]);
      addedUpTo(j);
      next = j + 1;
      const RecordPart after = newEntry(j);
      std::vector<FieldChange> fields = RecordChanges(old_, before, now_, after);
      // Quantity is not a record word, so it is compared separately and listed first.
      if (old_.Quantity(before) != now_.Quantity(after)) {
        fields.insert(fields.begin(), {"quantity", DiffValue::Word(old_.Quantity(before)),
                                       DiffValue::Word(now_.Quantity(after))});
      }
      // An entry that only moved to another depth is still reported as changed, with no fields.
      if (fields.empty() && before.depth == after.depth) continue;
      EntryChange change = WholeEntry(ChangeKind::kRemoved, old_, before, static_cast<int>(i));
      change.change = ChangeKind::kChanged;
      change.newIndex = static_cast<int>(j);
      change.fields = std::move(fields);
      changes.push_back(std::move(change));
    }
    // recordCount includes the object's own record, hence the minus one.
    addedUpTo(b.recordCount - 1);
    return changes;
  }

  const MapParts& old_;
  const MapParts& now_;
  MapDiff& diff_;
};

}  // namespace

std::vector<FieldChange> ScriptEntryChanges(int type, const std::string& old, const std::string& now) {
  const ScriptEntry a = EntryOf(old, type);
  const ScriptEntry b = EntryOf(now, type);
  std::vector<FieldChange> fields;
  // The word names come from the JSON tables for the old entry's type at the current JSON version.
  const std::span<const map_json::ScriptWord> named = map_json::ScriptWords(a.Type(), kMapJsonVersion);
  // The loop starts at offset 4, so the word at offset 0 is never compared, and it stops at the
  // old entry's size.
  for (std::size_t offset = 4; offset < a.Size(); offset += 4) {
    if (a.Word(offset) == b.Word(offset)) continue;
    const auto word = std::find_if(named.begin(), named.end(),
                                   [offset](const map_json::ScriptWord& w) { return w.offset == offset; });
    // A word missing from the table, or one with a key, is reported whole. A table word without a
    // key is reported through the parts of the place word.
    if (word == named.end() || word->key != nullptr) {
      fields.push_back({word == named.end() ? OffsetName(offset) : word->key, DiffValue::Word(a.Word(offset)),
                        DiffValue::Word(b.Word(offset))});
      continue;
    }
    for (const PlacePart& part : kPlaceParts) {
      // Each part is masked and shifted down, so only the parts that actually changed are listed.
      const std::uint32_t before = (a.Place() & part.mask) >> part.shift;
      const std::uint32_t after = (b.Place() & part.mask) >> part.shift;
      if (before != after) fields.push_back({part.key, DiffValue::Word(before, part.hex), DiffValue::Word(after, part.hex)});
    }
  }
  return fields;
}

std::string DiffValue::ToText() const {
  switch (type) {
    case Type::kNone: return "none";
    case Type::kText: return text;
    case Type::kWord: break;
  }
  // Words that are not hex print as signed decimal: 0xFFFFFFFF prints -1. Hex words print as eight
  // digits with zero padding, so 0x1f prints "0x0000001f".
  if (!hex) return std::to_string(static_cast<std::int32_t>(word));
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "0x";
  for (int i = 0; i < 8; ++i) out += kDigits[(word >> (28 - 4 * i)) & 0xF];
  return out;
}

std::string RecordWordName(ObjectKind kind, std::size_t offset, bool& hex) {
  // Common words are searched before the kind's own words, so a common name wins at a shared
  // offset. Unknown offsets get their offset name and hex false.
  for (const auto& words : {map_json::CommonWords(), map_json::KindWords(kind)}) {
    for (const map_json::NamedWord& word : words) {
      if (word.offset != offset) continue;
      hex = word.hex;
      return word.key;
    }
  }
  hex = false;
  return OffsetName(offset);
}

std::string HeaderWordName(std::size_t offset, bool& hex) {
  // Only the flags word is printed in hex.
  hex = offset == header::kFlags;
  const HeaderWordInfo* word = HeaderWordAt(offset);
  return word != nullptr ? word->key : OffsetName(offset);
}

std::vector<std::size_t> ComparedHeaderWords() {
  std::vector<std::size_t> offsets;
  // Skips the name's four words, which the header pass compares as text, and the two counts, which
  // the variable lists show. Of the 59 words, 53 remain.
  for (std::size_t offset = 0; offset < header::kSize; offset += 4) {
    const bool name = offset >= header::kName && offset < header::kName + header::kNameSize;
    if (!name && offset != header::kGlobalVarCount && offset != header::kLocalVarCount) {
      offsets.push_back(offset);
    }
  }
  return offsets;
}

std::string DescribeObject(ObjectKind kind, std::uint32_t pid, std::int32_t hex) {
  std::string text = std::string(ObjectKindName(kind)) + " " + HexWord(pid);
  // Only a hex above 0 gets a place. Example: 20105 adds " at 20105 (105, 100)".
  if (hex > 0) {
    text += " at " + std::to_string(hex) + " (" + std::to_string(hex % header::kHexGrid) + ", " +
            std::to_string(hex / header::kHexGrid) + ")";
  }
  return text;
}

MapDiff DiffMaps(const MapParts& old, const MapParts& now) {
  MapDiff diff;
  Differ(old, now, diff).Run();
  return diff;
}

}  // namespace hexlor
