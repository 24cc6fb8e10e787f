/*
 * Finds what is wrong in a map that opened. It checks the header's map script and each script
 * entry against the length of the scripts list, then each object record's prototype, script id,
 * inventory count and hex, and then adds the rule problems of FindRuleProblems. Script ids are
 * gathered from the entries first, because the object checks look each object's id up among them.
 * Image loading is kept out: object image ids and tile indices are only counted with their first
 * use, and CheckMapImages later turns those that its loads callback refuses into problems.
 * CheckMapFile reads a file, opens it, and works out the file offsets of the script entries that
 * the problems cite.
 */
#include "core/rules/map_problems.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "core/rules/rule_problems.h"
#include "core/platform/byte_order.h"
#include "core/platform/file.h"

namespace hexlor {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint16_t kEmptyTile = 1;

// Eleven characters and the terminator fit the buffer; 26 gives "0x0000001a".
std::string HexWord(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// Rows are 200 hexes wide, so 10450 is x 50, y 52.
std::string HexPlace(std::int32_t position, int elevation) {
  return "hex " + std::to_string(position) + " (x " + std::to_string(position % 200) + ", y " +
         std::to_string(position / 200) + ") of elevation " + std::to_string(elevation);
}

// Counts the uses of each image, keeping its first use and who that is (user() tells).
template <typename Describe>
void Use(std::map<std::uint32_t, MapCheck::Use>& uses, std::uint32_t image, std::size_t offset,
         Describe user) {
  // try_emplace builds a record only for a new image, so user() runs once per image. Its result
  // replaces the record whole, so image and offset are set again afterwards, and the count (0 from
  // user) is raised for every use, the first included.
  auto [it, first] = uses.try_emplace(image, MapCheck::Use{image, offset, 0, {}});
  if (first) {
    it->second = user();
    it->second.image = image;
    it->second.offset = offset;
  }
  ++it->second.count;
}

// In ascending image id, the map's order.
std::vector<MapCheck::Use> Values(const std::map<std::uint32_t, MapCheck::Use>& uses) {
  std::vector<MapCheck::Use> values;
  for (const auto& [image, use] : uses) values.push_back(use);
  return values;
}

// The script entries: their ids, and the entries whose script number the scripts list lacks.
void CheckScripts(const CScriptBuf& scripts, const ProblemSources& sources,
                  std::set<std::uint32_t>& ids, MapCheck& check) {
  for (int type = 0; type < CScriptBuf::kTypes; ++type) {
    // Offsets line up with entries by index within each type, so EntryOffsets must read types and
    // slots in the buffer's order; a check without a file has no offsets and cites offset 0.
    const std::vector<std::size_t>& offsets = sources.entryOffsets[static_cast<std::size_t>(type)];
    for (int i = 0; i < scripts.Count(type); ++i) {
      const ScriptEntry entry = scripts.Entry(type, i);
      const std::uint32_t id = entry.Id();
      const std::uint32_t number = entry.ScriptNumber();
      ids.insert(id);
      // kNone marks an entry with no script. Numbers 0 to scriptCount - 1 are in the list, so with
      // 120 lines, 119 passes and 120 is reported.
      if (number == kNone || number < sources.scriptCount) continue;
      const std::size_t at = static_cast<std::size_t>(i);
      check.problems.push_back(
          {MapProblemKind::kUnknownScript, at < offsets.size() ? offsets[at] : 0,
           "the script entry " + HexWord(id) + " runs script " +
               std::to_string(static_cast<std::int32_t>(number)) + ", which the scripts list (" +
               std::to_string(sources.scriptCount) + " lines) does not have"});
    }
  }
}

// Where each script entry of a file lies, by type in the order the buffer reads them.
std::array<std::vector<std::size_t>, script_entry::kTypes> EntryOffsets(const std::string& bytes,
                                                                        std::size_t start) {
  std::array<std::vector<std::size_t>, script_entry::kTypes> offsets;
  // The reader is moved past everything before the script section. Slots without an entry add
  // nothing, so only real entries get an offset, in step with what CheckScripts counts.
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  reader.Take(start, "the sections before the scripts");
  for (int type = 0; type < CScriptBuf::kTypes; ++type) {
    std::uint32_t count = 0;
    ReadScriptBlocks(reader, type, count, [&](const ScriptSlotView& slot) {
      if (slot.entry) offsets[static_cast<std::size_t>(type)].push_back(static_cast<std::size_t>(slot.bytes - reader.At(0)));
    }, {});
  }
  return offsets;
}

void CheckMapScript(const CMap& map, std::size_t scriptCount, MapCheck& check) {
  const std::int32_t number = map.MapScript();
  // A negative number means the map has no script; the problem cites the header word that holds
  // it.
  if (number >= 0 && static_cast<std::size_t>(number) >= scriptCount) {
    check.problems.push_back({MapProblemKind::kUnknownScript, header::kMapScriptId,
                              "the map's script " + std::to_string(number) +
                                  " is not in the scripts list (" + std::to_string(scriptCount) +
                                  " lines)"});
  }
}

// A problem of the current record of the set, on an elevation.
MapProblem ObjectProblem(MapProblemKind kind, CObjSet& set, int elevation, std::string text) {
  // The set's current record, offset and hex describe the problem, so this is called only while
  // the set stands on the record at fault.
  MapProblem problem{kind, set.FileOffset(), std::move(text)};
  problem.record = set.Current();
  problem.elevation = elevation;
  problem.hex = set.GetPosition();
  return problem;
}

// The first record of something several records share: its record and its file offset.
struct FirstRecord {
  Record record;
  std::size_t offset;
};

// What a record may be wrong in wherever it stands: its prototype, its script id, its
// inventory count. An inventory entry's place is its owner's.
void CheckRecord(CObjSet& set, CProSet& prototypes, const std::set<std::uint32_t>& ids,
                 int elevation, MapCheck& check) {
  const ObjectKind kind = set.CurrentKind();
  const std::string what = std::string("the ") + ObjectKindName(kind);
  int type = 0, number = 0;
  set.GetPid(type, number);
  prototypes.LoadPro(type, static_cast<std::uint16_t>(number), 0);  // unless loaded (or frozen)
  const CPro* pro = prototypes.Slot(type, static_cast<std::uint32_t>(number));
  // A slot that exists but did not load counts as missing as well.
  if (pro == nullptr || !pro->IsLoaded()) {
    check.problems.push_back(ObjectProblem(MapProblemKind::kMissingPrototype, set, elevation,
                                           what + "'s prototype " + std::to_string(number) +
                                               " of " + TypeName(type) + " does not exist"));
  }
  const std::uint32_t scriptId = set.GetScriptId();
  if (scriptId != kNone && ids.count(scriptId) == 0) {
    check.problems.push_back(ObjectProblem(MapProblemKind::kNoScriptEntry, set, elevation,
                                           what + "'s script id " + HexWord(scriptId) +
                                               " points at no script entry"));
  }
  const std::int32_t inventory = set.GetInventoryCount();
  // A count of zero is allowed on any kind; a nonzero count on anything but a critter or a
  // container is reported.
  if (inventory != 0 && kind != ObjectKind::kCritter && kind != ObjectKind::kContainer) {
    check.problems.push_back(ObjectProblem(
        MapProblemKind::kInventoryOnKind, set, elevation,
        what + " has an inventory count of " + std::to_string(inventory) +
            ", but only critters and containers hold an inventory"));
  }
}

// Two records with one script id share one script entry: a change of either one's script
// changes the other's.
void CheckShared(CObjSet& set, int elevation, std::map<std::uint32_t, FirstRecord>& owners,
                 MapCheck& check) {
  const std::uint32_t scriptId = set.GetScriptId();
  // A record with no script id cannot share one.
  if (scriptId == kNone) return;
  // owners lives across all elevations, so an object on another elevation with the same id is
  // still caught. Each later object is reported against the first one, which is never reported
  // itself.
  const auto [first, alone] = owners.try_emplace(scriptId, FirstRecord{set.Current(), set.FileOffset()});
  if (alone) return;
  MapProblem problem = ObjectProblem(
      MapProblemKind::kSharedScriptId, set, elevation,
      std::string("the ") + ObjectKindName(set.CurrentKind()) + " shares the script id " +
          HexWord(scriptId) + " with the object at offset " + std::to_string(first->second.offset) +
          ": both run one script entry");
  problem.other = first->second.record;
  check.problems.push_back(std::move(problem));
}

// Where an object of the map stands: on the grid, and alone with its prototype.
void CheckPlace(CObjSet& set, int elevation,
                std::map<std::pair<std::int32_t, std::uint32_t>, FirstRecord>& placed,
                MapCheck& check) {
  const std::int32_t position = set.GetPosition();
  const std::string what = std::string("the ") + ObjectKindName(set.CurrentKind());
  // The grid holds kHexGrid squared hexes numbered from 0, so a position of -1, or one equal to
  // that square, is off it.
  if (position < 0 || position >= CObjSet::kHexGrid * CObjSet::kHexGrid) {
    check.problems.push_back(ObjectProblem(MapProblemKind::kOffGrid, set, elevation,
                                           what + " stands on " + HexPlace(position, elevation) +
                                               ", outside the 200 x 200 grid"));
  }
  // An off-grid object still enters the table, so two objects on one off-grid number are reported
  // as duplicates too. placed is kept per elevation, so the same hex on two elevations is no
  // repeat.
  const auto [first, alone] =
      placed.try_emplace({position, set.GetField(11)}, FirstRecord{set.Current(), set.FileOffset()});
  if (!alone) {
    MapProblem problem = ObjectProblem(
        MapProblemKind::kDuplicate, set, elevation,
        what + " on " + HexPlace(position, elevation) + " repeats the one at offset " +
            std::to_string(first->second.offset) + " (same prototype, same hex)");
    problem.other = first->second.record;
    check.problems.push_back(std::move(problem));
  }
}

void CheckObjects(MapDocument& document, CProSet& prototypes, const std::set<std::uint32_t>& ids,
                  MapCheck& check) {
  CObjSet& set = *document.objects;
  // The checks move the set's current record, so the record the caller stood on is put back after
  // the walk.
  const Record saved = set.Current();
  std::map<std::uint32_t, MapCheck::Use> images;
  std::map<std::uint32_t, FirstRecord> owners;  // script ids and their first record
  for (int elevation : document.header->PresentElevations()) {
    // A fresh table for each elevation.
    std::map<std::pair<std::int32_t, std::uint32_t>, FirstRecord> placed;
    ObjectWalk walk;
    for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
      CheckRecord(set, prototypes, ids, elevation, check);
      CheckShared(set, elevation, owners, check);
      // While the walk is inside an owner's inventory entries, their place is the owner's, so only
      // records outside an inventory get the place check.
      if (walk.pendingEntries == 0) CheckPlace(set, elevation, placed, check);
      // Every record, inventory entries included, counts toward its image; the user description is
      // built only for an image's first use.
      Use(images, set.GetRawFid(), set.FileOffset(), [&] {
        return MapCheck::Use{0, 0, 0, std::string("the ") + ObjectKindName(set.CurrentKind()), r,
                             elevation, set.GetPosition()};
      });
    }
  }
  set.SetCurrent(saved);
  check.objectImages = Values(images);
}

// The tiles the cells show, straight from the cells' bytes: a map has 60 000 fields but few
// tiles.
void CollectTiles(const CMap& map, const CTileSet& tiles, std::size_t start, MapCheck& check) {
  constexpr std::size_t kCellsPerElevation = CMap::kRowsPerElevation * CMap::kWidth;
  // Indices are masked to 12 bits, so 0x1000 slots cover every possible tile, and the output lists
  // tiles in index order.
  std::vector<MapCheck::Use> uses(0x1000);  // by tile index
  const std::vector<std::uint8_t>& cells = tiles.Cells();
  // Each cell is four bytes: the roof's big-endian field at byte 0, the floor's at byte 2.
  for (std::size_t cell = 0; cell < cells.size() / 4; ++cell) {
    for (const auto& [at, name] : {std::pair{std::size_t{2}, "the floor"},
                                   std::pair{std::size_t{0}, "the roof"}}) {
      const std::uint32_t index = ReadBE16(cells.data() + cell * 4 + at) & 0x0FFFu;
      MapCheck::Use& use = uses[index];
      // The empty tile is neither counted nor listed. Every other use is counted, but only the
      // first one fills in the details.
      if (index == kEmptyTile || use.count++ > 0) continue;
      const std::size_t inElevation = cell % kCellsPerElevation;
      use.image = index;
      use.offset = start + cell * 4 + at;
      // Cells are stored elevation after elevation, for the present elevations only, so the cell's
      // block number indexes PresentElevations rather than being the elevation itself.
      use.elevation = map.PresentElevations()[cell / kCellsPerElevation];
      use.user = std::string(name) + " of x " + std::to_string(inElevation % CMap::kWidth) +
                 ", y " + std::to_string(inElevation / CMap::kWidth) + " on elevation " +
                 std::to_string(use.elevation);
    }
  }
  for (const MapCheck::Use& use : uses) {
    if (use.count > 0) check.tileImages.push_back(use);
  }
}

}  // namespace

// Each kind has a fixed key; a value outside the enum falls through to "".
const char* MapProblemKey(MapProblemKind kind) {
  switch (kind) {
    case MapProblemKind::kMissingPrototype: return "missingPrototype";
    case MapProblemKind::kMissingImage: return "missingImage";
    case MapProblemKind::kOffGrid: return "offGrid";
    case MapProblemKind::kNoScriptEntry: return "noScriptEntry";
    case MapProblemKind::kUnknownScript: return "unknownScript";
    case MapProblemKind::kInventoryOnKind: return "inventoryOnKind";
    case MapProblemKind::kDuplicate: return "duplicate";
    case MapProblemKind::kSharedScriptId: return "sharedScriptId";
    case MapProblemKind::kExitToUnknownMap: return "exitToUnknownMap";
    case MapProblemKind::kExitDestinationBlocked: return "exitDestinationBlocked";
    case MapProblemKind::kCritterOnBlockedHex: return "critterOnBlockedHex";
    case MapProblemKind::kSpatialScriptOffGrid: return "spatialScriptOffGrid";
    case MapProblemKind::kExitUnreachable: return "exitUnreachable";
    case MapProblemKind::kLightMismatch: return "lightMismatch";
  }
  return "";
}

std::optional<MapProblemKind> MapProblemKindOfKey(const std::string& key) {
  // The search relies on the kinds being numbered 0 to kMapProblemKinds - 1 in order; a key no
  // kind has gives nullopt.
  for (int i = 0; i < kMapProblemKinds; ++i) {
    const auto kind = static_cast<MapProblemKind>(i);
    if (key == MapProblemKey(kind)) return kind;
  }
  return std::nullopt;
}

ProblemSeverity MapProblemSeverity(MapProblemKind kind) {
  // Kinds not listed here are errors.
  switch (kind) {
    case MapProblemKind::kMissingImage:
    case MapProblemKind::kDuplicate:
    case MapProblemKind::kExitDestinationBlocked:
    case MapProblemKind::kCritterOnBlockedHex:
    case MapProblemKind::kSpatialScriptOffGrid:
      return ProblemSeverity::kWarning;
    case MapProblemKind::kExitUnreachable:
    case MapProblemKind::kLightMismatch:
      return ProblemSeverity::kHint;
    default:
      return ProblemSeverity::kError;
  }
}

const char* ProblemSeverityName(ProblemSeverity severity) {
  switch (severity) {
    case ProblemSeverity::kError: return "error";
    case ProblemSeverity::kWarning: return "warning";
    case ProblemSeverity::kHint: return "hint";
  }
  return "";
}

MapCheck FindMapProblems(MapDocument& document, MapRules& rules, const ProblemSources& sources) {
  MapCheck check;
  const CMap& map = *document.header;
  // The tile cells start after the header and one four-byte word per global and local variable: 3
  // globals and 2 locals put them at header::kSize + 20.
  const std::size_t tiles =
      header::kSize + 4 * static_cast<std::size_t>(map.globalVarCount + map.localVarCount);
  std::set<std::uint32_t> ids;
  // CheckScripts must run before CheckObjects, which looks object script ids up in ids.
  CheckMapScript(map, sources.scriptCount, check);
  CheckScripts(document.objects->Scripts(), sources, ids, check);
  CheckObjects(document, document.Prototypes(), ids, check);
  CollectTiles(map, *document.tiles, tiles, check);
  FindRuleProblems(document, rules, sources, check.problems);
  return check;
}

MapCheck CheckMapFile(const std::string& path, Workspace& workspace, const MapList& maps,
                      ProblemSources sources) {
  MapCheck check;
  check.path = path;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    check.refusal = "cannot read the file";
    return check;
  }
  // FromBytes fills in refusal when it rejects the bytes, and the check is then returned unopened,
  // with only its path and that reason.
  const std::unique_ptr<MapDocument> document =
      MapDocument::FromBytes(bytes, workspace, check.refusal);
  if (!document) return check;
  const CMap& map = *document->header;
  // The script section follows the tile cells: map.rows rows of CMap::kWidth four-byte cells.
  const std::size_t scripts = header::kSize +
                              4 * static_cast<std::size_t>(map.globalVarCount + map.localVarCount) +
                              static_cast<std::size_t>(map.rows) * CMap::kWidth * 4;
  // sources is a copy, so setting this file's offsets and path leaves the caller's value unchanged
  // for the next map.
  sources.entryOffsets = EntryOffsets(bytes, scripts);
  sources.mapPath = path;
  MapRules rules(workspace, *document);
  rules.SetMaps(maps);
  MapCheck found = FindMapProblems(*document, rules, sources);
  // FindMapProblems starts a fresh MapCheck, so path and opened are set on its result.
  found.path = path;
  found.opened = true;
  return found;
}

void CheckMapImages(MapCheck& check, const std::function<bool(bool, std::uint32_t)>& loads) {
  // One problem per failing image rather than per use, giving the use count when it is more than
  // one, with the first use's offset, record, elevation and hex.
  auto report = [&](const MapCheck::Use& use, const std::string& image) {
    check.problems.push_back(
        {MapProblemKind::kMissingImage, use.offset,
         image + " of " + use.user + " cannot be loaded" +
             (use.count > 1 ? " (used " + std::to_string(use.count) + " times)" : ""),
         use.record, use.elevation, use.hex});
  };
  for (const MapCheck::Use& use : check.objectImages) {
    if (!loads(false, use.image)) report(use, "the image " + HexWord(use.image));
  }
  for (const MapCheck::Use& use : check.tileImages) {
    // Tiles are asked with true and their 12-bit index; object images are asked with false and
    // their raw image id.
    if (!loads(true, use.image)) report(use, "tile " + std::to_string(use.image));
  }
}

}  // namespace hexlor
