// The map's JSON text: exact round trips for every kind, version and elevation layout, for
// files the editor never writes (leftovers in script slots and trailers), for the demo maps;
// hand edits; and broken documents refused with the path of the first bad value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>

#include "core/map/map_json.h"
#include "core/platform/byte_order.h"
#include "demo/installation.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using nlohmann::json;
using test::MapFixture;
namespace proto = test::proto;

constexpr std::uint32_t kLayouts[] = {0x00, 0x02, 0x04, 0x06, 0x08, 0x0A, 0x0C};

// Builds an inventory entry of the given type and number, with hex -1 because a carried object has
// no place of its own on the map. The three-argument Entry further down has a different parameter
// list and returns raw script-entry bytes instead.
MapObject Entry(int type, int number) { return MapFixture::Object(type, number, -1); }

// Every kind of record on elevation e, with inventories as deep as the game reads them: a
// critter carrying ammunition and, last, a container with a key in it; a container with a
// weapon and a drug.
std::vector<MapObject> EveryKind(int e, std::int32_t version) {
  // The records are collected in file order, so the exported text and the rewritten bytes must
  // keep this order for the round trip to match.
  std::vector<MapObject> objects;
  // Each elevation starts its own run of hexes (elevation 0 at 1000, elevation 1 at 1200, and so
  // on), so no two records on any layout share a hex.
  std::int32_t hex = 1000 + 200 * e;
  // One loose item for each item number from kArmor through kKey, each on its own hex.
  for (int number = proto::kArmor; number <= proto::kKey; ++number) {
    objects.push_back(MapFixture::Object(0, number, hex++, e));
  }
  for (int number = proto::kPortal; number <= proto::kGenericScenery; ++number) {
    MapObject scenery = MapFixture::Object(2, number, hex++, e);
    // Only in version 19 do scenery numbers 4 and 5 get exactly one extra word, so both versions'
    // record shapes are covered.
    if (version == 19 && (number == 4 || number == 5)) scenery.extra.resize(1);  // ladders
    objects.push_back(scenery);
  }
  MapObject critter = MapFixture::Object(1, 1, hex++, e);
  MapObject bag = Entry(0, proto::kContainer);
  bag.inventory = {{1, Entry(0, proto::kKey)}};
  // The critter's inventory ends with a bag that holds a key, so the export has to nest a
  // container inside a carried container.
  critter.inventory = {{6, Entry(0, proto::kAmmo)}, {1, bag}};
  // A non-zero script id and script number on the critter check that these words survive the text.
  critter.scriptId = 0x04000000;
  critter.scriptNumber = 2;
  MapObject chest = MapFixture::Object(0, proto::kContainer, hex++, e);
  chest.inventory = {{1, Entry(0, proto::kWeapon)}, {3, Entry(0, proto::kDrug)}};
  // An unnamed word that is not zero, a negative offset and flags with the top bit set show that
  // the text keeps signs and words above INT32_MAX exactly.
  chest.field0x4C = 10;
  chest.offsetX = -7;
  chest.flags = 0x80000008;
  // The objects follow the items and scenery in this order: the critter, the chest, one record of
  // type 3, and two records of type 5 numbered 16 and 1.
  objects.insert(objects.end(), {critter, chest, MapFixture::Object(3, 1, hex++, e),
                                 MapFixture::Object(5, 16, hex++, e),
                                 MapFixture::Object(5, 1, hex++, e)});
  return objects;
}

MapFile EveryKindMap(std::uint32_t flags, std::int32_t version) {
  MapFile map = MapFixture::EmptyMap(flags, version);
  // The global 0xFFFFFFFF puts an all-ones word through the text.
  map.globalVars = {7, 0xFFFFFFFF};
  map.localVars = {3};
  for (std::size_t cell = 0; cell < map.cells.size(); ++cell) {
    // Gives every cell a different high half and a low half from 0 to 8. Since % binds tighter
    // than |, cell 3 gives (0x1000 | 21) << 16 | 3 = 0x10150003, and cell 8 gives (0x1000 | 6) <<
    // 16 | 8 = 0x10060008.
    map.cells[cell] = static_cast<std::uint32_t>((0x1000 | (cell * 7) % 50) << 16 | (cell % 9));
  }
  // Each of the five script types starts with entry 0, and that entry's script number equals its
  // type.
  for (int type = 0; type < 5; ++type) map.scripts[type] = {MakeMapScript(type, 0, type)};
  // Type 3 ends up with 17 entries. That is more than the 16 slots a block holds in the hand-built
  // sections below, so the writer's second block is also covered.
  for (std::uint32_t n = 1; n <= 16; ++n) map.scripts[3].push_back(MakeMapScript(3, n, 2));
  // Word 3 is the word that the first text version called "script" (see the older document further
  // down).
  map.scripts[3][5].words[3] = 0xFFFFFFFF;  // an entry without a script: saving leaves it out
  // Sets a word of a type-1 entry that the text does not name, to check that the raw words
  // survive.
  map.scripts[1][0].words[9] = 0xABCDEF01;
  // Only the elevations that the flags list get objects; the other elevations stay empty.
  for (int e : ElevationSet::FromFlags(flags).List()) map.objects[e] = EveryKind(e, version);
  return map;
}

class MapJsonTest : public ::testing::Test {
 protected:
  // EXPECT_TRUE rather than ASSERT_TRUE, so a failed export is reported and the test continues
  // with empty text.
  std::string Export(const std::string& bytes) {
    std::string text, problem;
    EXPECT_TRUE(ExportMapJson(bytes, game_.workspace, text, problem)) << problem;
    return text;
  }
  // The bytes the text makes, or "" with problem_ set.
  std::string Import(const std::string& text) {
    std::string bytes;
    problem_.clear();
    if (!ImportMapJson(text, game_.workspace, bytes, problem_)) return "";
    return bytes;
  }

  MapFixture game_;
  std::string problem_;
};

// Runs seven layouts times two versions, which is fourteen maps, each written, exported and
// imported again.
TEST_F(MapJsonTest, EveryKindVersionAndElevationLayoutComesBackByteForByte) {
  for (std::uint32_t flags : kLayouts) {
    for (std::int32_t version : {19, 20}) {
      SCOPED_TRACE("flags " + std::to_string(flags) + ", version " + std::to_string(version));
      const std::string bytes = WriteMap(EveryKindMap(flags, version));
      // The written bytes must open first, so a writer fault is not blamed on the JSON layer.
      ASSERT_NE(game_.OpenBytes(bytes), nullptr) << game_.problem;
      const std::string text = Export(bytes);
      EXPECT_EQ(Import(text), bytes) << problem_;
      // A map the editor wrote keeps nothing raw beside its records.
      for (const char* key : {"\"slots\"", "\"trailers\"", "\"count\"", "\"nameBytes\"",
                              "\"objectTotal\""}) {
        // The file comment says these keys only carry leftovers and counts the editor never
        // writes, so a clean map must export none of them.
        EXPECT_EQ(text.find(key), std::string::npos) << key;
      }
    }
  }
}

// The parts of a map file around its script section.
struct Split {
  // Ends where the script section begins.
  std::string before;  // header, variables, tiles
  // Everything after the script section, starting with the word that gives the object total.
  std::string objects;
};

// Rebuilds the script section the way the writer lays it out, only to learn its length, then cuts
// the written bytes around it. For flags 0x0C with no variables, start is kHeaderSize + 40000,
// which is one elevation's 10000 cells at 4 bytes each.
Split SplitAroundScripts(const MapFile& map) {
  const std::string bytes = WriteMap(map);
  std::string scripts;
  for (const std::vector<MapScript>& type : map.scripts) {
    std::vector<std::string> entries;
    for (const MapScript& script : type) {
      std::string entry;
      for (std::uint32_t word : script.words) AppendBE32(entry, word);
      entries.push_back(entry);
    }
    AppendScriptBlocks(scripts, entries);
  }
  const std::size_t start = CMap::kHeaderSize + 4 * (map.globalVars.size() + map.localVars.size()) +
                            map.cells.size() * 4;
  return {bytes.substr(0, start), bytes.substr(start + scripts.size())};
}

// Packs each word big-endian, 4 bytes per word.
std::string Words(std::initializer_list<std::uint32_t> words) {
  std::string out;
  for (std::uint32_t word : words) AppendBE32(out, word);
  return out;
}

// A raw slot whose first byte is chosen and whose other size - 1 bytes repeat fill. The first byte
// selects the slot's type: a type-3 slot here is 64 bytes and a type-1 slot is 72 bytes.
std::string Slot(std::uint8_t first, std::size_t size, char fill) {
  return static_cast<char>(first) + std::string(size - 1, fill);
}

// An entry is word 0 = type << 24 | number, two zero words, the script in word 3, and zero padding
// up to the type's entry size. For example, Entry(3, 2, 3) starts with 0x03000002.
std::string Entry(int type, std::uint32_t number, std::uint32_t script) {
  std::string entry = Words({static_cast<std::uint32_t>(type) << 24 | number, 0, 0, script});
  return entry + std::string(CScriptBuf::EntrySize(type) - entry.size(), '\0');
}

// Assembles a script section by hand from five counts and their blocks, because WriteMap never
// produces these leftovers.
TEST_F(MapJsonTest, LeftoversTheEditorWouldNotWriteComeBackAsTheyWere) {
  MapFile map = MapFixture::EmptyMap(0x08, 20);
  map.objects[0] = {MapFixture::Object(3, 1, 500), MapFixture::Object(3, 2, 501)};
  Split split = SplitAroundScripts(map);
  // Each filler slot is 64 bytes of 0xCC.
  const std::string filler(64, '\xCC');
  // Type 0 has a count of 0 and no blocks.
  std::string scripts = Words({0});
  // Type 1: its entry, a slot of another type's size, one of its own type beyond the count,
  // and a trailer with a check word.
  scripts += Words({1}) + Entry(1, 0, 4) + Slot(3, 64, 'a') + Slot(1, 72, 'b');
  // 13 fillers bring type 1's block to 16 slots: its entry, the two extra slots and these 13.
  for (int i = 0; i < 13; ++i) scripts += filler;
  // The trailer's first word is "used" (7, though only one entry is counted), and its second word
  // is a check word.
  scripts += Words({7, 0x12345678});
  // Type 2 has a count of 0.
  scripts += Words({0});
  // Type 3: a count beyond its entries (two blocks), filler before the entries, old bytes after.
  scripts += Words({20}) + filler + Entry(3, 0, 1) + Entry(3, 1, 2) + Entry(3, 2, 3);
  // Each of the 12 slots after the entries gets its own fill byte, 'c' through 'n', so a slot that
  // moved would change the bytes.
  for (int i = 0; i < 12; ++i) scripts += Slot(0, 64, static_cast<char>('c' + i));
  // The first block's trailer: used 3, check 0.
  scripts += Words({3, 0});
  // The second block is all filler and is followed by a zero trailer.
  for (int i = 0; i < 16; ++i) scripts += filler;
  scripts += Words({0, 0});
  // Type 4 has a count of 0.
  scripts += Words({0});
  std::string bytes = split.before + scripts + split.objects;
  // A name with bytes after its end, unnamed header words, a total that is not the sum.
  bytes.replace(header::kName, 16, std::string("AB\0junk\x01\x02\x03\x04\x05\x06\x07\x08\x09", 16));
  // Overwrites two header words that the editor does not name. 0xE8 becomes all ones, which the
  // rest map shows as -1.
  WriteBE32(bytes.data() + 0x40, 5);
  WriteBE32(bytes.data() + 0xE8, 0xFFFFFFFF);
  // The word right after the script section is the object total. Setting it to 99, which is not
  // the real count, forces "objectTotal" into the text.
  WriteBE32(bytes.data() + split.before.size() + scripts.size(), 99);
  ASSERT_NE(game_.OpenBytes(bytes), nullptr) << game_.problem;

  const std::string text = Export(bytes);
  EXPECT_EQ(Import(text), bytes) << problem_;
  const json document = json::parse(text);
  // Every unnamed header word, the fixture's and the two written over them.
  json rest;
  // Rebuilds the expected "rest" object. Keys are lowercase hex padded to two digits, such as
  // "0x40", and values are signed 32-bit, so 0xFFFFFFFF compares as -1.
  for (std::size_t i = 0; i < kHeaderRestWords; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "0x%02zx", header::kRestStart + 4 * i);
    rest[key] = static_cast<std::int32_t>(map.headerRest[i]);
  }
  rest["0x40"] = 5;
  rest["0xe8"] = -1;
  EXPECT_EQ(document["header"]["rest"], rest);
  EXPECT_TRUE(document["header"].contains("nameBytes"));
  EXPECT_EQ(document["objectTotal"], 99);
  EXPECT_EQ(document["scripts"][1]["slots"].size(), 2u);
  // 305419896 is 0x12345678, the check word written above.
  EXPECT_EQ(document["scripts"][1]["trailers"], json::parse(R"([{"block": 0, "used": 7, "check": 305419896}])"));
  EXPECT_EQ(document["scripts"][3]["count"], 20);
  EXPECT_EQ(document["scripts"][3]["entries"].size(), 3u);
  // 13 slots means the 12 slots after the entries plus the filler in front of them. The second
  // block's filler is not counted.
  EXPECT_EQ(document["scripts"][3]["slots"].size(), 13u) << "the filler before the entries too";
}

TEST_F(MapJsonTest, InventoriesNestAsTheWalkReadsThem) {
  // A critter's count of 3 with a critter as its second entry: the walk reads the entry after
  // that critter as the inner critter's own, and the text says so.
  MapFile map = MapFixture::EmptyMap(0x0C, 20);
  // An inner critter of number 2 carrying 4 ammunition; it becomes the outer critter's second
  // inventory entry.
  MapObject inner = Entry(1, 2);
  inner.inventory = {{4, Entry(0, proto::kAmmo)}};
  MapObject outer = MapFixture::Object(1, 1, 700);
  outer.inventory = {{1, Entry(0, proto::kArmor)}, {1, inner}};
  map.objects[0] = {outer, MapFixture::Object(3, 1, 701)};
  std::string bytes = WriteMap(map);
  // Object section offset for layout 0x0C: the header, then 40000 bytes of cells for one
  // elevation, then 20 bytes for five empty script counts.
  const std::size_t objects = CMap::kHeaderSize + 40000 + 20;
  // Raises the first record's inventory count (the word at 0x48 from 8 bytes into the section)
  // from 2 to 3. The third entry the walk then reads is the ammunition that WriteMap placed after
  // the inner critter.
  WriteBE32(bytes.data() + objects + 8 + 0x48, 3);
  ASSERT_NE(game_.OpenBytes(bytes), nullptr) << game_.problem;

  const std::string text = Export(bytes);
  EXPECT_EQ(Import(text), bytes) << problem_;
  const json first = json::parse(text)["objects"][0]["objects"][0];
  // The count keeps the 3 from the file, while the top-level inventory lists only the two entries
  // that belong to it directly.
  EXPECT_EQ(first["inventoryCount"], 3);
  ASSERT_EQ(first["inventory"].size(), 2u);
  EXPECT_EQ(first["inventory"][1]["inventory"][0]["kind"], "ammunition");
  EXPECT_EQ(first["inventory"][1]["inventory"][0]["quantity"], 4);
}

TEST_F(MapJsonTest, InventoriesNestAsDeepAsTheMapHoldsThem) {
  // A chest in a chest in a chest ... 3000 deep, each the only entry of the one around it.
  MapObject chest = MapFixture::Object(0, proto::kContainer, 900);
  // Walks down with a pointer, adding one level per turn: the chest plus 3000 nested containers.
  // The pointer into inventory[0] stays valid because a vector is not resized after its own level
  // is set.
  MapObject* inner = &chest;
  for (int depth = 0; depth < 3000; ++depth) {
    inner->inventory = {{1, Entry(0, proto::kContainer)}};
    inner = &inner->inventory[0].object;
  }
  // The innermost container holds a pair of keys.
  inner->inventory = {{2, Entry(0, proto::kKey)}};
  MapFile map = MapFixture::EmptyMap(0x0C, 20);
  map.objects[0] = {chest};
  const std::string bytes = WriteMap(map);
  ASSERT_NE(game_.OpenBytes(bytes), nullptr) << game_.problem;
  const std::string text = Export(bytes);
  // Export and import must both handle the full depth and still produce the same bytes.
  EXPECT_EQ(Import(text), bytes) << problem_;
}

TEST_F(MapJsonTest, AnEditedCoordinateMovesTheObjectAndAnAddedFieldTurnsIt) {
  MapFile map = MapFixture::EmptyMap(0x0C, 20);
  map.objects[0] = {MapFixture::Object(3, 1, 5000), MapFixture::Object(3, 2, 5002)};
  std::string text = Export(WriteMap(map));
  // The export writes hex = 200 * y + x, so 5002 is x 2, y 25. The find depends on the exporter's
  // exact spacing.
  const std::string line = "\"hex\": 5002, \"x\": 2, \"y\": 25";
  const std::size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << text.substr(text.find("\"objects\": ["));

  EXPECT_EQ(text.find("\"direction\""), std::string::npos) << "named words that are 0 are left out";
  std::string moved = text;
  // 5203 = 200 * 26 + 3. x and y are left out, so the import takes them from hex.
  moved.replace(at, line.size(), "\"hex\": 5203, \"direction\": 3");  // x 3, y 26, turned
  const std::string bytes = Import(moved);
  auto document = game_.OpenBytes(bytes);
  ASSERT_NE(document, nullptr) << problem_ << game_.problem;
  CObjSet& set = *document->objects;
  ObjectWalk walk;
  // First on elevation 0, then one Next, reaches the second record, which is the one that was
  // edited.
  set.First(0, walk);
  set.Next(walk, 0);
  int x = 0, y = 0;
  set.GetHex(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 26);
  EXPECT_EQ(set.GetDirection(), 3);

  // Only x changed: the import takes hex, so the document contradicts itself.
  std::string half = text;
  // Changes x but leaves hex at 5002. The two now disagree, so the import refuses the document and
  // reports the path of x.
  half.replace(at, line.size(), "\"hex\": 5002, \"x\": 3, \"y\": 25");
  EXPECT_EQ(Import(half), "");
  // rfind(p, 0) == 0 means the problem text begins with p.
  EXPECT_EQ(problem_.rfind("objects[0].objects[1].x: ", 0), 0u) << problem_;
}

// A trigger and a timer, whose words the text names where their types keep them.
MapFile TriggerMap() {
  MapFile map = MapFixture::EmptyMap(0x08, 20);
  // Arguments as the expected text shows them: number, hex, elevation, radius and script. The
  // second trigger has no script (-1).
  map.scripts[1] = {MakeSpatialScript(0, 23099, 1, 3, 12), MakeSpatialScript(1, 4010, 0, 1, -1)};
  // A timer with number 0, time 600 and script 4.
  map.scripts[2] = {MakeTimerScript(0, 600, 4)};
  // The words no type names hold their own index; the second trigger's hold 0.
  for (MapScript* entry : {&map.scripts[1][0], &map.scripts[1][1], &map.scripts[2][0]}) {
    const bool bare = entry == &map.scripts[1][1];
    // From word 6 on, each word holds its own index, and the bare trigger's words hold 0. Spatial
    // entries have 18 words and timers 17, as the older document below shows.
    for (std::size_t n = 6; n < entry->words.size(); ++n) entry->words[n] = bare ? 0 : static_cast<std::uint32_t>(n);
  }
  // The remaining unnamed words, 1 and 4 for the trigger and 1, 3 and 5 for the timer, get values
  // the text must keep in its words list.
  map.scripts[1][0].words[1] = 0x0A;
  map.scripts[1][0].words[4] = 0x10;        // flags
  map.scripts[1][1].words[1] = 0;
  map.scripts[1][1].words[4] = 0;
  // The expected first-version word 69546 is 0x00010FAA, which is hex 4010 (0xFAA) plus this bit.
  map.scripts[1][1].words[2] |= 0x00010000;  // a bit of the place that is neither hex nor elevation
  map.scripts[2][0].words[1] = 1;
  map.scripts[2][0].words[3] = 0x20;        // flags
  map.scripts[2][0].words[5] = 5;
  return map;
}

TEST_F(MapJsonTest, ScriptEntriesNameTheirWordsWhereTheirTypeKeepsThem) {
  const std::string bytes = WriteMap(TriggerMap());
  const std::string text = Export(bytes);
  EXPECT_EQ(Import(text), bytes) << problem_;
  const json scripts = json::parse(text)["scripts"];
  // The trigger's words list holds words 1 and 4, then 6 to 17. Word 0 becomes the id, word 2
  // becomes hex and elevation, word 3 the radius and word 5 the script.
  EXPECT_EQ(scripts[1]["entries"][0], json::parse(R"({"id": "0x01000000", "script": 12, "hex": 23099,
      "elevation": 1, "radius": 3, "words": [10, 16, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]})"));
  EXPECT_EQ(scripts[1]["entries"][1]["placeBits"], "0x00010000");
  EXPECT_EQ(scripts[1]["entries"][1]["script"], -1);
  // The timer's words list holds words 1 and 3, then 5 to 16. Word 2 is its time and word 4 its
  // script.
  EXPECT_EQ(scripts[2]["entries"][0], json::parse(R"({"id": "0x02000000", "script": 4, "time": 600,
      "words": [1, 32, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]})"));

  // The first version of the text named word 3 of every entry "script"; it still reads.
  json first = json::parse(text);
  // A "hexlor-map/1" document lists every word after the id and calls word 3 "script". For the
  // trigger, 536894011 is 0x20005A3B: hex 23099 (0x5A3B) with elevation 1 at 0x20000000.
  first["format"] = "hexlor-map/1";
  first["scripts"][1]["entries"] = json::parse(R"([
      {"id": "0x01000000", "script": 3, "words": [10, 536894011, 16, 12, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]},
      {"id": "0x01000001", "script": 1, "words": [0, 69546, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}])");
  first["scripts"][2]["entries"] = json::parse(R"([
      {"id": "0x02000000", "script": 32, "words": [1, 600, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]}])");
  // The old spelling must produce exactly the same bytes as the new one.
  EXPECT_EQ(Import(first.dump()), bytes) << problem_;

  // Version 2 refuses the first version's entries, and place values out of range.
  json mixed = json::parse(text);
  // Format 2 does not accept format 1 timer entries, because they lack the named "time".
  mixed["scripts"][2]["entries"] = first["scripts"][2]["entries"];
  EXPECT_EQ(Import(mixed.dump()), "");
  EXPECT_EQ(problem_.rfind("scripts[2].entries[0]: \"time\" is missing", 0), 0u) << problem_;
  // Hex 65536, elevation 8, and placeBits that overlap the elevation bits (0x20000000 is elevation
  // 1) are each refused at their own path.
  for (const auto& [key, value] : {std::pair{"hex", json(65536)}, std::pair{"elevation", json(8)},
                                   std::pair{"placeBits", json("0x20000000")}}) {
    json broken = json::parse(text);
    broken["scripts"][1]["entries"][0][key] = value;
    EXPECT_EQ(Import(broken.dump()), "") << key;
    EXPECT_EQ(problem_.rfind(std::string("scripts[1].entries[0].") + key, 0), 0u) << problem_;
  }
}

// A small map with something of everything the checks look at.
MapFile SmallMap() {
  MapFile map = MapFixture::EmptyMap(0x08, 20);
  map.globalVars = {1};
  // A single type-4 entry, number 0 with script 1, for the script cases below to break.
  map.scripts[4] = {MakeMapScript(4, 0, 1)};
  MapObject critter = MapFixture::Object(1, 1, 4010);
  MapObject bag = Entry(0, proto::kContainer);
  bag.inventory = {{2, Entry(0, proto::kKey)}};
  // A critter carrying 6 ammunition and a bag with 2 keys inside. Several inventory cases depend
  // on this nesting.
  critter.inventory = {{6, Entry(0, proto::kAmmo)}, {1, bag}};
  map.objects[0] = {critter, MapFixture::Object(3, 1, 5000)};
  // The only object on elevation 1 is a weapon at hex 300.
  map.objects[1] = {MapFixture::Object(0, proto::kWeapon, 300, 1)};
  return map;
}

TEST_F(MapJsonTest, BrokenDocumentsAreRefusedWithThePathOfTheFirstBadValue) {
  const json base = json::parse(Export(WriteMap(SmallMap())));
  // The untouched export must import, so each case below fails only because of its own edit.
  ASSERT_FALSE(Import(base.dump()).empty()) << problem_;
  struct Case {
    std::function<void(json&)> breakIt;
    std::string path;
  };
  // Each case breaks one copy of base and names the start of the expected problem. A path that
  // starts with ':' means the problem is at the document's root.
  const Case cases[] = {
      {[](json& d) { d["format"] = "hexlor-map/3"; }, "format"},
      {[](json& d) { d["format"] = "hexlor-map/02"; }, "format"},
      {[](json& d) { d.erase("header"); }, ": \"header\" is missing"},
      {[](json& d) { d["extra"] = 1; }, ": \"extra\" is not a field here"},
      {[](json& d) { d["header"]["version"] = "twenty"; }, "header.version"},
      {[](json& d) { d["header"]["darkness"] = 1.5; }, "header.darkness"},
      {[](json& d) { d["header"]["flags"] = "0x0000000E"; }, "header.flags"},
      {[](json& d) { d["header"]["name"] = "A NAME LONGER THAN 16"; }, "header.name"},
      {[](json& d) { d["header"]["nameBytes"] = "00"; }, "header: one of \"name\""},
      {[](json& d) { d["header"]["rest"]["0x30"] = 1; }, "header.rest.0x30"},
      {[](json& d) { d["globals"][0] = 4294967296; }, "globals[0]"},
      {[](json& d) { d["header"]["flags"] = "0x0000000C"; }, "tiles: the header's flags"},
      {[](json& d) { d["tiles"][1]["elevation"] = 2; }, "tiles[1].elevation"},
      {[](json& d) { d["tiles"][0]["floor"].erase(99); }, "tiles[0].floor: holds 99"},
      {[](json& d) { d["tiles"][1]["roof"][3][7] = 70000; }, "tiles[1].roof[3][7]"},
      {[](json& d) { d["scripts"].erase(4); }, "scripts: holds 4"},
      {[](json& d) { d["scripts"][4]["entries"][0]["id"] = "0x03000000"; }, "scripts[4].entries[0].id"},
      {[](json& d) { d["scripts"][4]["entries"][0]["words"].erase(0); }, "scripts[4].entries[0].words"},
      {[](json& d) { d["scripts"][4]["count"] = 0; }, "scripts[4].count"},
      {[](json& d) { d["scripts"][4]["slots"] = json::parse(R"([{"block": 0, "slot": 3, "bytes": "0100"}])"); },
       "scripts[4].slots[0].bytes"},
      {[](json& d) { d["scripts"][4]["slots"] = json::parse(R"([{"block": 1, "slot": 3, "bytes": "00"}])"); },
       "scripts[4].slots[0].block"},
      {[](json& d) {
         // 126 zeros after "04" make 64 bytes.
         d["scripts"][4]["slots"] = json::array({{{"block", 0}, {"slot", 0}, {"bytes", "04" + std::string(126, '0')}}});
       },
       "scripts[4].slots: a slot whose first byte is 4"},
      {[](json& d) { d["scripts"][4]["trailers"] = json::parse(R"([{"block": 0, "used": 1}])"); },
       "scripts[4].trailers[0]: \"check\" is missing"},
      {[](json& d) { d["objects"].erase(1); }, "objects: holds 1"},
      {[](json& d) { d["objects"][0]["objects"][1]["pid"] = "0x00000063"; }, "objects[0].objects[1].pid"},
      {[](json& d) { d["objects"][0]["objects"][1]["kind"] = "critter"; }, "objects[0].objects[1].kind"},
      {[](json& d) { d["objects"][0]["objects"][1]["offsetx"] = 1; }, "objects[0].objects[1]: \"offsetx\""},
      {[](json& d) { d["objects"][0]["objects"][1].erase("pid"); }, "objects[0].objects[1]: \"pid\" is missing"},
      {[](json& d) { d["objects"][0]["objects"][1]["ammoCount"] = 5; }, "objects[0].objects[1]: \"ammoCount\""},
      {[](json& d) { d["objects"][0]["objects"][1]["hex"] = 0; }, "objects[0].objects[1].hex"},
      {[](json& d) { d["objects"][0]["objects"][1]["y"] = 26; }, "objects[0].objects[1].y"},
      {[](json& d) { d["objects"][0]["objects"][1]["raw"]["0x24"] = 1; }, "objects[0].objects[1].raw.0x24"},
      {[](json& d) { d["objects"][0]["objects"][1]["raw"]["0x58"] = 1; }, "objects[0].objects[1].raw.0x58"},
      {[](json& d) { d["objects"][0]["objects"][1]["quantity"] = 1; }, "objects[0].objects[1]: \"quantity\""},
      {[](json& d) { d["objects"][0]["objects"][1]["inventory"] = json::array(); }, "objects[0].objects[1].inventory"},
      {[](json& d) { d["objects"][0]["objects"][0]["inventoryCount"] = 3; },
       "objects[0].objects[0].inventory[1].inventory: the game reads no inventory of a container here"},
      {[](json& d) { d["objects"][0]["objects"][0]["inventory"][1].erase("inventory"); },
       "objects[0].objects[0].inventory[1].inventoryCount: the inventory lacks 1 of the entries"},
      {[](json& d) { d["objects"][0]["objects"][0]["inventoryCount"] = 1; }, "objects[0].objects[0].inventory[1]"},
      {[](json& d) { d["objects"][0]["objects"][0]["inventory"][0]["hex"] = 5; }, "objects[0].objects[0].inventory[0].hex"},
      {[](json& d) { d["objects"][0]["objects"][0]["inventory"][0]["inventory"] = json::array(); },
       "objects[0].objects[0].inventory[0].inventory"},
      {[](json& d) {
         // Turns a copy of the ammunition entry into a critter and puts it first in the inventory.
         // With the count raised to 3, the game would read the entries after it as the critter's
         // own.
         json& owner = d["objects"][0]["objects"][0];
         json critter = owner["inventory"][0];
         critter.erase("ammoAmount");
         critter.erase("kind");
         critter.update({{"pid", "0x01000002"}, {"aiPacket", 0}, {"groupId", 0}, {"hitPoints", 0}});
         owner["inventory"].insert(owner["inventory"].begin(), critter);
         owner["inventoryCount"] = 3;
       },
       "objects[0].objects[0].inventory[0]: the game reads the entries after this critter"},
      {[](json& d) { d["objects"][0]["objects"][0]["inventory"][1]["inventory"][0].erase("quantity"); },
       "objects[0].objects[0].inventory[1].inventory[0]: \"quantity\" is missing"},
      {[](json& d) { d["objects"][1]["objects"][0]["ammoPid"] = "0xZZ"; }, "objects[1].objects[0].ammoPid"},
  };
  // Each case gets a fresh copy of base, so the edits never add up.
  for (const Case& c : cases) {
    json broken = base;
    c.breakIt(broken);
    EXPECT_EQ(Import(broken.dump()), "") << c.path;
    EXPECT_NE(problem_.find(c.path), std::string::npos) << c.path << " -> " << problem_;
    // The problem must begin with the path. A root path (leading ':') follows an empty prefix, so
    // it is only required somewhere in the text.
    EXPECT_TRUE(problem_.rfind(c.path, 0) == 0 || c.path[0] == ':') << problem_;
  }
  // Truncated text is refused as "not JSON: " before any field is checked.
  EXPECT_EQ(Import("{\"format\": "), "");
  EXPECT_EQ(problem_.rfind("not JSON: ", 0), 0u) << problem_;
}

// A member given twice, or a raw offset spelled another way than "0x3c" (a second key for the
// same word), is refused with its path: which copy wins is not for the reader to choose.
TEST_F(MapJsonTest, MembersGivenTwiceAndOffsetsSpelledAnotherWayAreRefused) {
  // Same SmallMap export as the previous test. Each case edits a copy of it.
  const json base = json::parse(Export(WriteMap(SmallMap())));
  struct Case {
    std::function<void(json&)> edit;
    std::string twice;  // written in the text where the edit put the member "~"
    std::string path;
  };
  // An nlohmann::json object cannot hold a key twice. So each edit places a "~": 0 marker, and
  // after dump() the marker text is replaced with the duplicate member as raw text.
  const Case cases[] = {
      {[](json& d) { d["objects"][0]["objects"][1]["~"] = 0; }, R"("pid":"0x00000063")",
       "objects[0].objects[1].pid: the member is given twice"},
      {[](json& d) { d["header"]["~"] = 0; }, R"("version":19)", "header.version: the member"},
      {[](json& d) { d["~"] = 0; }, R"("globals":[])", "globals: the member is given twice"},
      {[](json& d) { d["scripts"][4]["entries"][0]["~"] = 0; }, R"("script":3)",
       "scripts[4].entries[0].script: the member"},
      {[](json& d) { d["header"]["rest"]["0x40"] = 1, d["header"]["rest"]["~"] = 0; }, R"("0x40":2)",
       "header.rest.0x40: the member is given twice"},
      {[](json& d) { d["objects"][0]["objects"][1]["raw"]["0x30"] = 1, d["objects"][0]["objects"][1]["raw"]["~"] = 0; },
       R"("0x30":2)", "objects[0].objects[1].raw.0x30: the member is given twice"},
      {[](json& d) { d["header"]["rest"]["0x3C"] = 1; }, "", "header.rest.0x3C: an offset is written"},
      {[](json& d) { d["header"]["rest"]["0x03c"] = 1; }, "", "header.rest.0x03c: an offset is written"},
      {[](json& d) { d["objects"][0]["objects"][1]["raw"]["0x030"] = 1; }, "",
       "objects[0].objects[1].raw.0x030: an offset is written"},
  };
  for (const Case& c : cases) {
    json edited = base;
    c.edit(edited);
    std::string text = edited.dump();
    const std::size_t mark = text.find(R"("~":0)");
    // 5 is the length of "~":0, which dump() writes with no spaces.
    if (mark != std::string::npos) text.replace(mark, 5, c.twice);
    EXPECT_EQ(Import(text), "") << c.path;
    // Only the problem's prefix is checked, so these expected paths may stop partway through the
    // message.
    EXPECT_EQ(problem_.rfind(c.path, 0), 0u) << c.path << " -> " << problem_;
  }
  json plain = base;
  // Lowercase, two-digit spellings like the export's own are accepted even when their values
  // change.
  plain["header"]["rest"]["0x3c"] = 1;
  plain["objects"][0]["objects"][1]["raw"]["0x30"] = 1;
  EXPECT_NE(Import(plain.dump()), "") << "the export's own spelling: " << problem_;
}

// The demo game, written once for the tests of this suite.
class DemoMapJsonTest : public ::testing::Test {
 protected:
  // Writes the demo data once for the whole suite. An ASSERT failure here only stops the set-up.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(dir_->File("demo"), error)) << error;
  }
  // Deletes the directory object after the suite's last test and resets the pointer.
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static test::TempDir* dir_;
};

test::TempDir* DemoMapJsonTest::dir_ = nullptr;

TEST_F(DemoMapJsonTest, EveryDemoMapComesBackByteForByte) {
  // Two maps from the second demo game and one from the first.
  for (const auto& [game, map] : {std::pair{"ashvale2", "millbrk.map"},
                                  std::pair{"ashvale2", "ashgrove.map"},
                                  std::pair{"ashvale1", "hollow.map"}}) {
    SCOPED_TRACE(map);
    // A fresh workspace for each map, pointed at its own game directory with data under "data".
    test::WorkspaceFixture installed;
    installed.utilities.gamePath = dir_->File("demo/" + std::string(game));
    installed.utilities.dataPath = installed.utilities.gamePath + "/data";
    ASSERT_TRUE(installed.workspace.InitWorkspace());
    const std::string bytes =
        test::ReadFileBytes(installed.utilities.dataPath + "/maps/" + map);
    std::string text, back, problem;
    // Uses the free functions directly, since the fixture's MapFixture game is not the demo.
    ASSERT_TRUE(ExportMapJson(bytes, installed.workspace, text, problem)) << problem;
    ASSERT_TRUE(ImportMapJson(text, installed.workspace, back, problem)) << problem;
    EXPECT_EQ(back, bytes);
  }
}

}  // namespace
}  // namespace hexlor
