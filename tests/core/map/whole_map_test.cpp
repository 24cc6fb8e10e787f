// New maps and the changes to a map as a whole: name, player start, script, header words,
// variables and elevations.
#include <gtest/gtest.h>

#include "core/map/map_document.h"
#include "core/map/new_map.h"
#include "core/platform/byte_order.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// Lowercase hex, two digits per byte with the high nibble first, so byte layouts compare as
// readable text.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

TEST(NewMapTest, HeaderLayoutByHand) {
  NewMapOptions options;
  options.version = 19;
  options.elevations = ElevationSet::FromFlags(0x04);  // elevations 0 and 2
  options.name = "town.map";
  options.floorTile = 7;
  options.start = {10, 20, 2, 3};
  std::string bytes;
  std::string problem;
  ASSERT_TRUE(NewMapBytes(options, bytes, problem)) << problem;
  // 236-byte header, two elevations of 10000 four-byte cells, five empty script types (20) and the
  // object total with three elevation counts (16); no variables, as both counts are 0.
  ASSERT_EQ(bytes.size(), 236u + 2 * 40000 + 20 + 16);
  EXPECT_EQ(Hex(bytes.substr(0, 0x3C)),
            "00000013"                          // version 19
            "544f574e2e4d41500000000000000000"  // "TOWN.MAP", the rest of the 16 bytes 0
            "00000faa"                          // player start hex 20 * 200 + 10
            "00000002"                          // on elevation 2
            "00000003"                          // facing direction 3
            "00000000"                          // no local variables
            "ffffffff"                          // no map script
            "00000004"                          // flags: elevation 1 absent
            "00000000"                          // darkness
            "00000000"                          // no global variables
            "00000000"                          // map number
            "00000000");                        // time ticks
  // Every byte from 0x3C to the end of the header is zero.
  EXPECT_EQ(bytes.substr(0x3C, 236 - 0x3C), std::string(236 - 0x3C, '\0'));
  // Each cell is one big-endian word, roof 1 in the high half and floor 7 in the low half; the
  // first two cells are shown.
  EXPECT_EQ(Hex(bytes.substr(236, 8)), "0001000700010007") << "empty roof, floor tile 7";
  EXPECT_EQ(Hex(bytes.substr(236 + 80000)), std::string(2 * 36, '0'))
      << "five empty script types, then the object total and three empty elevations";
}

TEST(NewMapTest, OptionsOutOfRangeAreRefused) {
  auto with = [](auto change) {
    NewMapOptions options;
    change(options);
    return options;
  };
  // Each case changes one field of otherwise default options, so that field is the only reason for
  // the refusal.
  const std::pair<NewMapOptions, std::string> cases[] = {
      {with([](NewMapOptions& o) { o.version = 21; }), "version must be 19 or 20"},
      {with([](NewMapOptions& o) { o.elevations = ElevationSet::None(); }), "at least one elevation"},
      {with([](NewMapOptions& o) { o.name = "toolongname.map"; }), "is not a map name"},
      {with([](NewMapOptions& o) { o.name = "a b.map"; }), "is not a map name"},
      {with([](NewMapOptions& o) { o.name = ""; }), "is not a map name"},
      {with([](NewMapOptions& o) { o.floorTile = 4096; }), "beyond 4095"},
      {with([](NewMapOptions& o) { o.start.x = 200; }), "off the 200 x 200 grid"},
      {with([](NewMapOptions& o) { o.start.y = -1; }), "off the 200 x 200 grid"},
      {with([](NewMapOptions& o) {
         // Flag 0x02 leaves elevation 0 out, so a start on it is refused.
         o.elevations = ElevationSet::FromFlags(0x02);
         o.start.elevation = 0;
       }),
       "elevation 0, which the map does not have"},
      {with([](NewMapOptions& o) { o.start.direction = 6; }), "direction 6 is not 0 to 5"},
  };
  // A refusal must leave the output string as it was, neither cleared nor partly written.
  for (const auto& [options, message] : cases) {
    std::string bytes = "untouched";
    std::string problem;
    EXPECT_FALSE(NewMapBytes(options, bytes, problem)) << message;
    EXPECT_EQ(bytes, "untouched");
    EXPECT_NE(problem.find(message), std::string::npos) << problem;
  }
}

TEST(NewMapTest, NamesFollowTheEightDotThreeRules) {
  // Stored names are uppercased: a base of 1 to 8 characters, an optional extension of 1 to 3
  // after a single dot, with _ and - allowed.
  const std::pair<std::string, std::string> accepted[] = {
      {"town.map", "TOWN.MAP"}, {"A", "A"}, {"12345678.abc", "12345678.ABC"}, {"x_y-1.m", "X_Y-1.M"}};
  for (const auto& [text, stored] : accepted) {
    std::string name;
    std::string error;
    EXPECT_TRUE(NormalizeMapName(text, name, error)) << text << ": " << error;
    EXPECT_EQ(name, stored);
  }
  // Refused in turn: empty, no base, empty extension, a 9-character base, a 4-character extension,
  // a space, a second dot, a non-ASCII byte and an embedded NUL; the name is never written.
  for (const std::string& text : std::vector<std::string>{"", ".map", "town.", "123456789.map", "town.maps", "to wn.map",
                                 "a.b.c", "t\xe9te.map", std::string("a\0b", 3)}) {
    std::string name = "kept";
    std::string error;
    EXPECT_FALSE(NormalizeMapName(text, name, error)) << text;
    EXPECT_EQ(name, "kept");
  }
}

TEST(NewMapTest, EveryLayoutAndVersionOpensEmpty) {
  MapFixture fixture;
  // Seven flag sets: every combination of the absent bits 0x02, 0x04 and 0x08 except all three.
  for (std::uint32_t flags : {0x00u, 0x02u, 0x04u, 0x06u, 0x08u, 0x0Au, 0x0Cu}) {
    for (std::int32_t version : {19, 20}) {
      NewMapOptions options;
      options.version = version;
      options.elevations = ElevationSet::FromFlags(flags);
      // The start goes on the last present elevation, which each of these sets has.
      options.start.elevation = options.elevations.List().back();
      auto document = MapDocument::CreateNew(options, fixture.workspace, fixture.problem);
      ASSERT_NE(document, nullptr) << flags << ": " << fixture.problem;
      EXPECT_TRUE(document->Path().empty());
      EXPECT_EQ(document->header->version, version);
      EXPECT_EQ(document->header->Presence(), options.elevations);
      EXPECT_EQ(document->header->Name(), "NEWMAP.MAP");
      EXPECT_EQ(document->header->MapScript(), -1);
      EXPECT_EQ(document->objects->TotalCount(), 0);
      EXPECT_EQ(document->objects->Scripts().Count(4), 0);
      std::string bytes;
      ASSERT_TRUE(NewMapBytes(options, bytes, fixture.problem));
      // A new document serializes to exactly the bytes NewMapBytes makes from the same options.
      EXPECT_EQ(document->Serialize(), bytes);
    }
  }
  NewMapOptions refused;
  refused.version = 18;
  // Version 18 lies outside 19 and 20.
  EXPECT_EQ(MapDocument::CreateNew(refused, fixture.workspace, fixture.problem), nullptr);
  EXPECT_NE(fixture.problem.find("version"), std::string::npos);
}

// A two-elevation map (elevation 2 absent) whose flags also carry the saved game bit, with
// variables, scripts, objects and header bytes the editor never names.
class WholeMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0x09: bit 0x01 is the saved game bit, and 0x08 leaves elevation 2 out.
    map_ = MapFixture::EmptyMap(0x09);
    map_.globalVars = {1, 2};
    map_.localVars = {3};
    map_.scripts[4] = {MakeMapScript(4, 0, 2)};
    MapObject critter = MapFixture::Object(1, 1, 4010);
    critter.inventory = {{3, MapFixture::Object(0, proto::kAmmo, -1)}};
    map_.objects[0] = {critter, MapFixture::Object(3, 1, 5000)};
    map_.objects[1] = {MapFixture::Object(2, proto::kPortal, 300, 1)};
    bytes_ = WriteMap(map_);
    // Every header byte from 0x34 to 235 gets its own offset as its value, so a rewrite of any
    // byte the editor does not name shows up in the comparisons.
    for (std::size_t at = 0x34; at < 236; ++at) bytes_[at] = static_cast<char>(at);
    document_ = fixture_.OpenBytes(bytes_);
    ASSERT_NE(document_, nullptr) << fixture_.problem;
  }

  // Saves, reads the file back, reopens it and checks that it serializes to the same bytes;
  // returns the saved bytes.
  std::string Reopened() {
    std::string error;
    const std::string path = fixture_.dir.File("saved.map");
    EXPECT_TRUE(document_->Save(path, error)) << error;
    const std::string saved = test::ReadFileBytes(path);
    auto again = fixture_.OpenBytes(saved);
    EXPECT_NE(again, nullptr) << fixture_.problem;
    if (again) {
      EXPECT_EQ(again->Serialize(), saved);
    }
    return saved;
  }

  MapFixture fixture_;
  MapFile map_;
  std::string bytes_;
  std::unique_ptr<MapDocument> document_;
};

TEST_F(WholeMapTest, HeaderEditsRoundTripAndKeepEveryOtherByte) {
  std::string error;
  EXPECT_TRUE(document_->SetName("harbor.map", error)) << error;
  EXPECT_TRUE(document_->SetPlayerStart({5, 6, 1, 4}, error)) << error;
  EXPECT_TRUE(document_->SetMapScript(7, error)) << error;
  EXPECT_TRUE(document_->SetHeaderWord(header::kDarkness, 2, error)) << error;
  // Setting a word to the value it already has returns false and leaves the error empty, so
  // callers can tell no change from a refusal.
  EXPECT_FALSE(document_->SetHeaderWord(header::kDarkness, 2, error)) << "no change";
  EXPECT_TRUE(error.empty());
  std::string expected = bytes_;
  // The name at 0x04 is padded with zeros to 16 bytes; start hex 1205 = 6 × 200 + 5 goes at 0x14,
  // then elevation 0x18, direction 0x1C, map script 0x24 and darkness 0x2C.
  expected.replace(0x04, 16, std::string("HARBOR.MAP\0\0\0\0\0\0", 16));
  WriteBE32(expected.data() + 0x14, 6 * 200 + 5);
  WriteBE32(expected.data() + 0x18, 1);
  WriteBE32(expected.data() + 0x1C, 4);
  WriteBE32(expected.data() + 0x24, 7);
  WriteBE32(expected.data() + 0x2C, 2);
  EXPECT_EQ(Reopened(), expected) << "the flags keep the saved game bit; no other byte changes";

  // The flags typed in: their elevation bits follow the elevations present.
  EXPECT_TRUE(document_->SetHeaderWord(header::kFlags, 0x30, error));
  // The typed 0x30 gains 0x08 because elevation 2 is absent; the saved game bit is not in the
  // typed value and does not come back.
  EXPECT_EQ(document_->header->Word(header::kFlags), 0x38u);
  EXPECT_EQ(document_->header->PresentElevations(), (std::vector<int>{0, 1}));
}

// A start stored out of range (a direction above 5, an elevation the map lacks) stays as it is
// while another of its fields changes; a field changed to a value out of range is refused.
TEST_F(WholeMapTest, APlayerStartChangesOnlyTheFieldsThatChange) {
  std::string bytes = bytes_;
  // Elevation 2 is absent from this map and direction 7 is above 5; both go straight into the
  // bytes.
  WriteBE32(bytes.data() + header::kPlayerStartElevation, 2);
  WriteBE32(bytes.data() + header::kPlayerStartDirection, 7);
  auto document = fixture_.OpenBytes(bytes);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  PlayerStart start = document->header->GetPlayerStart();
  start.x = 12;
  std::string error;
  ASSERT_TRUE(document->SetPlayerStart(start, error)) << error;
  // Unchanged fields keep their out-of-range values, and only the changed field is checked.
  EXPECT_EQ(document->header->GetPlayerStart(), start);
  EXPECT_EQ(start.direction, 7);
  EXPECT_EQ(start.elevation, 2);
  start.direction = 6;
  EXPECT_FALSE(document->SetPlayerStart(start, error));
  EXPECT_NE(error.find("direction 6"), std::string::npos) << error;
}

TEST_F(WholeMapTest, RefusedHeaderEditsChangeNothing) {
  const std::string before = document_->Serialize();
  std::string error;
  // The map has 2 globals and 1 local, so global 2 and local -1 are out of range; 0x40 lies in
  // header bytes that no setter names.
  const std::pair<std::function<bool()>, std::string> cases[] = {
      {[&] { return document_->SetName("far too long.map", error); }, "is not a map name"},
      {[&] { return document_->SetPlayerStart({200, 0, 0, 0}, error); }, "off the 200 x 200 grid"},
      {[&] { return document_->SetPlayerStart({1, 1, 2, 0}, error); }, "does not have"},
      {[&] { return document_->SetPlayerStart({1, 1, 0, -1}, error); }, "direction -1"},
      {[&] { return document_->SetMapScript(-2, error); }, "neither a script nor -1"},
      {[&] { return document_->SetHeaderWord(header::kVersion, 19, error); }, "not changed as a number"},
      {[&] { return document_->SetHeaderWord(header::kGlobalVarCount, 9, error); }, "not changed as a number"},
      {[&] { return document_->SetHeaderWord(0x40, 9, error); }, "not changed as a number"},
      {[&] { return document_->SetVariable(CMap::Scope::kGlobal, 2, 9, error); }, "no global variable 2"},
      {[&] { return document_->RemoveVariable(CMap::Scope::kLocal, -1, error); }, "no local variable -1"},
      {[&] { return document_->SetElevationPresent(3, true, error); }, "elevations 1 to 3"},
      {[&] { return document_->SetElevationPresent(0, false, error); }, "the player starts on elevation 1"},
  };
  for (const auto& [edit, message] : cases) {
    error.clear();
    EXPECT_FALSE(edit()) << message;
    EXPECT_NE(error.find(message), std::string::npos) << error;
    // A refusal must leave every byte as it was.
    EXPECT_EQ(document_->Serialize(), before) << message;
  }
}

TEST_F(WholeMapTest, VariableEditsMoveTheSectionsAndKeepWhatFollows) {
  // Two globals and one local, 4 bytes each, follow the 236-byte header.
  const std::size_t variablesEnd = 236 + 3 * 4;
  std::string error;
  // Globals go from {1, 2} to {1, 2, 0} to {1, 2, 0xDEADBEEF}; locals go from {3} to {3, 0}, lose
  // index 0 to become {0}, then grow to {0, 0} and set to {0, 5}.
  EXPECT_TRUE(document_->AddVariable(CMap::Scope::kGlobal));
  EXPECT_TRUE(document_->SetVariable(CMap::Scope::kGlobal, 2, 0xDEADBEEF, error)) << error;
  EXPECT_TRUE(document_->AddVariable(CMap::Scope::kLocal));
  EXPECT_TRUE(document_->RemoveVariable(CMap::Scope::kLocal, 0, error)) << error;
  EXPECT_TRUE(document_->AddVariable(CMap::Scope::kLocal));
  EXPECT_TRUE(document_->SetVariable(CMap::Scope::kLocal, 1, 5, error)) << error;
  EXPECT_EQ(document_->header->InformationLine(),
            "[ASHVALE 2] test.map :: 2 local var(s) :: 3 global var(s)");
  const std::string saved = Reopened();
  // One more global and one more local make the file 8 bytes longer.
  ASSERT_EQ(saved.size(), bytes_.size() + 8);
  EXPECT_EQ(ReadBE32(saved.data() + 0x20), 2u) << "local count";
  EXPECT_EQ(ReadBE32(saved.data() + 0x30), 3u) << "global count";
  EXPECT_EQ(Hex(saved.substr(236, 20)),
            "00000001" "00000002" "deadbeef"  // the globals first
            "00000000" "00000005");           // then the locals
  EXPECT_EQ(saved.substr(variablesEnd + 8), bytes_.substr(variablesEnd))
      << "tiles, scripts and objects follow unchanged";

  EXPECT_TRUE(document_->RemoveVariable(CMap::Scope::kGlobal, 0, error));
  // Removing index 0 shifts the rest down, leaving {2, 0xDEADBEEF}.
  EXPECT_EQ(document_->header->Variable(CMap::Scope::kGlobal, 0), 2u);
  EXPECT_EQ(document_->header->VariableCount(CMap::Scope::kGlobal), 2);
}

TEST_F(WholeMapTest, AddingAndRemovingElevations) {
  std::string error;
  // Floor 9 at column 3, row 4 of elevation 1.
  document_->tiles->SetFloor(3, 4, 1, 9);
  EXPECT_TRUE(document_->SetElevationPresent(2, true, error)) << error;
  EXPECT_FALSE(document_->SetElevationPresent(2, true, error)) << "already there";
  // Three elevations of 100 × 100 cells; row 204 is row 4 of the third block, whose new cells read
  // as floor 1 and roof 1.
  EXPECT_EQ(document_->tiles->CellCount(), 30000);
  EXPECT_EQ(document_->tiles->GetFloor(3, 204), 1);
  EXPECT_EQ(document_->tiles->GetRoof(3, 204), 1);
  EXPECT_TRUE(document_->objects->AddObject(7, 7, 2, 3, 2));
  // The start moves to 9, 9 on elevation 2; the expected bytes below write it at 0x14 and 0x18.
  EXPECT_TRUE(document_->SetPlayerStart({9, 9, 2, 0}, error)) << error;

  // Elevation 0 goes with its two objects (and the critter's inventory).
  EXPECT_TRUE(document_->SetElevationPresent(0, false, error)) << error;
  EXPECT_EQ(document_->header->PresentElevations(), (std::vector<int>{1, 2}));
  EXPECT_EQ(document_->objects->TotalCount(), 2);
  // Removing an elevation leaves nothing selected.
  EXPECT_EQ(document_->objects->SelectedCount(), 0);

  MapFile expected = map_;
  expected.flags = 0x03;  // the saved game bit and elevation 0 absent
  // Expected tiles: elevation 0's 10000 cells drop out, elevation 1's edited cell becomes floor 9,
  // and 10000 cells of floor 1 and roof 1 are appended for elevation 2.
  std::vector<std::uint32_t> cells(map_.cells.begin() + 10000, map_.cells.end());
  cells[4 * 100 + 3] = 0x00010009;
  cells.resize(20000, 0x00010001);
  expected.cells = cells;
  expected.objects[0].clear();
  expected.objects[2] = {MapFixture::NewRecord(3, 2, 7 * 200 + 7, 2)};
  std::string expectedBytes = WriteMap(expected);
  WriteBE32(expectedBytes.data() + 0x14, 9 * 200 + 9);
  WriteBE32(expectedBytes.data() + 0x18, 2);
  // The header bytes that SetUp filled must survive the elevation changes.
  for (std::size_t at = 0x34; at < 236; ++at) expectedBytes[at] = static_cast<char>(at);
  EXPECT_EQ(Reopened(), expectedBytes);

  EXPECT_TRUE(document_->SetElevationPresent(1, false, error)) << error;
  // Elevation 2 is now the only one left, so removing it is refused.
  EXPECT_FALSE(document_->SetElevationPresent(2, false, error));
  EXPECT_NE(error.find("at least one elevation"), std::string::npos) << error;
  EXPECT_EQ(document_->objects->TotalCount(), 1);
}

}  // namespace
}  // namespace hexlor
