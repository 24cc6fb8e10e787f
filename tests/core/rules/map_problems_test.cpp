// The batch check: a folder of maps with known problems, checked on one worker and on
// several; and the image questions it asks the image set.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/map/header_fields.h"
#include "core/rules/map_batch_check.h"
#include "core/platform/byte_order.h"
#include "support/render_fixture.h"

namespace hexlor {
namespace {

using test::RenderGame;
namespace art = test::art;

// Places an object from RenderGame::Placed on a raw hex number, which may lie outside the grid, as
// 40005 does below.
MapObject At(int type, int number, std::uint32_t fid, std::int32_t hex) {
  MapObject object = RenderGame::Placed(type, number, fid, 0, 0);
  object.position = hex;
  return object;
}

// A game of solid images with a scripts list of two lines.
class ProblemGame : public RenderGame {
 public:
  // The workspace is reloaded after the list is written, so the check sees a two-line scripts
  // list: script 1 is known, and 5 and 50 are not.
  ProblemGame() {
    Put("scripts\\scripts.lst", "door.int\r\ngate.int\r\n");
    ReloadWorkspace();
  }
};

// Every image, prototype and script this map names exists, so its check must come out empty, both
// as good.map and as sub/UPPER.MAP.
MapFile GoodMap() {
  MapFile map;
  map.name = "good.map";
  map.flags = 0x0C;
  map.cells.assign(10000, 0x00010001);
  RenderGame::SetCell(map, 10, 10, art::kFloorTile, art::kRoofTile);
  map.scripts[3] = {MakeMapScript(3, 0, 1)};
  // A trigger of radius 5 running script 1 and a timer whose flags are 9: their script
  // numbers are in the list, whatever their other words hold.
  map.scripts[1] = {MakeSpatialScript(0, 20100, 0, 5, 1)};
  map.scripts[2] = {MakeTimerScript(0, 3000, 0)};
  map.scripts[2][0].words[3] = 9;
  MapObject wall = At(3, 1, art::kWallFid, 20100);
  // The wall's script id, which the sharer in ProblemMap copies to raise sharedScriptId.
  wall.scriptId = 0x03000000;
  map.objects[0] = {wall, At(2, 1, art::kSceneryFid, 20101), At(5, 1, art::kMiscFid, 20102)};
  return map;
}

// One of each problem, in file order: the map script, a script entry, a tile, then objects.
MapFile ProblemMap() {
  MapFile map = GoodMap();
  map.scripts[3].push_back(MakeMapScript(3, 1, 50));                // unknownScript
  RenderGame::SetCell(map, 20, 20, 9, 1);                           // missingImage (tile 9)
  MapObject critter = At(1, 1, art::kCritterFid, 20300);
  critter.scriptId = 0x04000007;                                    // noScriptEntry
  MapObject sharer = At(2, 1, art::kSceneryFid, 20304);
  sharer.scriptId = 0x03000000;                                     // sharedScriptId (the wall's)
  // 40005 is 200 * 200 + 5, so x 5 and y 200, one row past the grid's last row 199; the duplicate
  // repeats GoodMap's scenery on 20101 with the same arguments.
  map.objects[0].insert(map.objects[0].end(),
                        {At(3, 7, art::kWallFid, 20301),            // missingPrototype
                         At(0, 1, 0x00000005, 20302),               // missingImage
                         At(2, 1, art::kSceneryFid, 40005),         // offGrid
                         critter, sharer,
                         At(2, 1, art::kSceneryFid, 20101),         // duplicate
                         At(3, 1, art::kWallFid, 20303)});          // inventoryOnKind (below)
  return map;
}

std::vector<MapProblemKind> Kinds(const MapCheck& check) {
  std::vector<MapProblemKind> kinds;
  for (const MapProblem& problem : check.problems) kinds.push_back(problem.kind);
  return kinds;
}

class BatchCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The found maps are checked in path order, good.map, problems.map, refused.map,
    // sub/UPPER.MAP, which the checks[i] indexes below rely on; notes.txt is not taken as a map.
    game_.dir.Write("maps/good.map", WriteMap(GoodMap()));
    MapFile problems = ProblemMap();
    problems.globalVars = {0};
    std::string bytes = WriteMap(problems);
    // Script 5 is past the two-line list, so the first problem reported is an unknownScript at
    // this header offset, ahead of the file's later sections.
    WriteBE32(bytes.data() + header::kMapScriptId, 5);  // the map's script: unknownScript
    // The last wall's inventory count, which the walk does not read: 3 words before the end.
    WriteBE32(bytes.data() + bytes.size() - 8 - 88 + 0x48, 2);
    game_.dir.Write("maps/problems.map", bytes);
    // Cut at 9000 bytes, the file ends inside the tile section, so it is refused rather than
    // checked.
    game_.dir.Write("maps/refused.map", bytes.substr(0, 9000));
    game_.dir.Write("maps/notes.txt", "not a map");
    game_.dir.Write("maps/sub/UPPER.MAP", WriteMap(GoodMap()));
  }

  // Each call searches the folder again and runs the batch check with the given worker count.
  std::vector<MapCheck> Check(unsigned workers) {
    std::vector<std::string> maps;
    std::string problem;
    EXPECT_TRUE(FindMapFiles({game_.dir.File("maps")}, maps, problem)) << problem;
    return CheckMaps(maps, game_.workspace, workers, {});
  }

  ProblemGame game_;
};

TEST_F(BatchCheckTest, AFolderWithKnownProblemsGivesExactlyThose) {
  const std::vector<MapCheck> checks = Check(1);
  ASSERT_EQ(checks.size(), 4u);
  EXPECT_EQ(checks[0].path, game_.dir.File("maps/good.map"));
  EXPECT_TRUE(checks[0].opened);
  // The streamed text is only built when the expectation fails, and problems[0] exists then.
  EXPECT_TRUE(checks[0].problems.empty()) << checks[0].problems[0].text;
  EXPECT_EQ(checks[3].path, game_.dir.File("maps/sub/UPPER.MAP"));
  EXPECT_TRUE(checks[3].problems.empty());

  EXPECT_FALSE(checks[2].opened);
  // rfind at position 0 tests that the refusal starts with this text.
  EXPECT_EQ(checks[2].refusal.rfind("the file ends inside the tile section", 0), 0u);
  EXPECT_NE(checks[2].refusal.find("at offset 240"), std::string::npos) << checks[2].refusal;

  const MapCheck& problems = checks[1];
  ASSERT_TRUE(problems.opened) << problems.refusal;
  using K = MapProblemKind;
  // The order follows the file: the header's script, the tile, the script entry, then the objects
  // in record order.
  EXPECT_EQ(Kinds(problems),
            (std::vector<K>{K::kUnknownScript, K::kMissingImage, K::kUnknownScript,
                            K::kMissingPrototype, K::kMissingImage, K::kOffGrid,
                            K::kNoScriptEntry, K::kSharedScriptId, K::kDuplicate,
                            K::kInventoryOnKind}));
  EXPECT_EQ(problems.problems[0].offset, header::kMapScriptId);
  const auto has = [&](std::size_t i, const char* text) {
    EXPECT_NE(problems.problems[i].text.find(text), std::string::npos) << problems.problems[i].text;
  };
  has(0, "the map's script 5");
  has(1, "tile 9 of the floor of x 20, y 20 on elevation 0");
  has(2, "runs script 50");
  has(3, "prototype 7 of walls does not exist");
  has(4, "the image 0x00000005 of the armor");
  has(5, "hex 40005 (x 5, y 200) of elevation 0, outside the 200 x 200 grid");
  has(6, "script id 0x04000007 points at no script entry");
  has(7, "shares the script id 0x03000000 with the object at offset ");
  has(8, "repeats the one at offset");
  has(9, "the wall has an inventory count of 2");
}

// Results must match a single worker's in order, text and offset, so splitting the maps across
// workers changes nothing.
TEST_F(BatchCheckTest, SeveralWorkersFindWhatOneFinds) {
  const std::vector<MapCheck> one = Check(1);
  const std::vector<MapCheck> three = Check(3);
  ASSERT_EQ(three.size(), one.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(three[i].path, one[i].path);
    EXPECT_EQ(three[i].refusal, one[i].refusal);
    ASSERT_EQ(three[i].problems.size(), one[i].problems.size());
    for (std::size_t p = 0; p < one[i].problems.size(); ++p) {
      EXPECT_EQ(three[i].problems[p].text, one[i].problems[p].text);
      EXPECT_EQ(three[i].problems[p].offset, one[i].problems[p].offset);
    }
  }
}

TEST_F(BatchCheckTest, FindingMapsRefusesPathsThatAreNeither) {
  std::vector<std::string> maps;
  std::string problem;
  EXPECT_FALSE(FindMapFiles({game_.dir.File("maps"), game_.dir.File("absent")}, maps, problem));
  EXPECT_NE(problem.find("absent is neither a map file nor a folder"), std::string::npos);
  // An empty list gives no checks, whatever the worker count.
  EXPECT_TRUE(CheckMaps({}, game_.workspace, 4, {}).empty());
}

// The image set answers whether an image loads without keeping it: afterwards the wall's image is
// still unloaded and unused.
TEST(ImageQuestionsTest, AnswerWithoutKeepingTheImages) {
  RenderGame game;
  CFrmSet& frames = *game.workspace.frames;
  EXPECT_TRUE(frames.ObjectImageLoads(art::kWallFid));
  EXPECT_TRUE(frames.ObjectImageLoads(art::kCritterFid));
  EXPECT_FALSE(frames.ObjectImageLoads(0x00000005)) << "beyond the items list";
  EXPECT_FALSE(frames.ObjectImageLoads(0x07000000)) << "no art folder";
  EXPECT_TRUE(frames.TileImageLoads(art::kFloorTile));
  EXPECT_FALSE(frames.TileImageLoads(9));
  EXPECT_FALSE(frames.Image(3, 0)->IsLoaded()) << "the wall's image was not kept";
  EXPECT_EQ(frames.UsedCount(3), 0);
}

}  // namespace
}  // namespace hexlor
