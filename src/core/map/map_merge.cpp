/*
 * Merges three parsed versions of a map (a common base and two sides, ours and theirs) into new
 * map bytes plus a list of conflicts. Each part is split into units: header words, variable slots,
 * tile fields, script entries, objects, record words and inventory entries. Choose settles each
 * unit three-way: a change made by one side wins, and a change made two ways keeps ours and
 * records a MergeConflict. Lists are aligned to the base by matching, and each item a side added
 * is placed after the base item it followed, with an addition both sides made kept once. Merger
 * runs the parts in a fixed order because later steps read what earlier ones set. MergeMaps
 * accepts the result only if its bytes open again as a map document.
 */
#include "core/map/map_merge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "core/map/map_document.h"
#include "core/map/map_json.h"
#include "core/map/object_matching.h"
#include "core/map/script_entry.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

// Byte offsets of object record words shared with the JSON form: the hex position, the prototype
// id, and the inventory count that holders carry.
constexpr std::size_t kHexOffset = map_json::kPositionOffset;
constexpr std::size_t kPidOffset = map_json::kPidOffset;
constexpr std::size_t kCountOffset = map_json::kInventoryCountOffset;
// Offset of the record word holding a script entry id; Scripts rewrites it in theirs' records when
// entries are renumbered.
constexpr std::size_t kScriptIdOffset = 0x40;
// Bytes of one elevation's cells: four per cell, with the roof field at byte 0 and the floor field
// at byte 2, as Tiles lays them out.
constexpr std::size_t kTileBytes = 4 * MapParts::kCellsPerElevation;

// The three-way choice for one unit: what a side changed it to, the same change once, and
// ours (with conflict set) when the sides changed it two ways.
template <typename T, typename Same>
const T& Choose(const T& base, const T& ours, const T& theirs, Same same, bool& conflict) {
  // The result refers to ours or theirs, never to base, so a caller that passes temporaries copies
  // it within the same expression.
  conflict = false;
  // Example: base 5, ours 7, theirs 5 gives 7 from ours; base 5, ours 5, theirs 7 gives 7 from
  // theirs; base 5, ours 6, theirs 7 is a conflict and gives 6.
  if (same(ours, theirs) || same(theirs, base)) return ours;
  if (same(ours, base)) return theirs;
  conflict = true;
  return ours;
}
template <typename T>
const T& Choose(const T& base, const T& ours, const T& theirs, bool& conflict) {
  // Compares with operator== of T, as for plain words, optionals and byte arrays.
  return Choose(base, ours, theirs, std::equal_to<T>(), conflict);
}

// How one side holds the items of a base list: for each base item its index on the side or
// -1, and the items the side added, grouped by the base item they follow (slot 0: before the
// first).
struct Side {
  // Indexed by base item, so it must hold one entry per base item of the list being merged.
  std::vector<std::int32_t> of;
  // Base count + 1 slots; slot s holds the side indices added after base item s-1, in side order.
  std::vector<std::vector<std::size_t>> addedAfter;
};

// Example: base [A, B], side [A, X, B, Y] with of [0, 2] gives baseOf [0, -1, 1, -1], X in slot 1
// and Y in slot 2. An added item takes the slot after the last matched base item before it in side
// order.
Side SideOf(std::vector<std::int32_t> of, std::size_t sideCount) {
  // The inverse of of: for each side item the base item it matches, or -1 for an item the side
  // added.
  std::vector<std::int32_t> baseOf(sideCount, -1);
  for (std::size_t i = 0; i < of.size(); ++i) {
    if (of[i] >= 0) baseOf[static_cast<std::size_t>(of[i])] = static_cast<std::int32_t>(i);
  }
  Side side{std::move(of), {}};
  side.addedAfter.resize(side.of.size() + 1);
  // Stays -1 until the first matched item, so additions before it land in slot 0.
  std::int32_t anchor = -1;
  for (std::size_t j = 0; j < sideCount; ++j) {
    if (baseOf[j] >= 0) {
      anchor = baseOf[j];
    } else {
      side.addedAfter[static_cast<std::size_t>(anchor + 1)].push_back(j);
    }
  }
  return side;
}

// Walks the merged order: base (i) for each base item, added (ours, j) for each item a side
// added where the merge puts it. An item theirs added alike one ours added after the same
// base item is that one.
template <typename Base, typename Added, typename Alike>
void MergeOrder(const Side& ours, const Side& theirs, Base base, Added added, Alike alike) {
  // Walks ours' slots and reads theirs' at the same slot, so both Sides must come from matching
  // against the same base list.
  for (std::size_t slot = 0; slot < ours.addedAfter.size(); ++slot) {
    // Base item slot-1 comes before the additions that follow it; base is called for removed base
    // items too, and the callback decides what stays.
    if (slot > 0) base(slot - 1);
    const std::vector<std::size_t>& mine = ours.addedAfter[slot];
    std::vector<char> used(mine.size(), 0);
    // In a slot, ours' additions come first, then theirs'.
    for (std::size_t j : mine) added(true, j);
    for (std::size_t k : theirs.addedAfter[slot]) {
      bool once = false;
      // Each of ours' additions absorbs at most one of theirs, so two alike additions by theirs
      // against one by ours still yield two items.
      for (std::size_t m = 0; m < mine.size() && !once; ++m) {
        once = used[m] == 0 && alike(mine[m], k);
        if (once) used[m] = 1;
      }
      if (!once) added(false, k);
    }
  }
}

// Critters and containers are the kinds that carry an inventory count and entries.
bool Holds(ObjectKind kind) { return kind == ObjectKind::kCritter || kind == ObjectKind::kContainer; }

// Presence text for a conflict: what (such as "changed" or "there") when the item is there,
// "removed" when not.
DiffValue There(bool there, const char* what = "changed") {
  return DiffValue::Text(there ? what : "removed");
}

// An inventory entry as a merge takes it: the side's record.
struct EntryPick {
  // Points at the side whose section holds the record bytes, since one merged entry list mixes
  // entries from different sides.
  const MapParts* parts;
  RecordPart record;
};

// Builds out_ part by part from the three inputs; its steps append to out_, so each Merger serves
// a single Run.
class Merger {
 public:
  // prototypes resolves a merged object's kind; conflicts receives every conflict in the order the
  // steps find them.
  Merger(const MapParts& base, const MapParts& ours, const MapParts& theirs, CProSet& prototypes,
         std::vector<MergeConflict>& conflicts)
      : base_(base), ours_(ours), theirs_(&theirs), prototypes_(prototypes), conflicts_(conflicts) {}

  // The order matters: Header fills out_.header before Elevations writes the elevation flags into
  // it and before MergeFields reads the version from it. Elevations sets oursWhole_ for Tiles and
  // Objects, Scripts may swap theirs_ for a patched copy that Objects must see, and ObjectTotal
  // counts the objects already appended.
  bool Run(std::string& bytes) {
    Header();
    Variables("globals", base_.globals, ours_.globals, theirs_->globals, out_.globals);
    Variables("locals", base_.locals, ours_.locals, theirs_->locals, out_.locals);
    Elevations();
    Tiles();
    Scripts();
    Objects();
    ObjectTotal();
    return out_.Write(bytes);
  }

 private:
  // Records a conflict with no cell area; TileLayer builds its own conflicts with the area fields.
  void Conflict(std::string where, DiffValue base, DiffValue ours, DiffValue theirs) {
    conflicts_.push_back({std::move(where), std::move(base), std::move(ours), std::move(theirs)});
  }

  // ---- the header, the variables, the elevations ----

  void Header() {
    // Starts from ours' header, so words that are neither the name nor in the compared set keep
    // ours' values.
    out_.header = ours_.header;
    using Name = std::array<std::uint8_t, header::kNameSize>;
    // The name is one unit: its bytes are compared together, not word by word.
    auto name = [](const MapParts& parts) {
      Name field;
      std::memcpy(field.data(), parts.header.data() + header::kName, header::kNameSize);
      return field;
    };
    bool conflict = false;
    const Name merged = Choose(name(base_), name(ours_), name(*theirs_), conflict);
    std::memcpy(out_.header.data() + header::kName, merged.data(), header::kNameSize);
    if (conflict) {
      // Shown up to the first zero byte, or the whole field when it has none.
      auto text = [](const Name& field) {
        return DiffValue::Text(std::string(reinterpret_cast<const char*>(field.data()),
                                           strnlen(reinterpret_cast<const char*>(field.data()), field.size())));
      };
      Conflict("header.name", text(name(base_)), text(name(ours_)), text(name(*theirs_)));
    }
    for (std::size_t offset : ComparedHeaderWords()) {
      // The elevation bits of the flags are the elevations' own units.
      const std::uint32_t mask = offset == header::kFlags ? ~ElevationSet::kFlagMask : ~0u;
      const std::uint32_t b = base_.HeaderWord(offset) & mask;
      const std::uint32_t o = ours_.HeaderWord(offset) & mask;
      const std::uint32_t t = theirs_->HeaderWord(offset) & mask;
      const std::uint32_t value = Choose(b, o, t, conflict);
      // Elevation bits leave here as zero, and Elevations sets them from the merged elevations.
      WriteBE32(out_.header.data() + offset, value);
      if (!conflict) continue;
      bool hex = false;
      // HeaderWordName also says whether the word is shown in hex.
      const std::string key = HeaderWordName(offset, hex);
      Conflict("header." + key, DiffValue::Word(b, hex), DiffValue::Word(o, hex), DiffValue::Word(t, hex));
    }
  }

  void Variables(const char* name, const std::vector<std::uint32_t>& b, const std::vector<std::uint32_t>& o,
                 const std::vector<std::uint32_t>& t, std::vector<std::uint32_t>& out) {
    bool conflict = false;
    // The length is a unit of its own; if the sides resized the list two ways, the whole list is
    // ours and only the length is reported.
    const std::size_t count = Choose(b.size(), o.size(), t.size(), conflict);
    if (conflict) {
      Conflict(name, DiffValue::Word(static_cast<std::uint32_t>(b.size())),
               DiffValue::Word(static_cast<std::uint32_t>(o.size())),
               DiffValue::Word(static_cast<std::uint32_t>(t.size())));
      out = o;
      return;
    }
    // Slots past a list's end are absent, so a slot one side added or dropped compares as there
    // versus not.
    auto at = [](const std::vector<std::uint32_t>& list, std::size_t i) {
      return i < list.size() ? std::optional<std::uint32_t>(list[i]) : std::nullopt;
    };
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
      // Example: base [1, 2], ours [1, 3], theirs [1, 2, 9] takes length 3 from theirs and gives
      // [1, 3, 9].
      const std::optional<std::uint32_t> value = Choose(at(b, i), at(o, i), at(t, i), conflict);
      out.push_back(value.value_or(0));
      if (!conflict) continue;
      auto shown = [](std::optional<std::uint32_t> v) { return v ? DiffValue::Word(*v) : DiffValue{}; };
      Conflict(std::string(name) + "[" + std::to_string(i) + "]", shown(at(b, i)), shown(at(o, i)),
               shown(at(t, i)));
    }
  }

  // Whether a side changed anything on an elevation the base has: its cells or its objects.
  bool ChangedOn(const MapParts& side, int elevation) const {
    if (!side.elevations.Has(elevation)) return false;
    // Slot picks the elevation's block of kTileBytes in cells, so the base must have the elevation
    // too; callers check that first.
    const std::size_t a = static_cast<std::size_t>(base_.elevations.Slot(elevation)) * kTileBytes;
    const std::size_t b = static_cast<std::size_t>(side.elevations.Slot(elevation)) * kTileBytes;
    if (std::memcmp(base_.cells.data() + a, side.cells.data() + b, kTileBytes) != 0) return true;
    const std::vector<ObjectPart>& before = base_.objects[elevation];
    const std::vector<ObjectPart>& after = side.objects[elevation];
    // Objects compare in order, so reordering them counts as a change.
    if (before.size() != after.size()) return true;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (!base_.SameBytes(before[i], side, after[i])) return true;
    }
    return false;
  }

  // Each elevation is there or not as a side made it; one that a side removed while the other
  // changed something on it is a conflict, and then ours holds it whole (or not at all).
  void Elevations() {
    ElevationSet present;
    for (int e = 0; e < MapParts::kElevations; ++e) {
      const bool b = base_.elevations.Has(e);
      const bool o = ours_.elevations.Has(e);
      const bool t = theirs_->elevations.Has(e);
      // The default is ours; theirs decides only where ours kept the base's presence and theirs
      // did not.
      bool there = o;
      // Example: base and ours have elevation 1 and ours edited its cells while theirs removed it;
      // that is a conflict, and the elevation stays with ours' content whole.
      if (o == b && t != b) {
        there = t;
        if (b && ChangedOn(ours_, e)) {
          Conflict("elevation " + std::to_string(e), There(true, "there"), There(true), There(false));
          there = true;
          oursWhole_[e] = true;
        }
      } else if (t == b && o != b && b && ChangedOn(*theirs_, e)) {
        Conflict("elevation " + std::to_string(e), There(true, "there"), There(false), There(true));
      }
      present.Set(e, there);
    }
    // When the choices remove every elevation, this is reported and ours' set is taken, each
    // elevation whole.
    if (present.Empty()) {
      Conflict("elevations", DiffValue::Word(base_.elevations.AbsentFlags(), true),
               DiffValue::Word(ours_.elevations.AbsentFlags(), true),
               DiffValue::Word(theirs_->elevations.AbsentFlags(), true));
      present = ours_.elevations;
      for (int e : present.List()) oursWhole_[e] = true;
    }
    out_.elevations = present;
    // Only the elevation bits of the flags change; the rest stays as Header merged it.
    const std::uint32_t flags = ReadBE32(out_.header.data() + header::kFlags);
    WriteBE32(out_.header.data() + header::kFlags, (flags & ~ElevationSet::kFlagMask) | present.AbsentFlags());
  }

  // ---- the tiles: each floor and roof field a unit ----

  void Tiles() {
    // Cells are appended in elevation order, one kTileBytes block each, matching out_.elevations.
    for (int e : out_.elevations.List()) {
      const std::size_t at = out_.cells.size();
      out_.cells.resize(at + kTileBytes);
      // An elevation in conflict over its removal takes ours' block unmerged.
      if (oursWhole_[e]) {
        std::memcpy(out_.cells.data() + at,
                    ours_.cells.data() + static_cast<std::size_t>(ours_.elevations.Slot(e)) * kTileBytes, kTileBytes);
        continue;
      }
      // Roof fields sit at byte 0 of each cell and floor fields at byte 2; the two layers merge
      // separately.
      for (const bool roof : {true, false}) TileLayer(e, roof, out_.cells.data() + at + (roof ? 0 : 2));
    }
  }

  void TileLayer(int elevation, bool roof, std::uint8_t* out) {
    using Field = std::optional<std::uint16_t>;
    using Three = std::array<Field, 3>;
    auto field = [&](const MapParts& side, int x, int y) {
      // A side without the elevation has no field, so adding or removing an elevation reads as
      // there versus not for every cell.
      return side.elevations.Has(elevation) ? Field(side.Tile(elevation, roof, x, y)) : std::nullopt;
    };
    std::vector<std::optional<Three>> conflicts;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        bool conflict = false;
        const Field b = field(base_, x, y), o = field(ours_, x, y), t = field(*theirs_, x, y);
        const Field value = Choose(b, o, t, conflict);
        // Writes the chosen field, else ours', else 1 when neither exists.
        WriteBE16(out + 4 * (y * 100 + x), value.value_or(o.value_or(1)));
        if (!conflict) continue;
        // Allocated only on the first conflict, so an empty vector means the layer merged cleanly.
        conflicts.resize(100 * 100);
        conflicts[static_cast<std::size_t>(y * 100 + x)] = Three{b, o, t};
      }
    }
    if (conflicts.empty()) return;
    // CellAreas groups the conflicting cells into areas; each area is reported once, with its x
    // and y ranges and one set of three values.
    const auto areas = CellAreas<Three>([&](int x, int y) { return conflicts[static_cast<std::size_t>(y * 100 + x)]; });
    auto shown = [](const Field& f) { return f ? DiffValue::Word(*f) : DiffValue{}; };
    for (const auto& area : areas) {
      // A single column or row prints as one number and a span as a..b, as in "x 3..7, y 5".
      auto range = [](int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + ".." + std::to_string(b); };
      MergeConflict conflict{"elevation " + std::to_string(elevation) + (roof ? " roof" : " floor") + " x " +
                                 range(area.x1, area.x2) + ", y " + range(area.y1, area.y2),
                             shown(area.value[0]), shown(area.value[1]), shown(area.value[2]),
                             elevation, roof, area.x1, area.y1, area.x2, area.y2};
      conflicts_.push_back(std::move(conflict));
    }
  }

  // ---- the script entries, by id ----

  void Scripts() {
    // Each type merges on its own and may add to renumbered_.
    for (int type = 0; type < CScriptBuf::kTypes; ++type) ScriptType(type);
    if (renumbered_.empty()) return;
    // Theirs' records refer to the entries by their new ids.
    patched_ = *theirs_;
    for (const auto& records : patched_.records) {
      for (const RecordPart& record : records) {
        // Only the word at kScriptIdOffset of each record is looked up; a record whose id was not
        // renumbered is left as it is.
        const auto moved = renumbered_.find(patched_.Word(record, kScriptIdOffset));
        if (moved != renumbered_.end()) WriteBE32(patched_.section.data() + record.offset + kScriptIdOffset, moved->second);
      }
    }
    theirs_ = &patched_;
  }

  void ScriptType(int type) {
    const std::vector<std::string>& b = base_.scripts[type].entries;
    const std::vector<std::string>& o = ours_.scripts[type].entries;
    const std::vector<std::string>& t = theirs_->scripts[type].entries;
    // MatchScripts aligns each side's entries to base, giving the same Side shape that objects and
    // inventories use.
    const Side ours = SideOf(MatchScripts(b, o), o.size());
    const Side theirs = SideOf(MatchScripts(b, t), t.size());
    // The merged order, with theirs' additions still to be numbered.
    std::vector<std::string> entries;
    std::vector<std::size_t> theirsAdded;  // where they stand in entries
    bool oursAdded = false;
    MergeOrder(
        ours, theirs,
        [&](std::size_t i) {
          // A base entry's conflicts are named by its first word in hex.
          const std::string where = "scripts[" + std::to_string(type) + "] " +
                                    DiffValue::Word(ReadBE32(b[i].data()), true).ToText();
          const std::string* kept = Resolve(type, ours.of[i], theirs.of[i], b[i], o, t, where);
          if (kept != nullptr) entries.push_back(*kept);
        },
        [&](bool mine, std::size_t j) {
          oursAdded = oursAdded || mine;
          // Positions are kept rather than values, since the ids inside entries are rewritten
          // below.
          if (!mine) theirsAdded.push_back(entries.size());
          entries.push_back(mine ? o[j] : t[j]);
        },
        [&](std::size_t j, std::size_t k) { return o[j] == t[k]; });
    // Theirs' additions are renumbered past every id in base and ours only when ours added entries
    // too; otherwise they keep their ids.
    if (oursAdded && !theirsAdded.empty()) {
      std::uint32_t highest = 0;
      bool any = false;
      for (const auto* list : {&b, &o}) {
        for (const std::string& entry : *list) {
          // Only the low 16 bits count; the top byte is the type, as the ids written below show.
          highest = std::max(highest, ReadBE32(entry.data()) & 0xFFFF);
          any = true;
        }
      }
      // Example: for type 1 with a highest low part of 4, theirs' additions become 0x01000005 and
      // 0x01000006 in merged order; with no entries in base or ours, numbering starts at 0.
      std::uint32_t next = any ? highest + 1 : 0;
      for (std::size_t at : theirsAdded) {
        const std::uint32_t old = ReadBE32(entries[at].data());
        const std::uint32_t id = static_cast<std::uint32_t>(type) << 24 | (next++ & 0xFFFF);
        WriteBE32(entries[at].data(), id);
        // Maps the old id to the new one so Scripts can rewrite theirs' records; an unchanged id
        // needs no entry.
        if (id != old) renumbered_.emplace(old, id);
      }
    }
    ScriptLayout(type, std::move(entries));
  }

  // The entry a base entry becomes: kept, changed, or removed (null); a conflict takes ours.
  const std::string* Resolve(int type, std::int32_t oi, std::int32_t ti, const std::string& base,
                             const std::vector<std::string>& o, const std::vector<std::string>& t,
                             const std::string& where) {
    // An index of -1 means the side removed the base entry, and null stands for that in the
    // choice.
    const std::string* ours = oi >= 0 ? &o[static_cast<std::size_t>(oi)] : nullptr;
    const std::string* theirs = ti >= 0 ? &t[static_cast<std::size_t>(ti)] : nullptr;
    // Two nulls are alike; otherwise the entries' bytes compare.
    auto same = [](const std::string* a, const std::string* b) {
      return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
    };
    bool conflict = false;
    // Example: ours removed the entry and theirs left it as base, so null wins and it is dropped.
    // If ours removed it and theirs changed it, that is a conflict, null is kept and it is still
    // dropped.
    const std::string* kept = Choose(&base, ours, theirs, same, conflict);
    if (conflict) {
      const std::array<DiffValue, 3> shown = EntryConflict(type, base, ours, theirs);
      Conflict(where, shown[0], shown[1], shown[2]);
    }
    return kept;
  }

  // A script entry changed two ways as base, ours and theirs hold the words either side
  // changed ("hex 19300 and script 1"); "removed" where a side removed it.
  static std::array<DiffValue, 3> EntryConflict(int type, const std::string& base, const std::string* ours,
                                                const std::string* theirs) {
    std::vector<FieldChange> fields;  // each changed word once, with its base value
    std::array<std::vector<FieldChange>, 2> changes;
    for (std::size_t side = 0; side < 2; ++side) {
      const std::string* entry = side == 0 ? ours : theirs;
      // A removed side contributes no changes; ScriptEntryChanges lists the named words in which
      // the side differs from base.
      if (entry != nullptr) changes[side] = ScriptEntryChanges(type, base, *entry);
      for (const FieldChange& change : changes[side]) {
        const auto seen = [&change](const FieldChange& f) { return f.name == change.name; };
        // Each word name appears once, first in ours' order, then any word only theirs changed.
        if (std::none_of(fields.begin(), fields.end(), seen)) fields.push_back(change);
      }
    }
    // Every listed word is shown for every side: the side's new value if it changed that word,
    // else the base value.
    auto shown = [&fields](const std::vector<FieldChange>* changed) {
      std::string text;
      for (const FieldChange& field : fields) {
        DiffValue value = field.before;
        if (changed != nullptr) {
          for (const FieldChange& change : *changed) {
            if (change.name == field.name) value = change.after;
          }
        }
        text += (text.empty() ? "" : " and ") + field.name + " " + value.ToText();
      }
      return DiffValue::Text(text);
    };
    // Base shows only the before values, and a removed side shows "removed".
    return {shown(nullptr), ours != nullptr ? shown(&changes[0]) : There(false),
            theirs != nullptr ? shown(&changes[1]) : There(false)};
  }

  // What the blocks hold besides the entries is one unit; leftovers that no longer fit the
  // merged entries give way to the editor's own blocks.
  void ScriptLayout(int type, std::vector<std::string> entries) {
    const ScriptTypeBlocks& b = base_.scripts[type];
    const ScriptTypeBlocks& o = ours_.scripts[type];
    const ScriptTypeBlocks& t = theirs_->scripts[type];
    bool conflict = false;
    // The leftovers (stated count, kept slots and trailers) form one unit compared by SameLayout;
    // on a conflict ours' layout is used.
    const ScriptTypeBlocks& layout =
        Choose(b, o, t, [](const ScriptTypeBlocks& x, const ScriptTypeBlocks& y) { return x.SameLayout(y); }, conflict);
    ScriptTypeBlocks& out = out_.scripts[type];
    // Count 0 stands where the layout states no count.
    out.count = layout.StatedCount().value_or(0);
    out.keptSlots = layout.keptSlots;
    out.keptTrailers = layout.keptTrailers;
    out.entries = std::move(entries);
    std::string scratch;
    // Writes into scratch only to test whether the layout fits the merged entries; the bytes are
    // discarded.
    const bool fits = WriteScriptType(out, type, scratch) == ScriptBlocksFault::kNone;
    // Otherwise one conflict is reported, either for layouts changed two ways or for a chosen
    // layout that does not fit, even if no side disagreed.
    if (!conflict && fits) return;
    auto shown = [](const ScriptTypeBlocks& blocks) {
      return DiffValue::Text(blocks.Plain() ? "the editor's" : "with leftovers");
    };
    Conflict("scripts[" + std::to_string(type) + "].blocks", shown(b), shown(o), shown(t));
    // A fitting layout stays; one that does not fit is dropped for the editor's blocks, with no
    // count and no leftovers.
    if (fits) return;
    out.count = 0;
    out.keptSlots.clear();
    out.keptTrailers.clear();
  }

  // ---- the objects ----

  void Objects() {
    // Objects are appended in out_'s elevation order, the same order Tiles used.
    for (int e : out_.elevations.List()) {
      if (oursWhole_[e]) {
        for (const ObjectPart& object : ours_.objects[e]) Append(e, ours_, object);
        continue;
      }
      ObjectsOf(e);
    }
  }

  void Append(int elevation, const MapParts& side, const ObjectPart& object) {
    // Copies the object's whole byte span from begin to end out of that side's section.
    out_.AppendObject(elevation, side.section.data() + object.begin, object.end - object.begin);
  }

  void ObjectsOf(int e) {
    const std::vector<ObjectPart>& o = ours_.objects[e];
    const std::vector<ObjectPart>& t = theirs_->objects[e];
    // MatchObjects aligns each side's objects on this elevation to the base's.
    const Side ours = SideOf(MatchObjects(base_, ours_, e), o.size());
    const Side theirs = SideOf(MatchObjects(base_, *theirs_, e), t.size());
    MergeOrder(
        ours, theirs, [&](std::size_t i) { MergeObject(e, i, ours.of[i], theirs.of[i]); },
        [&](bool mine, std::size_t j) { Append(e, mine ? ours_ : *theirs_, (mine ? o : t)[j]); },
        [&](std::size_t j, std::size_t k) { return ours_.SameBytes(o[j], *theirs_, t[k]); });
  }

  static std::string Where(const MapParts& parts, int elevation, const ObjectPart& object) {
    // Named by its top record: kind, prototype id and hex position.
    const RecordPart& top = parts.Top(elevation, object);
    return "elevation " + std::to_string(elevation) + ": " +
           DescribeObject(top.kind, parts.Word(top, kPidOffset),
                          static_cast<std::int32_t>(parts.Word(top, kHexOffset)));
  }

  void MergeObject(int e, std::size_t i, std::int32_t oi, std::int32_t ti) {
    const ObjectPart& b = base_.objects[e][i];
    const ObjectPart* o = oi >= 0 ? &ours_.objects[e][static_cast<std::size_t>(oi)] : nullptr;
    const ObjectPart* t = ti >= 0 ? &theirs_->objects[e][static_cast<std::size_t>(ti)] : nullptr;
    // Unchanged means byte-identical to the base object.
    const bool oursSame = o != nullptr && base_.SameBytes(b, ours_, *o);
    const bool theirsSame = t != nullptr && base_.SameBytes(b, *theirs_, *t);
    if (o == nullptr || t == nullptr) {
      // otherSame is true when the side that kept the object left it unchanged, or when both
      // removed it; then the removal stands and nothing is appended.
      const bool otherSame = o == nullptr ? theirsSame || t == nullptr : oursSame;
      if (!otherSame) {
        // Removed on one side and changed on the other: this is reported and ours' choice stands,
        // so the object is kept if ours has it and dropped if ours removed it.
        Conflict(Where(base_, e, b), There(true, "there"), There(o != nullptr), There(t != nullptr));
      }
      if (o != nullptr && !otherSame) Append(e, ours_, *o);
      return;
    }
    // If theirs is unchanged or both sides are alike, ours is taken; if ours is unchanged, theirs
    // is taken; if both changed it differently, it merges field by field.
    if (theirsSame || ours_.SameBytes(*o, *theirs_, *t)) {
      Append(e, ours_, *o);
    } else if (oursSame) {
      Append(e, *theirs_, *t);
    } else {
      MergeFields(e, b, *o, *t);
    }
  }

  // An object both sides changed: its record word by word, its inventory entry by entry.
  void MergeFields(int e, const ObjectPart& b, const ObjectPart& o, const ObjectPart& t) {
    const std::string where = Where(base_, e, b);
    const RecordPart& rb = base_.Top(e, b);
    const RecordPart& ro = ours_.Top(e, o);
    const RecordPart& rt = theirs_->Top(e, t);
    std::vector<MergeConflict> found;
    // The merged top record as words; only a gapless run from offset 0 is usable.
    std::vector<std::uint32_t> words;
    bool whole = false;  // the merge does not read back: ours is taken whole
    // Walks the longest of the three records; a word past a record's end is absent on that side.
    const std::uint32_t size = std::max({rb.size, ro.size, rt.size});
    for (std::size_t offset = 0; offset < size; offset += 4) {
      auto word = [offset](const MapParts& parts, const RecordPart& record) {
        return offset < record.size ? std::optional<std::uint32_t>(parts.Word(record, offset)) : std::nullopt;
      };
      bool conflict = false;
      const std::optional<std::uint32_t> value = Choose(word(base_, rb), word(ours_, ro), word(*theirs_, rt), conflict);
      // A holder's count word is not reported, since AppendMerged sets it from the merged entries.
      const bool counted = offset == kCountOffset && (Holds(rb.kind) || Holds(ro.kind) || Holds(rt.kind));
      if (conflict && !counted) {
        bool hex = false;
        const std::string name = RecordWordName(rb.kind, offset, hex);
        auto shown = [hex](std::optional<std::uint32_t> v) { return v ? DiffValue::Word(*v, hex) : DiffValue{}; };
        found.push_back({where + ": " + name, shown(word(base_, rb)), shown(word(ours_, ro)), shown(word(*theirs_, rt))});
      }
      // A word is appended only while the chosen words run without a gap from offset 0.
      if (value && words.size() * 4 == offset) words.push_back(*value);
      // Example: base 12 bytes, ours drops the word at 8, theirs appends one at 12. Offset 8 picks
      // ours' absence and offset 12 picks theirs' word, which leaves a gap, so the object is taken
      // whole.
      whole = whole || (value && words.size() * 4 != offset + 4);
    }
    // The prototype id from the merged words decides the kind: its top byte and low 16 bits go to
    // the lookup, with 0 used when the words end before it.
    const std::uint32_t pid = words.size() > kPidOffset / 4 ? words[kPidOffset / 4] : 0;
    const ObjectKind kind = CObjSet::KindOfPrototype(prototypes_, static_cast<int>(pid >> 24),
                                                     static_cast<int>(pid & 0xFFFF));
    // The size a kind's record must have depends on the map version, read from the merged header.
    const std::int32_t version = static_cast<std::int32_t>(ReadBE32(out_.header.data() + header::kVersion));
    // Taken whole when the pid resolves to no kind or the merged words are not exactly that kind's
    // record size.
    whole = whole || kind == ObjectKind::kNone || words.size() * 4 != CObjSet::SizeOfKind(kind, version);
    std::vector<EntryPick> entries;
    // Entries merge only for a record that stands; a list the walk would not read back also makes
    // the object taken whole.
    if (!whole) whole = !MergeEntries(e, b, o, t, where, kind, entries, found);
    // Taken whole, the object gives one conflict, and the word and entry conflicts gathered in
    // found are dropped.
    if (whole) {
      Conflict(where, There(true, "there"), There(true), There(true));
      Append(e, ours_, o);
      return;
    }
    conflicts_.insert(conflicts_.end(), found.begin(), found.end());
    AppendMerged(e, kind, words, entries);
  }

  // Inventory entries are units of their own (the count of the entries an owner holds is not:
  // it follows them).
  static bool EntryAlike(const EntryPick& a, const EntryPick& b) {
    // Entries with a different depth, size or quantity are never alike; Quantity reads each from
    // its own side.
    if (a.record.depth != b.record.depth || a.record.size != b.record.size ||
        a.parts->Quantity(a.record) != b.parts->Quantity(b.record)) {
      return false;
    }
    const std::uint8_t* x = a.parts->section.data() + a.record.offset;
    const std::uint8_t* y = b.parts->section.data() + b.record.offset;
    // A holder's count word is skipped because the merge recomputes it; everything before and
    // after it must match.
    if (!Holds(a.record.kind)) return std::memcmp(x, y, a.record.size) == 0;
    return std::memcmp(x, y, kCountOffset) == 0 &&
           std::memcmp(x + kCountOffset + 4, y + kCountOffset + 4, a.record.size - kCountOffset - 4) == 0;
  }

  bool MergeEntries(int e, const ObjectPart& b, const ObjectPart& o, const ObjectPart& t, const std::string& where,
                    ObjectKind ownerKind, std::vector<EntryPick>& out, std::vector<MergeConflict>& found) {
    // Entry n is record firstRecord + 1 + n, since record firstRecord is the object's top record.
    auto pick = [e](const MapParts& parts, const ObjectPart& object, std::size_t n) {
      return EntryPick{&parts, parts.records[e][object.firstRecord + 1 + n]};
    };
    // An object's entries are its records after the top one, hence recordCount - 1.
    const Side ours = SideOf(MatchEntries(base_, e, b, ours_, e, o), o.recordCount - 1);
    const Side theirs = SideOf(MatchEntries(base_, e, b, *theirs_, e, t), t.recordCount - 1);
    MergeOrder(
        ours, theirs,
        [&](std::size_t i) {
          const EntryPick base = pick(base_, b, i);
          const std::optional<EntryPick> mine =
              ours.of[i] >= 0 ? std::optional(pick(ours_, o, static_cast<std::size_t>(ours.of[i]))) : std::nullopt;
          const std::optional<EntryPick> yours =
              theirs.of[i] >= 0 ? std::optional(pick(*theirs_, t, static_cast<std::size_t>(theirs.of[i]))) : std::nullopt;
          auto same = [](const std::optional<EntryPick>& x, const std::optional<EntryPick>& y) {
            // Two absent entries are alike, and two present ones compare by EntryAlike.
            return x ? y && EntryAlike(*x, *y) : !y;
          };
          bool conflict = false;
          // Choose returns mine or yours, never the temporary made from base, so the reference
          // stays valid.
          const std::optional<EntryPick>& kept = Choose(std::optional(base), mine, yours, same, conflict);
          if (conflict) {
            // Inventory conflicts are named by base index and by the base entry's kind and pid,
            // with no hex.
            found.push_back({where + ": inventory[" + std::to_string(i) + "] " +
                                 DescribeObject(base.record.kind, base.parts->Word(base.record, kPidOffset), -1),
                             There(true, "there"), There(mine.has_value()), There(yours.has_value())});
          }
          if (kept) out.push_back(*kept);
        },
        [&](bool mine, std::size_t j) { out.push_back(mine ? pick(ours_, o, j) : pick(*theirs_, t, j)); },
        [&](std::size_t j, std::size_t k) { return EntryAlike(pick(ours_, o, j), pick(*theirs_, t, k)); });
    // False makes MergeFields take the object whole.
    return ReadsBack(ownerKind, out);
  }

  // Whether the walk reads the entries after an owner of the kind as they stand: entries only
  // where an owner holds them, each inventory after the last entry of the one before it, a
  // critter (which always reads entries) only last.
  static bool ReadsBack(ObjectKind ownerKind, const std::vector<EntryPick>& entries) {
    // No entries reads back under any owner.
    if (entries.empty()) return true;
    // Entries need a holder as owner and must start at depth 1.
    if (!Holds(ownerKind) || entries.front().record.depth != 1) return false;
    for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
      const int depth = entries[k].record.depth;
      const int next = entries[k + 1].record.depth;
      // Depth never falls: each step stays at its depth, or goes one deeper only after a holder,
      // whose inventory then follows.
      if (next != depth && (next != depth + 1 || !Holds(entries[k].record.kind))) return false;
      // A critter cannot have a sibling after it at its depth. Example: depths [1 item, 1
      // container, 2 item] read back, while [1 container, 1 item, 2 item] do not, because an item
      // holds no inventory.
      if (next == depth && entries[k].record.kind == ObjectKind::kCritter) return false;
    }
    return true;
  }

  void AppendMerged(int e, ObjectKind kind, std::vector<std::uint32_t> words, const std::vector<EntryPick>& entries) {
    // Counts entries at a depth across the whole list; ReadsBack keeps each depth in one run, so
    // this is the count held by that depth's owner.
    auto countAt = [&](int depth) {
      return static_cast<std::uint32_t>(std::count_if(entries.begin(), entries.end(),
                                                      [depth](const EntryPick& p) { return p.record.depth == depth; }));
    };
    // The owner's count becomes the number of depth-1 entries.
    if (Holds(kind)) words[kCountOffset / 4] = countAt(1);
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t word : words) AppendBE32(bytes, word);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const EntryPick& entry = entries[k];
      // Copies each entry's span, from EntryBegin to EntryEnd, out of its own side's section.
      const std::uint8_t* from = entry.parts->section.data() + EntryBegin(entry.record);
      const std::size_t at = bytes.size();
      bytes.insert(bytes.end(), from, entry.parts->section.data() + EntryEnd(entry.record));
      // Only the last entry of a depth run can own the next level.
      const bool last = k + 1 == entries.size() || entries[k + 1].record.depth != entry.record.depth;
      if (last && Holds(entry.record.kind)) {
        // Writes the number of next-deeper entries into this holder's count word, 4 + kCountOffset
        // bytes into its copied span. Example: depths [1, 1, 2, 2, 2] with a container second give
        // the owner 2 and the container 3.
        WriteBE32(bytes.data() + at + 4 + kCountOffset, countAt(entry.record.depth + 1));
      }
    }
    out_.AppendObject(e, bytes.data(), bytes.size());
  }

  void ObjectTotal() {
    // A total equal to the side's object sum counts as not stated, so only a total that disagrees
    // with the side's objects is a unit.
    auto stated = [](const MapParts& parts) {
      return parts.objectTotal == parts.ObjectSum() ? std::nullopt : std::optional(parts.objectTotal);
    };
    bool conflict = false;
    const std::optional<std::uint32_t> total = Choose(stated(base_), stated(ours_), stated(*theirs_), conflict);
    // With no stated total the merged objects are summed. Example: base and theirs are consistent
    // and ours states 7 over 6 objects, so 7 is kept.
    out_.objectTotal = total.value_or(out_.ObjectSum());
    if (!conflict) return;
    auto shown = [](std::optional<std::uint32_t> v) { return v ? DiffValue::Word(*v) : DiffValue{}; };
    Conflict("objectTotal", shown(stated(base_)), shown(stated(ours_)), shown(stated(*theirs_)));
  }

  const MapParts& base_;
  const MapParts& ours_;
  // Held as a pointer so Scripts can point it at patched_.
  const MapParts* theirs_;
  MapParts patched_;  // theirs with its records referring to renumbered script entries anew
  CProSet& prototypes_;
  std::vector<MergeConflict>& conflicts_;
  MapParts out_;
  // Marks the elevations whose tiles and objects are copied from ours unmerged.
  std::array<bool, MapParts::kElevations> oursWhole_{};
  // Maps each old script entry id to its new id, for theirs' additions renumbered by ScriptType.
  std::unordered_map<std::uint32_t, std::uint32_t> renumbered_;
};

}  // namespace

// On success result receives the bytes and conflicts; on failure result is left untouched and
// problem says why.
bool MergeMaps(const MapParts& base, const MapParts& ours, const MapParts& theirs, Workspace& workspace,
               MergeResult& result, std::string& problem) {
  MergeResult merged;
  // Conflicts collect in merged.conflicts; the bytes are then judged by opening them as a
  // document.
  Merger(base, ours, theirs, *workspace.prototypes, merged.conflicts).Run(merged.bytes);
  if (!MapDocument::FromBytes(merged.bytes, workspace, problem)) {
    problem = "the merged map does not open: " + problem;
    return false;
  }
  result = std::move(merged);
  return true;
}

}  // namespace hexlor
