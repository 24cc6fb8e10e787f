/*
 * Tests the frame set, which loads art images on demand into position tables kept per art type.
 * Each file is decoded once and each use by the open map is marked, and the marks can be reset,
 * saved and restored between maps while decoded images stay loaded. Critter art goes through
 * ResolveCritter, which turns a critters.lst line and an image id into an animation file path and
 * a table position, or into an empty path plus a warning. Warnings and failed images are queued
 * and logged once per map but counted on every use; ResetUsage and Forget start the next map
 * afresh. The fixture builds a small game tree and workspace that every test shares.
 */
#include "core/assets/frame_set.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/game_fixture.h"

namespace hexlor {
namespace {

// Packs a critter image id: the direction shifted to bit 28, type 1 in bit 24, the animation
// shifted to bit 16, the weapon to bit 12 and the list line in the low bits. For example
// CritterFid(1, 0, 0) is 0x01000001 and CritterFid(0, 39, 0) is 0x01270000, the ids the warning
// logs name.
std::uint32_t CritterFid(std::uint32_t index, std::uint32_t animation, std::uint32_t weapon,
                         std::uint32_t direction = 0) {
  return (direction << 28) | (1u << 24) | (animation << 16) | (weapon << 12) | index;
}

class FrameSetTest : public ::testing::Test {
 protected:
  // Critters.lst mixes lines the resolver accepts ("hmwarr,2", "hfcmbt,1", "hmjmps,0,1") with two
  // it rejects: "nobody" has no number after a comma, and "badnum,x1" has no digit there. Only
  // grass, stone, scrblk and hmwarraa.frm exist as files, so blank.frm, msef002.frm and every
  // other animation file fail to open.
  void SetUp() override {
    game_.PutPalette();
    game_.PutList("art\\tiles\\tiles.lst", {"blank.frm", "grass.frm", "stone.frm"});
    game_.PutList("art\\critters\\critters.lst",
                  {"hmwarr,2", "nobody", "hfcmbt,1", "badnum,x1", "hmjmps,0,1"});
    game_.PutList("art\\misc\\misc.lst", {"exitgrid.frm", "scrblk.frm"});
    game_.PutList("art\\scenery\\scenery.lst", std::vector<std::string>(30, "rock.frm"));
    game_.Put("art\\tiles\\grass.frm", WriteFrm(test::PatternImage(1, 1, 80, 36)));
    game_.Put("art\\tiles\\stone.frm", WriteFrm(test::PatternImage(1, 1, 80, 36)));
    game_.Put("art\\misc\\scrblk.frm", WriteFrm(test::PatternImage(1, 1, 10, 10)));
    game_.Put("art\\critters\\hmwarraa.frm", WriteFrm(test::PatternImage(6, 4, 20, 40)));
    ASSERT_TRUE(game_.workspace.InitWorkspace());
    // The log is cleared after InitWorkspace, so each test compares only the lines its own calls
    // write.
    game_.ClearLog();
  }

  CFrmSet& frames() { return *game_.workspace.frames; }

  test::WorkspaceFixture game_;
};

TEST_F(FrameSetTest, LoadsOnceCountsDistinctImagesAndLogsEveryFile) {
  for (int cell = 0; cell < 1000; ++cell) frames().LoadTileImage(cell % 2 == 0 ? 1 : 0x7002);
  frames().LoadTileImage(0);  // blank.frm is not there
  // Three used positions: grass, stone and blank. The tile whose file failed is marked as well.
  EXPECT_EQ(frames().UsedCount(4), 3);
  EXPECT_TRUE(frames().Image(4, 1)->IsLoaded());
  EXPECT_EQ(game_.LogLines(),
            (std::vector<std::string>{"Load FRM file \"art\\tiles\\grass.frm\" directions: 1 frames: 1",
                                      "Load FRM file \"art\\tiles\\stone.frm\" directions: 1 frames: 1",
                                      "Cannot open file \"art\\tiles\\blank.frm\""}));

  // The next map reuses what is loaded: only usage is counted again.
  game_.ClearLog();
  // ResetUsage zeroes the marks but keeps the decoded images, so marking tile 2 again counts it
  // without writing a log line.
  frames().ResetUsage();
  EXPECT_EQ(frames().UsedCount(4), 0);
  frames().LoadTileImage(2);
  EXPECT_EQ(frames().UsedCount(4), 1);
  EXPECT_TRUE(game_.LogLines().empty());
}

// Two open maps share the images: the workspace keeps the marks of one while the other's are
// in place, and puts them back without loading anything.
TEST_F(FrameSetTest, SavedUsageComesBackAfterAnotherMapsMarks) {
  frames().LoadTileImage(1);
  // Here first holds the marks of the map that used tile 1. RestoreUsage later lays them back over
  // the second map's marks without loading anything.
  const Workspace::UsageMarks first = game_.workspace.SaveUsage();
  frames().ResetUsage();
  frames().LoadTileImage(0x7002);
  frames().LoadTileImage(0);
  const Workspace::UsageMarks second = game_.workspace.SaveUsage();
  ASSERT_EQ(frames().UsedCount(4), 2);
  game_.ClearLog();
  game_.workspace.RestoreUsage(first);
  EXPECT_EQ(frames().UsedCount(4), 1);
  EXPECT_EQ(frames().Image(4, 1)->usedByMap, 1);
  EXPECT_EQ(frames().Image(4, 2)->usedByMap, 0);
  game_.workspace.RestoreUsage(second);
  EXPECT_EQ(frames().UsedCount(4), 2);
  EXPECT_EQ(frames().Image(4, 1)->usedByMap, 0);
  EXPECT_TRUE(game_.LogLines().empty());
}

TEST_F(FrameSetTest, MarkerImagesFillTheirFixedPositions) {
  frames().LoadMarkerImages();
  EXPECT_TRUE(frames().Image(5, 1)->IsLoaded());
  // Scenery position 21 stays unloaded because its file, msef002.frm from the interface folder,
  // cannot be opened.
  EXPECT_FALSE(frames().Image(2, 21)->IsLoaded());
  EXPECT_EQ(game_.LogLines(),
            (std::vector<std::string>{"Load FRM file \"art\\misc\\scrblk.frm\" directions: 1 frames: 1",
                                      "Cannot open file \"art\\intrface\\msef002.frm\""}));
  // No table exists for type 9. The tiles table has one position more than its three list lines,
  // so position 3 exists and position 4 does not.
  EXPECT_EQ(frames().Image(9, 0), nullptr);
  EXPECT_NE(frames().Image(4, 3), nullptr) << "one position more than the list has lines";
  EXPECT_EQ(frames().Image(4, 4), nullptr);
}

TEST_F(FrameSetTest, ResolvesCritterAnimationFiles) {
  const CUtilites& names = game_.utilities;
  struct Case {
    std::uint32_t line;
    std::uint32_t fid;
    std::string path;
    std::string warning;
  };
  const Case cases[] = {
      {0, CritterFid(0, 0, 0), "art\\critters\\hmwarraa.frm", ""},
      {0, CritterFid(0, 39, 3), "art\\critters\\hmwarrfd.frm", ""},
      {0, CritterFid(0, 39, 0), "", "Bad FRM PID\nObject will be ignored"},
      {0, CritterFid(0, 0, 11), "", "Bad FRM PID\nObject will be ignored"},
      {0, CritterFid(0, 13, 2), "art\\critters\\hmwarree.frm", ""},
      {0, CritterFid(0, 13, 0), "art\\critters\\hmwarran.frm", ""},
      {0, CritterFid(0, 18, 1), "art\\critters\\hmwarrdm.frm", ""},
      {0, CritterFid(0, 18, 4), "art\\critters\\hmwarrgm.frm", ""},
      {0, CritterFid(0, 18, 2), "art\\critters\\hmwarras.frm", ""},
      {0, CritterFid(0, 1, 2), "art\\critters\\hmwarreb.frm", ""},
      {0, CritterFid(0, 0, 0, 3), "art\\critters\\hmwarraa.fr2", "Bad suffix\nObject will be ignored"},
      {0, CritterFid(0, 36, 0), "art\\critters\\hmwarrch.frm", ""},
      {0, CritterFid(0, 48, 0), "art\\critters\\hmwarrra.frm", ""},
      {0, CritterFid(0, 20, 0, 3), "art\\critters\\hmwarrba.fr2", ""},
      {0, CritterFid(0, 27, 0), "art\\critters\\hfcmbtbh.frm", ""},
      {4, CritterFid(4, 64, 0), "art\\critters\\hmwarrna.frm", ""},
      {1, CritterFid(1, 0, 0), "", "Bad string in critters.lst\nObject will be ignored"},
      {3, CritterFid(3, 0, 0), "", "Bad string in critters.lst\nObject will be ignored"},
  };
  std::vector<std::tuple<std::uint32_t, std::string, std::uint32_t>> positions;
  for (const Case& c : cases) {
    // Forget clears earlier warnings, so Take returns only this case's warning and a repeat from
    // an earlier case is not held back as already said.
    game_.workspace.warnings.Forget();
    // The path starts as the plain art path of the list line, and ResolveCritter rewrites both it
    // and index in place.
    std::string path = names.ArtPath(1, game_.workspace.lists->ArtList(1)[c.line]);
    std::uint32_t index = c.line;
    frames().ResolveCritter(path, c.fid, index);
    EXPECT_EQ(path, c.path) << c.line << "/" << std::hex << c.fid;
    const std::vector<Warning> warnings = game_.workspace.warnings.Take();
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.path;
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.path;
      EXPECT_EQ(warnings[0].text, c.warning);
      EXPECT_EQ(warnings[0].caption, "Hexlor");
    }
    // Positions are collected by line and by the last six characters of the path, for example
    // "aa.frm", for the checks below.
    if (!c.path.empty()) positions.emplace_back(c.line, c.path.substr(c.path.size() - 6), index);
  }
  // Which table position a (critter line, animation file) pair gets is the image set's own
  // choice; what matters is that a pair always gets the same one, no two pairs share one,
  // and every one lies inside the table.
  for (const auto& [line, ending, index] : positions) {
    EXPECT_NE(frames().Image(1, index), nullptr) << line << ending;
    for (const auto& [otherLine, otherEnding, otherIndex] : positions) {
      // Index equality must match pair equality exactly: the same pair gives the same index, and
      // different pairs give different indexes.
      EXPECT_EQ(index == otherIndex, line == otherLine && ending == otherEnding)
          << line << ending << " / " << otherLine << otherEnding;
    }
  }
  // Resolving the same line and id twice, each time from a fresh path, must give the same index.
  std::string path = names.ArtPath(1, game_.workspace.lists->ArtList(1)[0]);
  std::uint32_t index = 0;
  frames().ResolveCritter(path, CritterFid(0, 0, 0), index);
  std::uint32_t same = 0;
  path = names.ArtPath(1, game_.workspace.lists->ArtList(1)[0]);
  frames().ResolveCritter(path, CritterFid(0, 0, 0), same);
  EXPECT_EQ(index, same);
}

// Loading and drawing resolve every critter again and again: a warning box from there would
// deliver events that draw again. Each distinct warning is queued and logged once, naming the
// list line and the image id, and counted each time.
TEST_F(FrameSetTest, CritterWarningsAreQueuedAndLoggedOnceAndCounted) {
  const std::string line = game_.workspace.lists->ArtList(1)[1];
  int listened = 0;
  game_.workspace.warnings.SetListener([&] { ++listened; });
  for (int redraw = 0; redraw < 50; ++redraw) {
    for (std::uint32_t fid : {CritterFid(1, 0, 0), CritterFid(1, 0, 0, 2), CritterFid(0, 39, 0)}) {
      std::string path = game_.utilities.ArtPath(1, line);
      // The index starts as the line number from the id's low byte. The third id gets the hmwarr
      // path instead of the "nobody" one.
      std::uint32_t index = fid & 0xFF;
      if (fid == CritterFid(0, 39, 0)) path = game_.utilities.ArtPath(1, "hmwarr,2");
      frames().ResolveCritter(path, fid, index);
    }
  }
  EXPECT_TRUE(game_.prompts.messages.empty()) << "no message box from inside drawing";
  const std::vector<Warning> queued = game_.workspace.warnings.Take();
  // Both "nobody" ids fold into one entry, so 150 calls queue two warnings, and the listener fires
  // once for each queued warning.
  ASSERT_EQ(queued.size(), 2u) << "one per text and critter line / image id";
  EXPECT_EQ(queued[0].text, "Bad string in critters.lst\nObject will be ignored");
  EXPECT_EQ(queued[1].text, "Bad FRM PID\nObject will be ignored");
  EXPECT_EQ(listened, 2);
  const std::vector<std::string> log = game_.LogLines();
  ASSERT_EQ(log.size(), 2u) << "each distinct warning once";
  EXPECT_EQ(log[0], "Warning: Bad string in critters.lst Object will be ignored (critters.lst line 2 "
                    "\"nobody\", image id 0x01000001)");
  EXPECT_EQ(log[1], "Warning: Bad FRM PID Object will be ignored (image id 0x01270000, critters.lst "
                    "line 1 \"hmwarr,2\")");
  const std::vector<WarningCount> counts = game_.workspace.warnings.Counts();
  ASSERT_EQ(counts.size(), 2u);
  // The count is 50 redraws times the two "nobody" ids, which is 100. The PID warning counts 50.
  EXPECT_EQ(counts[0].Line(), "Bad string in critters.lst Object will be ignored (critters.lst line 2 "
                              "\"nobody\", image id 0x01000001): 100 objects");
  EXPECT_EQ(counts[1].count, 50);

  // The next map may warn about the same data once more.
  game_.workspace.warnings.Forget();
  // Forget also clears the counts and the memory of what was said, so the same bad line warns
  // again.
  EXPECT_TRUE(game_.workspace.warnings.Counts().empty());
  std::string path = game_.utilities.ArtPath(1, line);
  std::uint32_t index = 1;
  frames().ResolveCritter(path, CritterFid(1, 0, 0), index);
  EXPECT_EQ(game_.workspace.warnings.Take().size(), 1u);
}

// A map of many objects with one broken critter line asks for the same image again and again:
// a failure is remembered for the open map, said (logged, warned) once, and counted.
TEST_F(FrameSetTest, AnImageThatFailsIsRememberedForTheOpenMapAndCounted) {
  // Each object asks for the "nobody" line, the loadable hmwarraa.frm and the missing blank tile.
  // Every other object also asks for the missing direction file aa.fr1.
  for (int object = 0; object < 50; ++object) {
    frames().LoadObjectImage(CritterFid(1, 0, 0));  // "nobody": no number after a comma
    if (object % 2 == 0) frames().LoadObjectImage(CritterFid(0, 0, 0, 2));  // no suffix aa.fr1
    frames().LoadObjectImage(CritterFid(0, 0, 0));  // hmwarraa.frm loads
    frames().LoadTileImage(0);                      // no blank.frm
  }
  const std::vector<MissingImage>& missing = frames().MissingImages();
  // Three failures, in the order first asked, each with its use count: 50, then 25 for the even
  // objects only, then 50. The good file is not listed.
  ASSERT_EQ(missing.size(), 3u);
  const std::tuple<std::string, std::string, MissingImage::AskedBy, int> expected[] = {
      {"Bad string in critters.lst: \"art\\critters\\nobody\"", "image id 0x01000001",
       MissingImage::AskedBy::kObjects, 50},
      {"Bad suffix \"aa.fr1\"", "image id 0x21000000", MissingImage::AskedBy::kObjects, 25},
      {"Cannot open file \"art\\tiles\\blank.frm\"", "tile 0", MissingImage::AskedBy::kTileFields, 50}};
  for (std::size_t i = 0; i < missing.size(); ++i) {
    EXPECT_EQ(std::tie(missing[i].problem, missing[i].image, missing[i].askedBy, missing[i].uses),
              expected[i]) << i;
  }
  // Each failure is logged once across all 50 objects, and hmwarraa.frm is decoded once.
  EXPECT_EQ(game_.LogLines(),
            (std::vector<std::string>{
                "Warning: Bad string in critters.lst Object will be ignored (critters.lst line 2 "
                "\"nobody\", image id 0x01000001)",
                "Warning: Bad suffix Object will be ignored (image id 0x21000000, critters.lst line 1 "
                "\"hmwarr,2\")",
                "Cannot open file \"art\\critters\\hmwarraa.fr1\"",
                "Load FRM file \"art\\critters\\hmwarraa.frm\" directions: 6 frames: 4",
                "Cannot open file \"art\\tiles\\blank.frm\""}));
  // The warnings still count every object they touch.
  const std::vector<WarningCount> counts = game_.workspace.warnings.Counts();
  // Remembered failures still count their warnings: the bad string 50 times and the bad suffix 25
  // times.
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0].count, 50);
  EXPECT_EQ(counts[1].count, 25);

  // The next map asks afresh.
  frames().ResetUsage();
  // ResetUsage forgets the failures, so tile 0 is tried again and logged again.
  EXPECT_TRUE(frames().MissingImages().empty());
  game_.ClearLog();
  frames().LoadTileImage(0);
  EXPECT_EQ(game_.LogLines(), (std::vector<std::string>{"Cannot open file \"art\\tiles\\blank.frm\""}));
}

TEST_F(FrameSetTest, CritterImagesLoadPerAnimationAndDirectionFile) {
  frames().LoadObjectImage(CritterFid(0, 0, 0));
  frames().LoadObjectImage(CritterFid(0, 0, 0, 2));  // another file: hmwarraa.fr1
  const std::uint32_t standing = 0 * CFrmSet::kCritterSlots + 1;
  ASSERT_NE(frames().Image(1, standing), nullptr);
  EXPECT_TRUE(frames().Image(1, standing)->IsLoaded());
  EXPECT_EQ(frames().Image(1, standing)->Directions(), 6);
  // Both direction files count as used, including the .fr1 file that failed to open.
  EXPECT_EQ(frames().UsedCount(1), 2);
  EXPECT_EQ(game_.LogLines().back(), "Cannot open file \"art\\critters\\hmwarraa.fr1\"");
}

}  // namespace
}  // namespace hexlor
