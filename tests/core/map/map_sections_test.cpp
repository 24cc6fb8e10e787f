// The header, tile and script sections of a map file.
#include <gtest/gtest.h>

#include "core/map/map_header.h"
#include "core/map/script_buf.h"
#include "core/map/tile_set.h"
#include "core/platform/byte_order.h"
#include "writers/map_writer.h"

namespace hexlor {
namespace {

// Writes a whole map with the given version, flags and variable counts, then keeps only the first
// 236 bytes plus 4 per variable, so that only the header and its variables remain; for example, 2
// globals and 1 local give 236 + 12 = 248 bytes.
std::string HeaderBytes(std::int32_t version, std::uint32_t flags, std::uint32_t globals = 0,
                        std::uint32_t locals = 0) {
  MapFile map;
  map.version = version;
  map.name = "town.map";
  map.flags = flags;
  // Globals and locals get different fill words, so a save that swapped or reordered the two lists
  // would not reproduce the input bytes.
  map.globalVars.assign(globals, 0x11111111);
  map.localVars.assign(locals, 0x22222222);
  const std::string bytes = WriteMap(map);  // header, variables, no cells, empty sections
  return bytes.substr(0, 236 + 4 * (globals + locals));
}

// Reads a CMap straight from the bytes; when out is given, the reader's state after the read is
// copied there so the caller can check Problem() or Position().
CMap ReadHeader(const std::string& bytes, MapReader* out = nullptr) {
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  CMap map(reader);
  if (out != nullptr) *out = reader;
  return map;
}

TEST(MapHeaderTest, ElevationBitsDecideTheGeometry) {
  // Bit 0x02, 0x04, 0x08 set: elevation 0, 1, 2 absent; the other bits play no part.
  const std::pair<std::uint32_t, std::vector<int>> cases[] = {
      {0x00, {0, 1, 2}}, {0x01, {0, 1, 2}}, {0xF0, {0, 1, 2}}, {0x02, {1, 2}},
      {0x04, {0, 2}},    {0x06, {2}},       {0x08, {0, 1}},    {0x09, {0, 1}},
      {0x0A, {1}},       {0x0C, {0}},       {0x0D, {0}},       {0x0E, {}},
      {0xFF, {}},
  };
  // Each flag value is read through a version 20 header without variables; the map fails exactly
  // when the three elevation bits leave no elevation present.
  for (const auto& [flags, present] : cases) {
    // An empty reader that ReadHeader overwrites with the state it ends in.
    MapReader reader(nullptr, 0);
    const CMap map = ReadHeader(HeaderBytes(20, flags), &reader);
    EXPECT_EQ(map.failed, present.empty()) << flags;
    if (!present.empty()) {
      EXPECT_EQ(map.PresentElevations(), present) << flags;
      EXPECT_EQ(map.elevations, static_cast<int>(present.size())) << flags;
      // Each present elevation adds 100 rows to a 100-wide grid; for example, flags 0x06 leave
      // only elevation 2, so there are 100 rows.
      EXPECT_EQ(map.rows, map.elevations * 100);
      EXPECT_EQ(map.width, 100);
      for (int e = 0; e < 3; ++e) {
        // HasElevation must agree with the list for every elevation 0..2, including the absent
        // ones.
        EXPECT_EQ(map.HasElevation(e), std::count(present.begin(), present.end(), e) == 1);
      }
    } else {
      EXPECT_NE(reader.Problem().find("leave the map without elevations"), std::string::npos)
          << reader.Problem();
      // The refusal must name offset 40 as well as the reason.
      EXPECT_NE(reader.Problem().find("at offset 40"), std::string::npos) << reader.Problem();
    }
  }
}

TEST(MapHeaderTest, VariablesFollowTheHeaderGlobalsFirstAndSaveUnchanged) {
  // Flags 0x0C clear elevations 1 and 2 and keep elevation 0; 2 globals and 1 local follow the
  // header.
  std::string bytes = HeaderBytes(19, 0x0C, 2, 1);
  ASSERT_EQ(bytes.size(), 248u);
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const CMap map(reader);
  ASSERT_FALSE(map.failed);
  // The reader stops right after the last variable, where the tile section would begin.
  EXPECT_EQ(reader.Position(), 248u);
  EXPECT_EQ(map.globalVarCount, 2);
  EXPECT_EQ(map.localVarCount, 1);
  // Version 19 gives the "[ASHVALE 1]" prefix, and the line lists locals before globals.
  EXPECT_EQ(map.InformationLine(), "[ASHVALE 1] town.map :: 1 local var(s) :: 2 global var(s)");
  std::string saved;
  map.Save(saved);
  // Saving a header read unchanged must give back exactly the bytes it was read from.
  EXPECT_EQ(saved, bytes);
  // Versions 0, 20 and 21 all take the "[ASHVALE 2]" prefix.
  for (std::int32_t version : {0, 20, 21}) {
    EXPECT_EQ(ReadHeader(HeaderBytes(version, 0)).InformationLine().substr(0, 12), "[ASHVALE 2] ");
  }
}

TEST(MapHeaderTest, RefusesHeadersAndVariablesThatDoNotFit) {
  std::string negative = HeaderBytes(20, 0);
  // The expected message reads this all-ones word at 0x30 as a global variable count of -1.
  WriteBE32(negative.data() + 0x30, 0xFFFFFFFF);
  std::string huge = HeaderBytes(20, 0);
  // The expected message reads 0x40000000 at 0x20 as the local count 1073741824, far more than the
  // bytes can hold.
  WriteBE32(huge.data() + 0x20, 0x40000000);
  // 100 bytes stop inside the 236-byte header, and 240 bytes hold only one of the two announced
  // globals.
  const std::pair<std::string, std::string> cases[] = {
      {HeaderBytes(20, 0).substr(0, 100), "the file ends inside the map header"},
      {HeaderBytes(20, 0, 2, 0).substr(0, 240), "global variable count 2 runs past the end"},
      {negative, "global variable count -1 is negative"},
      {huge, "local variable count 1073741824 runs past the end"},
  };
  for (const auto& [bytes, message] : cases) {
    // Each case gets a fresh reader, so one case's problem text cannot satisfy the next case's
    // check.
    MapReader reader(nullptr, 0);
    EXPECT_TRUE(ReadHeader(bytes, &reader).failed);
    EXPECT_NE(reader.Problem().find(message), std::string::npos) << reader.Problem();
  }
}

// Three elevations of cells whose roof and floor fields both hold 0xF001.
std::string MarkedCells() {
  // Three elevations of 10000 cells at 4 bytes each give 120000 bytes.
  std::string cells(3 * 10000 * 4, '\0');
  // Every 32-bit cell holds the roof in its upper 16 bits and the floor in its lower 16, as the
  // saved word 0x0007F001 below shows.
  for (std::size_t i = 0; i < cells.size(); i += 4) WriteBE32(cells.data() + i, 0xF001F001);
  return cells;
}

// The members are initialised in declaration order: the cells exist before the reader points at
// them, and the reader exists before the tile set reads from it.
class TileSetTest : public ::testing::Test {
 protected:
  std::string cells_ = MarkedCells();
  MapReader reader_{reinterpret_cast<const std::uint8_t*>(cells_.data()), cells_.size()};
  CTileSet tiles_{reader_, ElevationSet::All(), nullptr};
};

TEST_F(TileSetTest, RoofsAreStoredTwoRightThreeDownOfTheirFloor) {
  ASSERT_FALSE(tiles_.failed);
  EXPECT_EQ(tiles_.CellCount(), 30000);
  // Roof (10, 20) on elevation 1 is stored at x + 2 = 12 and y + 3 + 100 = 123.
  tiles_.SetRoof(10, 20, 1, 7);
  EXPECT_EQ(tiles_.GetRoof(12, 123), 7);
  // Setting a roof rewrites only the upper half of the cell word.
  EXPECT_EQ(tiles_.GetFloor(12, 123), 0xF001) << "the floor field keeps its upper bits";
  tiles_.SetFloor(10, 20, 1, 8);
  // Floors take no shift: (10, 20) on elevation 1 is row 120.
  EXPECT_EQ(tiles_.GetFloor(10, 120), 8);
  EXPECT_EQ(tiles_.GetRoof(10, 120), 0xF001);
  // Coordinates off the grid read back as the empty tile instead of failing.
  EXPECT_EQ(tiles_.GetFloor(-1, 0), CTileSet::kEmptyTile);
  std::string saved;
  tiles_.Save(saved);
  EXPECT_EQ(saved.size(), 120000u);
  // Cell (12, 123) starts at byte (123 * 100 + 12) * 4 = 49248, and it holds roof 7 over the
  // untouched floor 0xF001.
  EXPECT_EQ(ReadBE32(saved.data() + (123 * 100 + 12) * 4), 0x0007F001u);
}

// Cells a draw or a fill must not reach: off the grid, or in another elevation's rows.
TEST_F(TileSetTest, EditsStayInsideTheAddressedElevation) {
  // A saved snapshot taken before the edits, compared row by row below.
  const std::string before = [&] {
    std::string bytes;
    tiles_.Save(bytes);
    return bytes;
  }();
  tiles_.SetRoof(98, 5, 0, 9);    // roof cell x = 100: off the grid
  tiles_.SetRoof(5, 97, 0, 9);    // roof cell (7, 100): the first row of elevation 1
  tiles_.SetRoof(-3, 10, 1, 9);   // roof cell x = -1
  tiles_.SetFloor(5, 100, 0, 9);  // floor cell (5, 100): elevation 1
  tiles_.SetFloor(5, -1, 1, 9);   // floor cell (5, 99): elevation 0
  tiles_.SetFloor(100, 5, 0, 9);
  tiles_.FillFloor({-5, 190, 200, 205}, 1, 9);  // rows 190..205 asked of elevation 1
  tiles_.FillRoof({-5, 95, 200, 120}, 0, 9);    // shifted past elevation 0's last row
  std::string after;
  tiles_.Save(after);
  std::vector<int> changedRows;
  // Each row is 100 cells of 4 bytes, so row r occupies bytes 400r to 400r + 399 of the save.
  for (int row = 0; row < 300; ++row) {
    if (before.compare(row * 400, 400, after, row * 400, 400) != 0) changedRows.push_back(row);
  }
  // Only the two fills change anything, clipped to rows 95..99 and 190..199; every single-cell
  // edit that would leave the grid or its elevation is dropped.
  EXPECT_EQ(changedRows, (std::vector<int>{95, 96, 97, 98, 99, 190, 191, 192, 193, 194, 195, 196,
                                           197, 198, 199}));
  EXPECT_EQ(tiles_.GetFloor(0, 199), 9);
  EXPECT_EQ(tiles_.GetFloor(99, 190), 9);
  // A floor fill leaves the roof halves of its cells as they were.
  EXPECT_EQ(tiles_.GetRoof(99, 190), 0xF001);
  EXPECT_EQ(tiles_.GetRoof(0, 95), 9);
  EXPECT_EQ(tiles_.GetFloor(0, 95), 0xF001);
}

TEST_F(TileSetTest, SelectedAreasAreFilledWithinTheirElevation) {
  // A roof area over floor rows 97..99 of elevation 0 is stored shifted to rows 100..102;
  // deleting it must not touch elevation 1's roofs.
  tiles_.SelectArea(CTileSet::Selection::kRoof, {10, 97, 12, 99}, 0);
  // The roof selection is kept in stored coordinates, shifted by (+2, +3): {10, 97, 12, 99}
  // becomes {12, 100, 14, 102}.
  EXPECT_EQ(tiles_.roofSelection, (TileArea{12, 100, 14, 102}));
  // Rows 100..102 belong to elevation 1, so deleting a selection made on elevation 0 changes
  // nothing there.
  tiles_.DeleteSelectedArea();
  EXPECT_EQ(tiles_.GetRoof(12, 100), 0xF001);
  EXPECT_EQ(tiles_.GetRoof(14, 102), 0xF001);
  // The same area one elevation up is inside it, and so is filled.
  tiles_.SelectArea(CTileSet::Selection::kRoof, {10, 197, 12, 199}, 1);
  // Stored at rows 200..202, this selection lies wholly outside elevation 1, yet FillSelectedArea
  // still reports true.
  EXPECT_TRUE(tiles_.FillSelectedArea(6));
  EXPECT_EQ(tiles_.GetRoof(12, 200), 0xF001) << "elevation 2 untouched";
  // Rows 95..96 shift to 98..99, which stay inside elevation 0, so the whole area is filled.
  tiles_.SelectArea(CTileSet::Selection::kRoof, {10, 95, 12, 96}, 0);
  EXPECT_TRUE(tiles_.FillSelectedArea(6));
  EXPECT_EQ(tiles_.GetRoof(12, 98), 6);
  EXPECT_EQ(tiles_.GetRoof(14, 99), 6);
  // A floor area dragged above the map's top edge keeps to elevation 2's own rows.
  tiles_.SelectArea(CTileSet::Selection::kFloor, {0, 190, 3, 201}, 2);
  EXPECT_TRUE(tiles_.FillSelectedArea(5));
  EXPECT_EQ(tiles_.GetFloor(0, 199), 0xF001);
  EXPECT_EQ(tiles_.GetFloor(3, 201), 5);
  tiles_.ClearFloorSelection();
  // With the floor selection cleared, FillSelectedArea reports false even though a roof area was
  // selected before it.
  EXPECT_FALSE(tiles_.FillSelectedArea(5));
}

TEST_F(TileSetTest, SelectedAreasAreDeletedWithTheEmptyTile) {
  tiles_.SelectArea(CTileSet::Selection::kFloor, {3, 204, 5, 206}, 2);
  // Floor selections are stored unshifted.
  EXPECT_EQ(tiles_.floorSelection, (TileArea{3, 204, 5, 206}));
  tiles_.DeleteSelectedArea();
  // Deleted cells read 1 in the field the selection addresses.
  EXPECT_EQ(tiles_.GetFloor(3, 204), 1);
  EXPECT_EQ(tiles_.GetFloor(5, 206), 1);
  EXPECT_EQ(tiles_.GetFloor(6, 206), 0xF001);
  EXPECT_EQ(tiles_.floorSelection, (TileArea{3, 204, 5, 206})) << "deleting keeps the selection";

  tiles_.SelectArea(CTileSet::Selection::kRoof, {3, 4, 5, 6}, 0);
  // The roof selection is shifted by (+2, +3) and becomes the current selection kind.
  EXPECT_EQ(tiles_.roofSelection, (TileArea{5, 7, 7, 9}));
  EXPECT_EQ(tiles_.selectionKind, CTileSet::Selection::kRoof);
  tiles_.DeleteSelectedArea();
  EXPECT_EQ(tiles_.GetRoof(5, 7), 1);
  EXPECT_EQ(tiles_.GetRoof(7, 9), 1);
  // The cell just left of the area keeps its roof.
  EXPECT_EQ(tiles_.GetRoof(4, 7), 0xF001);
  tiles_.ClearRoofSelection();
  // Clearing the roof selection resets the selection kind to none.
  EXPECT_EQ(tiles_.selectionKind, CTileSet::Selection::kNone);
}

TEST(TileSetReadTest, ShortTileSectionIsRefused) {
  // Flags 0x0C leave one elevation, which needs 40000 bytes; 39999 is one byte short.
  const std::string cells(39999, '\0');
  MapReader reader(reinterpret_cast<const std::uint8_t*>(cells.data()), cells.size());
  EXPECT_TRUE(CTileSet(reader, ElevationSet::FromFlags(0x0C), nullptr).failed);
  EXPECT_NE(reader.Problem().find("tile section"), std::string::npos);
}

TEST(TileSetReadTest, AbsentElevationsHoldNoCellsAndCanBeAddedBetween) {
  // Elevations 0 and 2: the section holds elevation 0's cells (floor 5), then elevation 2's
  // (floor 6).
  std::string cells(2 * 40000, '\0');
  // Elevation 0's 40000 bytes hold floor 5 and the next 40000 hold floor 6, both under roof 1.
  for (std::size_t i = 0; i < cells.size(); i += 4) {
    WriteBE32(cells.data() + i, i < 40000 ? 0x00010005 : 0x00010006);
  }
  MapReader reader(reinterpret_cast<const std::uint8_t*>(cells.data()), cells.size());
  CTileSet tiles(reader, ElevationSet::FromFlags(0x04), nullptr);
  ASSERT_FALSE(tiles.failed);
  // Two present elevations take exactly 2 * 40000 bytes; no space is read for elevation 1.
  EXPECT_EQ(reader.Position(), 80000u);
  EXPECT_EQ(tiles.GetFloor(7, 99), 5);
  EXPECT_EQ(tiles.GetFloor(7, 100), CTileSet::kEmptyTile) << "elevation 1 has no cells";
  // Row 250 is row 50 of elevation 2, which comes from the second block of the section.
  EXPECT_EQ(tiles.GetFloor(7, 250), 6);
  // Both edits address the absent elevation 1 and are dropped.
  tiles.SetFloor(7, 50, 1, 9);
  tiles.FillFloor({0, 100, 99, 199}, 1, 9);
  // Floor (99, 99) on elevation 2 is cell (99, 299), the last of the section.
  tiles.SetFloor(99, 99, 2, 8);
  std::string saved;
  tiles.Save(saved);
  ASSERT_EQ(saved.size(), 80000u);
  // Byte 79996 starts the last cell, which holds roof 1 over the new floor 8.
  EXPECT_EQ(ReadBE32(saved.data() + 79996), 0x00010008u) << "the last cell is elevation 2's last";
  EXPECT_EQ(saved.substr(0, 40000), cells.substr(0, 40000)) << "elevation 1's edits went nowhere";

  // Elevation 2 is already present, so it cannot be inserted again.
  EXPECT_FALSE(tiles.InsertElevation(2, 1, 1));
  // Elevation 1 is added with floor 3 and roof 4 in every cell, raising the count from 20000 to
  // 30000 cells.
  EXPECT_TRUE(tiles.InsertElevation(1, 3, 4));
  EXPECT_EQ(tiles.CellCount(), 30000);
  EXPECT_EQ(tiles.GetFloor(7, 150), 3);
  EXPECT_EQ(tiles.GetRoof(7, 150), 4);
  // Elevation 2's earlier edit survives the insertion at the same row.
  EXPECT_EQ(tiles.GetFloor(99, 299), 8);
  saved.clear();
  tiles.Save(saved);
  // The inserted elevation's first cell starts at byte 40000, right after elevation 0's cells.
  EXPECT_EQ(ReadBE32(saved.data() + 40000), 0x00040003u) << "elevation 1 comes between";
  EXPECT_TRUE(tiles.RemoveElevation(0));
  // A second removal of the same elevation is refused.
  EXPECT_FALSE(tiles.RemoveElevation(0));
  EXPECT_EQ(tiles.CellCount(), 20000);
  EXPECT_EQ(tiles.GetFloor(7, 50), CTileSet::kEmptyTile);
  EXPECT_EQ(tiles.GetFloor(7, 150), 3);
  // Bit 0x02 marks elevation 0 as absent, so 1 and 2 remain.
  EXPECT_EQ(tiles.Elevations(), ElevationSet::FromFlags(0x02));
}

// The script section written by the map writer with the given entries per type.
std::string ScriptSection(const std::array<std::vector<MapScript>, 5>& scripts) {
  // Flags 0x0C keep one elevation, so the header is followed directly by the script section.
  MapFile map;
  map.flags = 0x0C;
  map.scripts = scripts;
  const std::string bytes = WriteMap(map);
  // Skips the 236-byte header and drops the trailing 16 bytes, which the comment gives as the four
  // object counts.
  return bytes.substr(236, bytes.size() - 236 - 16);  // no cells; objects: 4 counts
}

std::vector<MapScript> Scripts(int type, int count) {
  std::vector<MapScript> scripts;
  for (int i = 0; i < count; ++i) scripts.push_back(MakeMapScript(type, i, 100 + i));
  return scripts;
}

using ScriptsByType = std::array<std::vector<MapScript>, 5>;

// Only the chosen type gets entries; the other four lists stay empty.
ScriptsByType OfType(int type, int count) {
  ScriptsByType scripts;
  scripts[type] = Scripts(type, count);
  return scripts;
}

TEST(ScriptBufTest, SavesInBlocksOf16WithFillerSlots) {
  ScriptsByType mixed = OfType(0, 2);
  mixed[2] = Scripts(2, 1);
  // Sizes: 5 type counts take 20 bytes; each block holds 16 slots, filler slots take 64 bytes, and
  // each block ends with 8 bytes. For example, 17 type 3 entries fill one block (16 * 64 + 8) and
  // start a second (64 + 15 * 64 + 8).
  const std::pair<ScriptsByType, std::size_t> cases[] = {
      {ScriptsByType{}, 20},
      {OfType(4, 3), 20 + 192 + 832 + 8},
      {OfType(1, 1), 20 + 72 + 960 + 8},
      {OfType(3, 16), 20 + 1024 + 8},
      {OfType(3, 17), 20 + 1024 + 8 + 64 + 960 + 8},
      {mixed, 20 + 1032 + 68 + 15 * 64 + 8},
  };
  for (const auto& [scripts, size] : cases) {
    const std::string section = ScriptSection(scripts);
    ASSERT_EQ(section.size(), size);
    MapReader reader(reinterpret_cast<const std::uint8_t*>(section.data()), section.size());
    const CScriptBuf buffer(reader);
    ASSERT_FALSE(buffer.failed) << reader.Problem();
    // The reader must consume the whole section and no more.
    EXPECT_EQ(reader.Position(), size);
    std::string saved;
    buffer.Save(saved);
    EXPECT_EQ(saved, section);
  }
}

// The section's bytes written out by hand, so that the reader, the editor's writer and the
// map writer are all held to the file format rather than to each other.
TEST(ScriptBufTest, ReadsAndWritesBytesWrittenOutByHand) {
  // Packs a word big-endian, independently of ReadBE32 and WriteBE32.
  const auto be32 = [](std::uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  std::string section = be32(0);                      // type 0: no entries
  section += be32(1);                                 // type 1: one spatial entry of 18 words
  section += be32(0x01000007) + be32(0xA);            // id, a word of its own
  section += be32(0x20015A3B);                        // place: elevation 1, hex 23099, bit 16
  section += be32(3) + be32(0x10) + be32(12);         // radius, flags, script
  section += std::string(12 * 4, '\x5A');
  section += std::string(15 * 64, '\xCC');           // the block's 15 free slots
  section += be32(1) + be32(0);                       // entries in the block, check word
  section += be32(1);                                 // type 2: one timer entry of 17 words
  section += be32(0x02000000) + be32(0xB) + be32(600) + be32(0x20) + be32(4);  // time, flags, script
  section += std::string(12 * 4, '\x5B') + std::string(15 * 64, '\xCC') + be32(1) + be32(0);
  section += be32(0) + be32(0);                       // types 3, 4
  // 12 bytes hold the three empty counts, type 1's count and block take 4 + 72 + 960 + 8 = 1044
  // bytes, and type 2's take 4 + 68 + 960 + 8 = 1040.
  ASSERT_EQ(section.size(), 12 + 1044u + 1040u);

  MapReader reader(reinterpret_cast<const std::uint8_t*>(section.data()), section.size());
  const CScriptBuf buffer(reader);
  ASSERT_FALSE(buffer.failed) << reader.Problem();
  ASSERT_EQ(buffer.Count(1), 1);
  const ScriptEntry spatial = buffer.Entry(1, 0);
  EXPECT_EQ(spatial.Id(), 0x01000007u);
  EXPECT_EQ(spatial.ScriptNumber(), 12u);
  EXPECT_EQ(spatial.Hex(), 23099);
  EXPECT_EQ(spatial.Elevation(), 1);
  EXPECT_EQ(spatial.Radius(), 3);
  // MaxNumber comes from the low part of the id, 7 in 0x01000007.
  EXPECT_EQ(buffer.MaxNumber(1), 7);
  const ScriptEntry timer = buffer.Entry(2, 0);
  EXPECT_EQ(timer.Time(), 600u);
  EXPECT_EQ(timer.ScriptNumber(), 4u);
  std::string saved;
  buffer.Save(saved);
  EXPECT_EQ(saved, section);

  ScriptsByType scripts;
  scripts[1] = {MakeSpatialScript(7, 23099, 1, 3, 12)};
  // The builder's entry is patched word by word to match the hand-written bytes: word 1, the
  // place's bit 16, the flags word and the 12 trailing words of 0x5A.
  scripts[1][0].words[1] = 0xA;
  scripts[1][0].words[2] |= 0x10000;
  scripts[1][0].words[4] = 0x10;
  for (std::size_t w = 6; w < 18; ++w) scripts[1][0].words[w] = 0x5A5A5A5A;
  scripts[2] = {MakeTimerScript(0, 600, 4)};
  // The timer entry is patched the same way: word 1, the flags in word 3 and the 12 trailing words
  // of 0x5B.
  scripts[2][0].words[1] = 0xB;
  scripts[2][0].words[3] = 0x20;
  for (std::size_t w = 5; w < 17; ++w) scripts[2][0].words[w] = 0x5B5B5B5B;
  EXPECT_EQ(ScriptSection(scripts), section) << "the map writer writes the same bytes";
}

TEST(ScriptBufTest, NewScriptsNumberOnAndEntriesWithoutScriptAreLeftOut) {
  // Six type 4 entries get the ids 0..5.
  const std::string section = ScriptSection(OfType(4, 6));
  MapReader reader(reinterpret_cast<const std::uint8_t*>(section.data()), section.size());
  CScriptBuf buffer(reader);
  EXPECT_EQ(buffer.MaxNumber(4), 5);
  // A new id is the type shifted into the top byte with the largest number plus one; an empty type
  // starts at 0.
  EXPECT_EQ(buffer.NewScript(4), 0x04000006u);
  EXPECT_EQ(buffer.NewScript(3), 0x03000000u);
  EXPECT_EQ(buffer.Count(4), 7);
  buffer.SetScriptNumber(0x04000006u, 42);
  // This entry loses its script, so Save leaves it out.
  buffer.SetScriptNumber(0x04000002u, CScriptBuf::kNoScript);
  EXPECT_EQ(buffer.Entry(4, 6).ScriptNumber(), 42u);
  std::string saved;
  buffer.Save(saved);
  // Type 3: its new entry still has no script, so only its count 0 is written.
  const std::size_t type4 = 16;
  // Byte 12 is type 3's count, after the 4-byte counts of the empty types 0..2.
  EXPECT_EQ(ReadBE32(saved.data() + 12), 0u);
  EXPECT_EQ(ReadBE32(saved.data() + type4), 6u) << "one left out, one added";
  // The third saved slot holds id 3, because entry 2 was dropped.
  EXPECT_EQ(ReadBE32(saved.data() + type4 + 4 + 2 * 64), 0x04000003u);
}

// Each type keeps its script number in its own word: saving leaves out the entries whose
// number is -1 there, whatever their other words hold, and a new number goes there.
TEST(ScriptBufTest, TheScriptNumberIsWhereTheTypeKeepsIt) {
  ScriptsByType scripts;
  // The radius of -1 in the first entry does not drop it; only the -1 in the second entry's script
  // word does.
  scripts[1] = {MakeSpatialScript(0, 4010, 0, -1, 5), MakeSpatialScript(1, 4011, 0, 2, -1)};
  // A time of all ones does not drop the first timer; the second has no script.
  scripts[2] = {MakeTimerScript(0, 0xFFFFFFFF, 6), MakeTimerScript(1, 100, -1)};
  scripts[2][0].words[3] = 0xFFFFFFFF;  // the flags
  scripts[3] = {MakeMapScript(3, 0, -1), MakeMapScript(3, 1, 7)};
  const std::string section = ScriptSection(scripts);
  MapReader reader(reinterpret_cast<const std::uint8_t*>(section.data()), section.size());
  CScriptBuf buffer(reader);
  ASSERT_FALSE(buffer.failed) << reader.Problem();
  std::string saved;
  buffer.Save(saved);
  ScriptsByType kept;
  kept[1] = {scripts[1][0]};
  kept[2] = {scripts[2][0]};
  kept[3] = {scripts[3][1]};
  // Save must match the writer's output for the three kept entries alone.
  EXPECT_EQ(saved, ScriptSection(kept));

  buffer.SetScriptNumber(0x01000001, 9);
  buffer.SetScriptNumber(0x02000001, 8);
  EXPECT_EQ(buffer.Entry(1, 1).ScriptNumber(), 9u);
  EXPECT_EQ(buffer.Entry(1, 1).Radius(), 2) << "the radius stays";
  EXPECT_EQ(buffer.Entry(1, 1).Hex(), 4011);
  EXPECT_EQ(buffer.Entry(2, 1).ScriptNumber(), 8u);
  EXPECT_EQ(buffer.Entry(2, 1).Time(), 100u);
  // Word(0x0C) reads byte offset 12, word 3, which holds the timer's flags.
  EXPECT_EQ(buffer.Find(0x02000001)->Word(0x0C), scripts[2][1].words[3]) << "the flags stay";
  const std::uint32_t made = buffer.NewScript(1);
  EXPECT_FALSE(buffer.Find(made)->HasScript());
  // A new spatial entry starts with no script and radius 0.
  EXPECT_EQ(buffer.Find(made)->Radius(), 0);
  EXPECT_FALSE(buffer.Find(0x01000009).has_value());
}

TEST(ScriptBufTest, CountsBeyondTheFileAreRefused) {
  std::string section = ScriptSection(OfType(3, 2));
  // 40 entries would need three blocks of 16, but the section holds one; byte 12 is type 3's
  // count.
  WriteBE32(section.data() + 12, 40);  // three blocks claimed, one there
  MapReader reader(reinterpret_cast<const std::uint8_t*>(section.data()), section.size());
  EXPECT_TRUE(CScriptBuf(reader).failed);
  EXPECT_NE(reader.Problem().find("script count 40 of type 3 runs past the end of the file at offset 12"),
            std::string::npos)
      << reader.Problem();
}

}  // namespace
}  // namespace hexlor
