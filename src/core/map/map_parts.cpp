/*
 * Takes a map file apart by opening it as a MapDocument and copying out its header, variables,
 * tile cells, script blocks and object section, then grouping each present elevation's records
 * into objects. The accessors read big-endian words back out of those copies. Write puts the parts
 * together again in file order and rewrites only the header's variable counts, so parts read from
 * a file write that file back. Parts a merge filled with AppendObject write the merged map the
 * same way.
 */
#include "core/map/map_parts.h"

#include <cstring>

#include "core/map/map_document.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

// The records of one elevation grouped into objects with their inventories.
void ReadObjects(CObjSet& set, int elevation, MapParts& parts) {
  std::vector<RecordPart>& records = parts.records[elevation];
  std::vector<ObjectPart>& objects = parts.objects[elevation];
  WalkWithDepth(set, elevation, [&](Record r, ObjectKind kind, int depth) {
    const std::uint32_t size = set.SizeOf(kind);
    // A depth-0 record opens a new object whose firstRecord is the index this record is about to
    // take. Every record, inventory entries included, then stretches the last object, so the
    // object's end covers its entries and their quantity words.
    if (depth == 0) objects.push_back({records.size(), 0, r, r + size});
    records.push_back({r, size, kind, depth});
    ++objects.back().recordCount;
    objects.back().end = r + size;
  });
}

std::vector<std::uint32_t> Variables(const CMap& map, CMap::Scope scope) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < map.VariableCount(scope); ++i) values.push_back(map.Variable(scope, i));
  return values;
}

}  // namespace

std::unique_ptr<MapParts> MapParts::Read(const std::string& bytes, Workspace& workspace,
                                         std::string& problem) {
  const std::unique_ptr<MapDocument> document = MapDocument::FromBytes(bytes, workspace, problem);
  if (!document) return nullptr;
  auto parts = std::make_unique<MapParts>();
  const CMap& map = *document->header;
  // The header is copied raw from the file, which the document has already opened.
  std::memcpy(parts->header.data(), bytes.data(), header::kSize);
  parts->globals = Variables(map, CMap::Scope::kGlobal);
  parts->locals = Variables(map, CMap::Scope::kLocal);
  parts->elevations = map.Presence();
  parts->cells = document->tiles->Cells();
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // The reader skips the header, 4 bytes per variable and the cells as the document read them, so
  // the script blocks are parsed from the file's own bytes. Example: 10 globals, 2 locals and one
  // elevation skip header::kSize + 48 + 40000 bytes.
  reader.Take(header::kSize + 4 * (parts->globals.size() + parts->locals.size()) +
                  parts->cells.size(),
              "the sections before the scripts");
  for (int type = 0; type < CScriptBuf::kTypes; ++type) {
    // A type whose blocks cannot be read ends the read with the reader's refusal as the problem.
    if (!ReadScriptType(reader, type, parts->scripts[type])) {
      problem = reader.Problem();
      return nullptr;
    }
  }
  CObjSet& set = *document->objects;
  // objectTotal keeps the total the section states and is not recomputed here; ObjectSum counts
  // the objects actually grouped.
  parts->objectTotal = static_cast<std::uint32_t>(set.TotalCount());
  parts->section = set.Bytes();
  for (int elevation : map.PresentElevations()) ReadObjects(set, elevation, *parts);
  return parts;
}

std::uint32_t MapParts::HeaderWord(std::size_t offset) const { return ReadBE32(header.data() + offset); }

std::uint16_t MapParts::Tile(int elevation, bool roof, int x, int y) const {
  // Cells lie per present elevation in slot order, 4 bytes each, roof word first. On the second
  // present elevation, cell (3, 2) is cell 10203, with its roof at byte 40812 and its floor at
  // 40814.
  const std::size_t cell =
      static_cast<std::size_t>(elevations.Slot(elevation)) * kCellsPerElevation +
      static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x);
  return ReadBE16(cells.data() + 4 * cell + (roof ? 0 : 2));
}

std::uint32_t MapParts::Word(const RecordPart& record, std::size_t offset) const {
  return ReadBE32(section.data() + record.offset + offset);
}

std::uint32_t MapParts::Quantity(const RecordPart& entry) const {
  // Only meaningful for an inventory entry, whose record follows its quantity word.
  return ReadBE32(section.data() + entry.offset - 4);
}

std::uint32_t MapParts::ObjectSum() const {
  std::uint32_t sum = 0;
  for (const auto& list : objects) sum += static_cast<std::uint32_t>(list.size());
  return sum;
}

bool MapParts::SameBytes(const ObjectPart& object, const MapParts& other,
                         const ObjectPart& otherObject) const {
  // The spans include inventories, so an object with a changed entry differs as a whole.
  const std::size_t size = object.end - object.begin;
  return size == otherObject.end - otherObject.begin &&
         std::memcmp(section.data() + object.begin, other.section.data() + otherObject.begin,
                     size) == 0;
}

void MapParts::AppendObject(int elevation, const std::uint8_t* bytes, std::size_t size) {
  const std::size_t begin = section.size();
  section.insert(section.end(), bytes, bytes + size);
  // An appended object carries no records, so Top must not be asked of it.
  objects[elevation].push_back({0, 0, begin, section.size()});
}

bool MapParts::Write(std::string& out) const {
  std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
  // The variable counts follow the vectors, so a merge that changed a variable list still writes a
  // matching header.
  WriteBE32(bytes.data() + header::kGlobalVarCount, static_cast<std::uint32_t>(globals.size()));
  WriteBE32(bytes.data() + header::kLocalVarCount, static_cast<std::uint32_t>(locals.size()));
  for (std::uint32_t value : globals) AppendBE32(bytes, value);
  for (std::uint32_t value : locals) AppendBE32(bytes, value);
  bytes.append(reinterpret_cast<const char*>(cells.data()), cells.size());
  bool asGiven = true;
  for (int type = 0; type < CScriptBuf::kTypes; ++type) {
    // A type whose blocks fail to write is written again as plain blocks holding its entries
    // alone, and Write then answers false.
    if (WriteScriptType(scripts[type], type, bytes) == ScriptBlocksFault::kNone) continue;
    asGiven = false;
    ScriptTypeBlocks plain;
    plain.entries = scripts[type].entries;
    WriteScriptType(plain, type, bytes);
  }
  // The total goes out as stored; a merge sets it itself.
  AppendBE32(bytes, objectTotal);
  // Every possible elevation gets a count, an absent one 0.
  for (int elevation = 0; elevation < kElevations; ++elevation) {
    AppendBE32(bytes, static_cast<std::uint32_t>(objects[elevation].size()));
    for (const ObjectPart& object : objects[elevation]) {
      bytes.append(reinterpret_cast<const char*>(section.data() + object.begin),
                   object.end - object.begin);
    }
  }
  out = std::move(bytes);
  return asGiven;
}

}  // namespace hexlor
