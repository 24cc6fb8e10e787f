#include "core/map/map_document.h"

#include <gtest/gtest.h>

#include "core/map/prototype_census.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

MapFile SampleMap() {
  MapFile map = MapFixture::EmptyMap(0x08);
  map.globalVars = {1, 2, 3};
  map.localVars = {4};
  map.cells[5] = 0x0002F003;
  map.scripts[3] = {MakeMapScript(3, 0, 2)};
  map.scripts[4] = {MakeMapScript(4, 0, 1), MakeMapScript(4, 1, 0)};
  MapObject critter = MapFixture::Object(1, 2, 1234);
  critter.scriptId = 0x04000000;
  critter.scriptNumber = 1;
  critter.inventory = {{12, MapFixture::Object(0, proto::kAmmo, -1)}};
  MapObject chest = MapFixture::Object(0, proto::kContainer, 5000);
  chest.inventory = {{1, MapFixture::Object(0, proto::kWeapon, -1)}};
  map.objects[0] = {critter, MapFixture::Object(2, proto::kPortal, 2000), chest};
  map.objects[1] = {MapFixture::Object(5, 20, 777, 1), MapFixture::Object(5, 12, 888, 1)};
  return map;
}

TEST(MapDocumentTest, OpenAndSaveReproducesTheFile) {
  MapFixture fixture;
  const std::string bytes = WriteMap(SampleMap());
  auto document = fixture.OpenBytes(bytes);
  ASSERT_NE(document, nullptr) << fixture.problem;
  EXPECT_EQ(document->Serialize(), bytes);
  std::string error;
  const std::string copy = fixture.dir.File("copy.map");
  ASSERT_TRUE(document->Save(copy, error)) << error;
  EXPECT_EQ(test::ReadFileBytes(copy), bytes);
  EXPECT_EQ(document->Path(), copy);
}

TEST(MapDocumentTest, LoadingAssetsMarksWhatTheMapUses) {
  MapFixture fixture;
  auto document = fixture.OpenBytes(WriteMap(SampleMap()));
  ASSERT_NE(document, nullptr);
  test::CountingProgress progress;
  document->LoadPrototypes(progress);
  EXPECT_EQ(progress.steps, 7) << "one step per record, entries included";
  EXPECT_EQ(fixture.workspace.prototypes->UsedCount(0), 3);
  EXPECT_EQ(fixture.workspace.prototypes->UsedCount(5), 2);
  document->LoadImages(progress);
  EXPECT_EQ(progress.steps, 20000 + 7);
}

TEST(MapDocumentTest, FailedSaveLeavesTheOldFile) {
  MapFixture fixture;
  auto document = fixture.OpenBytes(WriteMap(SampleMap()));
  ASSERT_NE(document, nullptr);
  std::string error;
  EXPECT_FALSE(document->Save(fixture.dir.File("no/such/folder/x.map"), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(MapDocumentTest, TruncationAtEverySectionBoundaryIsRefused) {
  MapFixture fixture;
  const std::string bytes = WriteMap(SampleMap());
  const std::size_t variables = 236 + 16;
  const std::size_t tiles = variables + 80000;
  const std::pair<std::size_t, std::string> cases[] = {
      {0, "the map header"},         {235, "the map header"},
      {240, "variable count 3 runs past the end"}, {variables + 1, "the tile section"},
      {tiles, "the script section"}, {tiles + 4 + 4 + 4 + 500, "script"},
      {bytes.size() - 300, "run past"},  {bytes.size() - 3, "elevations the map does not have"},
  };
  for (const auto& [length, message] : cases) {
    EXPECT_EQ(fixture.OpenBytes(bytes.substr(0, length)), nullptr) << length;
    EXPECT_NE(fixture.problem.find(message), std::string::npos) << length << ": " << fixture.problem;
  }
  EXPECT_EQ(MapDocument::Open(fixture.dir.File("missing.map"), fixture.workspace, fixture.problem),
            nullptr);
  EXPECT_EQ(fixture.problem, "cannot read the file");
}

TEST(MapDocumentTest, SurvivesFlippedBytesInTheScriptAndObjectSections) {
  MapFixture fixture;
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.scripts[4] = {MakeMapScript(4, 0, 1)};
  MapObject critter = MapFixture::Object(1, 1, 300);
  critter.inventory = {{2, MapFixture::Object(0, proto::kContainer, -1)}};
  map.objects[0] = {critter, MapFixture::Object(0, proto::kWeapon, 400)};
  const std::string bytes = WriteMap(map);
  for (std::size_t i = 40236; i < bytes.size(); i += 3) {
    std::string flipped = bytes;
    flipped[i] = static_cast<char>(flipped[i] ^ 0x81);
    if (auto document = fixture.OpenBytes(flipped)) {
      document->objects->WalkAll();
      document->Serialize();
    }
  }
}

// A map whose prototypes the game mostly lacks seems to belong to another game, whether the
// game can walk it (walls and misc objects need no prototype for their size) or refuses it at
// the first item it has no prototype for.
TEST(PrototypeCensusTest, MostPrototypesMissingSeemToBelongToAnotherGame) {
  MapFixture game;
  struct Case {
    const char* name;
    std::vector<MapObject> objects;
    bool opens;
    PrototypeCensus census;
    bool anotherGame;
  };
  const Case cases[] = {
      {"walls and misc of another game",
       {MapFixture::Object(0, proto::kArmor, 1000), MapFixture::Object(3, 1, 1001), MapFixture::Object(3, 9, 1002),
        MapFixture::Object(3, 9, 1003), MapFixture::Object(3, 10, 1004), MapFixture::Object(5, 99, 1005)},
       true, {5, 3}, true},
      {"one missing of three",
       {MapFixture::Object(0, proto::kArmor, 1000), MapFixture::Object(3, 1, 1001), MapFixture::Object(3, 9, 1002)},
       true, {3, 1}, false},
      {"an item the game lacks stops the walk",
       {MapFixture::Object(0, 50, 1000), MapFixture::Object(0, proto::kArmor, 1001)}, false, {1, 1}, true},
      {"no objects", {}, true, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFile map = MapFixture::EmptyMap();
    map.objects[0] = c.objects;
    const std::string bytes = WriteMap(map);
    const PrototypeCensus census = TakePrototypeCensus(bytes, game.workspace);
    EXPECT_EQ(census.used, c.census.used);
    EXPECT_EQ(census.missing, c.census.missing);
    EXPECT_EQ(census.SeemsAnotherGame(), c.anotherGame);
    std::unique_ptr<MapDocument> document = game.OpenBytes(bytes);
    ASSERT_EQ(document != nullptr, c.opens) << game.problem;
    if (!document) continue;
    const PrototypeCensus opened = TakePrototypeCensus(*document->objects, *document->header, document->Prototypes());
    EXPECT_EQ(opened.used, c.census.used);
    EXPECT_EQ(opened.missing, c.census.missing);
  }
  EXPECT_EQ(TakePrototypeCensus(std::string("short"), game.workspace).used, 0) << "an unreadable header";
}

}  // namespace
}  // namespace hexlor
