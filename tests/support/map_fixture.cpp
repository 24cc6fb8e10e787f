/*
 * Writes a small game for map tests: one prototype file per listed subtype for several record
 * types, then a workspace over them. The records and entries tests need come from Object,
 * NewRecord and Item, and empty maps from EmptyMap. Object and NewRecord derive pid and fid from
 * type and number the same way PutPrototypes derives them from the list index, so record number n
 * names list line n. Positions and SelectAt walk an elevation through the set's current-record
 * getters. Open, OpenBytes and Parts clear problem first, so it only ever holds the latest
 * refusal.
 */
#include "support/map_fixture.h"

#include "writers/pro_writer.h"

namespace hexlor::test {
namespace {

void PutPrototypes(GameFixture& game, int type, const std::vector<std::uint32_t>& subtypes) {
  const std::string name = TypeName(type);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < subtypes.size(); ++i) {
    // Worked example: i = 5 gives "00001005.pro", and lines keep list order, so list line i + 1
    // names this file.
    const std::string file = "0000" + std::to_string(1000 + i) + ".pro";
    lines.push_back(file);
    ProFields fields;
    // The pid's low part is i + 1, a 1-based number, and the fid's is i, 0-based. Worked example
    // for type 2, i = 3: pid 0x02000004, fid 0x02000003, flags 0x13, text id 400.
    fields.pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(i + 1);
    fields.textId = static_cast<std::uint32_t>(100 * (i + 1));
    fields.fid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(i);
    fields.flags = 0x10 + static_cast<std::uint32_t>(i);
    fields.subtype = subtypes[i];
    game.Put("proto\\" + name + "\\" + file, WritePro(fields));
  }
  game.PutList("proto\\" + name + "\\" + name + ".lst", lines);
}

std::size_t ExtraWords(int type, int number) {
  switch (type) {
    case 0: {
      static constexpr std::size_t kItemWords[7] = {0, 0, 0, 2, 1, 1, 1};
      // Item number 4 maps to kItemWords[3], which is 2 words; numbers outside 1..7 get none.
      return number >= 1 && number <= 7 ? kItemWords[number - 1] : 0;
    }
    case 1: return 10;
    case 2: {
      static constexpr std::size_t kSceneryWords[7] = {1, 2, 2, 2, 2, 0, 0};
      return number >= 1 && number <= 7 ? kSceneryWords[number - 1] : 0;
    }
    case 5: return number >= 16 && number <= 23 ? 4 : 0;
    default: return 0;
  }
}

}  // namespace

std::vector<std::int32_t> Positions(CObjSet& set, int elevation) {
  std::vector<std::int32_t> positions;
  ObjectWalk walk;
  // The getters read the walk's current record rather than r, so they must be called before Next
  // moves on. Inventory entries are included.
  for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
    positions.push_back(set.GetPosition());
  }
  return positions;
}

void SelectAt(CObjSet& set, int elevation, const std::vector<std::int32_t>& positions) {
  ObjectWalk walk;
  for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
    // Skips inventory entries, so only top-level objects can be selected.
    if (set.IsInventoryEntry()) continue;
    for (std::int32_t p : positions) {
      if (set.GetPosition() == p) set.Select();
    }
  }
}

MapFixture::MapFixture() {
  PutPalette();
  PutPrototypes(*this, 0, {0, 1, 2, 3, 4, 5, 6});
  PutPrototypes(*this, 1, {0, 0});
  PutPrototypes(*this, 2, {0, 1, 2, 3, 4, 5, 9});
  PutPrototypes(*this, 3, {0, 0});
  PutPrototypes(*this, 5, std::vector<std::uint32_t>(40, 0));
  // Runs after all files are written, because the workspace reads them.
  workspace.InitWorkspace();
}

MapObject MapFixture::Object(int type, int number, std::int32_t position, int elevation) {
  MapObject object;
  object.position = position;
  object.elevation = elevation;
  object.pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  object.fid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number - 1);
  object.extra.assign(ExtraWords(type, number), 0);
  for (std::size_t i = 0; i < object.extra.size(); ++i) {
    // The extra words get 0xE0, 0xE1 and so on: distinct and non-zero.
    object.extra[i] = 0xE0 + static_cast<std::uint32_t>(i);
  }
  // Multiplication binds before xor. Worked example for pid 4, position 10, elevation 1: 0x40004 ^
  // 41 = 0x4002D.
  const std::uint32_t seed = object.pid * 0x10001u ^ (static_cast<std::uint32_t>(position) * 4u +
                                                      static_cast<std::uint32_t>(elevation));
  FillUnnamedWords(object, seed);
  return object;
}

MapObject MapFixture::NewRecord(int type, int number, std::int32_t position, int elevation) {
  const MapObject fixture = Object(type, number, position, elevation);
  MapObject object;
  object.position = position;
  object.elevation = elevation;
  object.pid = fixture.pid;
  object.fid = fixture.fid;
  // Equals PutPrototypes' flags 0x10 + i with i = number - 1, so a new record carries its
  // prototype's flags. Number 3 gives 0x12.
  object.flags = 0x10 + static_cast<std::uint32_t>(number - 1);
  // The same word count as Object gives this kind, but all zero.
  object.extra.assign(fixture.extra.size(), 0);
  return object;
}

MapObject::Entry MapFixture::Item(int number, std::int32_t quantity) {
  return MapObject::Entry{quantity, Object(0, number, -1)};
}

MapFile MapFixture::EmptyMap(std::uint32_t flags, std::int32_t version) {
  MapFile map;
  map.version = version;
  map.name = "test.map";
  map.flags = flags;
  // Each elevation the flags enable gets 10000 cells.
  map.cells.assign(static_cast<std::size_t>(MapElevations(flags)) * 10000, 0x00010001);
  // Shift binds before xor, so the seed is flags ^ (version << 8). The defaults give 0x0C ^ 0x1400
  // = 0x140C.
  FillUnnamedWords(map, flags ^ static_cast<std::uint32_t>(version) << 8);
  return map;
}

std::unique_ptr<MapDocument> MapFixture::Open(const MapFile& map) {
  return OpenBytes(WriteMap(map));
}

std::unique_ptr<MapDocument> MapFixture::OpenBytes(const std::string& bytes) {
  // Every open overwrites the same file, maps/test.map.
  const std::string path = dir.Write("maps/test.map", bytes);
  problem.clear();
  return MapDocument::Open(path, workspace, problem);
}

std::unique_ptr<MapParts> MapFixture::Parts(const std::string& bytes) {
  problem.clear();
  return MapParts::Read(bytes, workspace, problem);
}

}  // namespace hexlor::test
