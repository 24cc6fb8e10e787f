// The problem kinds one map at a time: each small map plants one problem, which the finder
// reports with its kind, severity and place; where a fix is offered, the fixed map is the one
// the writer writes for the map without the problem, and Undo brings the problem back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/map/object_flags.h"
#include "core/platform/byte_order.h"
#include "core/rules/exit_targets.h"
#include "core/rules/problem_fixes.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// Object types and prototype numbers that the cases use; kScriptCount is the script list length
// given to the finder and to the fixes.
constexpr int kScenery = 2;
constexpr int kMisc = 5;
constexpr int kExitGrid = 16;  // misc prototype numbers 16.. are exit grids
constexpr std::size_t kScriptCount = 2;

int Hex(int x, int y) { return y * 200 + x; }

// An object whose words the finder and the fixes do not name hold distinct values, so that a
// fix that loses one shows.
MapObject Object(int type, int number, int hex) {
  MapObject object = MapFixture::Object(type, number, hex);
  // The 0x00 word also marks the record: 0x100 plus the hex, so the wall on Hex(93, 93) = 18 693
  // holds 18 949, which is 0x4A05, the value the inventory patch searches for.
  object.field0x00 = 0x100 + static_cast<std::uint32_t>(hex);
  object.field0x10 = 0x11;
  object.field0x14 = 0x15;
  object.field0x3C = 0x3D;
  object.field0x4C = 0x4D;
  object.field0x50 = 0x51;
  object.field0x54 = 0x55;
  return object;
}

MapObject Rock(int hex) { return Object(kScenery, proto::kGenericScenery, hex); }

// An exit grid to map number map and destination hex; the other two words are fixed, so exits
// differ only in these two.
MapObject ExitGrid(int hex, std::int32_t map, int destination) {
  MapObject exit = Object(kMisc, kExitGrid, hex);
  exit.extra = {static_cast<std::uint32_t>(map), static_cast<std::uint32_t>(destination), 0, 2};
  return exit;
}

// A map without problems: the player start on (100, 100), a rock and an exit grid to map 1
// (which the map list has).
MapFile CleanMap() {
  MapFile map = MapFixture::EmptyMap();
  map.mapNumber = 0;
  map.start = {100, 100, 0, 0};
  map.objects[0] = {Rock(Hex(90, 90)), ExitGrid(Hex(110, 110), 1, Hex(50, 50))};
  return map;
}

// One planted problem: where it is reported (elevation and hex, -1 for the whole map), the fix
// expected among those offered, and how the clean map looks once that fix is applied.
struct KindCase {
  const char* name;
  std::function<void(MapFile&)> plant;
  MapProblemKind kind;
  ProblemSeverity severity;
  int elevation;
  int hex;
  std::optional<ProblemFix> fix;
  std::function<void(MapFile&)> fixed;  // the clean map as the fix leaves it
  std::function<void(std::string&)> patch = {};  // bytes the writer cannot make
};

std::vector<KindCase> KindCases() {
  using K = MapProblemKind;
  using S = ProblemSeverity;
  // add turns an object into a planter that appends it to elevation 0; none leaves the clean map
  // unchanged, which is the expected result of fixes that remove the planted object.
  const auto add = [](MapObject object) { return [object](MapFile& map) { map.objects[0].push_back(object); }; };
  const auto none = [](MapFile&) {};
  // scripted carries an id with no matching script entry; clearing sets it to -1, while making an
  // entry rewrites it to 0x03000000 and adds a new entry to list 3.
  MapObject scripted = Rock(Hex(95, 95));
  scripted.scriptId = 0x03000005;
  scripted.scriptNumber = 1;
  MapObject cleared = scripted;
  cleared.scriptId = -1;
  MapObject entered = scripted;
  entered.scriptId = 0x03000000;
  MapObject shared = Rock(Hex(96, 96));
  shared.scriptId = 0x03000000;
  MapObject lamp = Rock(Hex(97, 97));
  lamp.lightRadius = 3;
  lamp.lightIntensity = 30000;
  // The critter stands on the rock's hex (90, 90), which is blocked; the move fix puts it on the
  // first hex of the ring around that hex.
  MapObject critter = Object(1, 1, Hex(90, 90));
  MapObject moved = critter;
  moved.position = hex_grid::Neighbours(Hex(90, 90))[0];  // the first hex of the first ring
  // A wall that gets an inventory count, which only the byte patch below can give it.
  MapObject wall = Object(3, 1, Hex(93, 93));
  MapObject fence = Rock(Hex(100, 100));
  fence.flags = object_flag::kMultiHex;  // the player start walled in on its own hex
  // Map 7 is missing from the fixture's list, which has maps 0 and 1; an exit to map 0 targets
  // this map, so its destination (90, 90) is judged against the rock here; the spatial script at x
  // 2 with radius 3 reaches past column 0.
  return {
      {"missingPrototype", add(Object(3, 9, Hex(91, 91))), K::kMissingPrototype, S::kError, 0,
       Hex(91, 91), ProblemFix::kRemoveObject, none},
      {"offGrid", add(Rock(40005)), K::kOffGrid, S::kError, 0, 40005, std::nullopt, none},
      {"noScriptEntry cleared", add(scripted), K::kNoScriptEntry, S::kError, 0, Hex(95, 95),
       ProblemFix::kClearScriptId, add(cleared)},
      {"noScriptEntry given an entry", add(scripted), K::kNoScriptEntry, S::kError, 0,
       Hex(95, 95), ProblemFix::kMakeScriptEntry,
       [entered](MapFile& map) {
         map.objects[0].push_back(entered);
         map.scripts[3] = {MakeNewMapScript(3, 0, 1)};
       }},
      {"unknownScript", [](MapFile& map) { map.scripts[3] = {MakeMapScript(3, 0, 50)}; },
       K::kUnknownScript, S::kError, -1, -1, std::nullopt, none},
      {"inventoryOnKind", add(wall), K::kInventoryOnKind, S::kError, 0, Hex(93, 93),
       std::nullopt, none,
       // The wall's inventory count (0x48), which the walk does not read; its record is found
       // by its 0x00 word.
       [mark = wall.field0x00](std::string& bytes) {
         // The word is written big-endian with its top two bytes zero, which holds only while the
         // mark is below 0x10000; rfind takes the last match in the file.
         const char word[4] = {0, 0, static_cast<char>(mark >> 8), static_cast<char>(mark & 0xFF)};
         const std::size_t record = bytes.rfind(std::string(word, 4));
         ASSERT_NE(record, std::string::npos);
         WriteBE32(bytes.data() + record + 0x48, 2);
       }},
      {"duplicate", add(Rock(Hex(90, 90))), K::kDuplicate, S::kWarning, 0, Hex(90, 90),
       ProblemFix::kRemoveDuplicate, none},
      {"sharedScriptId",
       [shared](MapFile& map) {
         // Two objects share 0x03000000 and an entry exists, so only sharedScriptId is raised, at
         // the second object on (96, 96).
         MapObject first = shared;
         first.position = Hex(97, 96);
         map.objects[0].insert(map.objects[0].end(), {first, shared});
         map.scripts[3] = {MakeMapScript(3, 0, 1)};
       },
       K::kSharedScriptId, S::kError, 0, Hex(96, 96), std::nullopt, none},
      {"exitToUnknownMap", add(ExitGrid(Hex(120, 120), 7, Hex(50, 50))), K::kExitToUnknownMap,
       S::kError, 0, Hex(120, 120), std::nullopt, none},
      {"exitDestinationBlocked", add(ExitGrid(Hex(120, 120), 0, Hex(90, 90))),
       K::kExitDestinationBlocked, S::kWarning, 0, Hex(120, 120), std::nullopt, none},
      {"critterOnBlockedHex", add(critter), K::kCritterOnBlockedHex, S::kWarning, 0, Hex(90, 90),
       ProblemFix::kMoveCritter, add(moved)},
      {"spatialScriptOffGrid",
       [](MapFile& map) { map.scripts[1] = {MakeSpatialScript(0, Hex(2, 100), 0, 3, 1)}; },
       K::kSpatialScriptOffGrid, S::kWarning, 0, Hex(2, 100), std::nullopt, none},
      {"exitUnreachable", add(fence), K::kExitUnreachable, S::kHint, 0, Hex(110, 110),
       std::nullopt, none},
      {"lightMismatch", add(lamp), K::kLightMismatch, S::kHint, 0, Hex(97, 97), std::nullopt, none},
  };
}

class ProblemKindsTest : public ::testing::Test {
 protected:
  ProblemKindsTest() {
    // maps.txt names map 0, the number CleanMap gives itself, and map 1; an exit to any other
    // number is unknown.
    fixture_.PutList("data\\maps.txt", {"[Map 000]", "map_name=test", "[Map 001]", "map_name=grove"});
  }
  // Only scriptCount is set, so exits to other maps are not judged against those maps' files.
  MapCheck Find(MapDocument& document, MapRules& rules) {
    ProblemSources sources;
    sources.scriptCount = kScriptCount;
    return FindMapProblems(document, rules, sources);
  }
  MapFixture fixture_;
};

TEST_F(ProblemKindsTest, TheCleanMapHasNoProblem) {
  auto document = fixture_.Open(CleanMap());
  ASSERT_NE(document, nullptr) << fixture_.problem;
  MapRules rules(fixture_.workspace, *document);
  const MapCheck check = Find(*document, rules);
  // Each problem found fails with its own text, so the failure names what was found.
  for (const MapProblem& problem : check.problems) ADD_FAILURE() << problem.text;
}

TEST_F(ProblemKindsTest, EachKindIsFoundWhereItIsAndFixedWhereAFixIsPlain) {
  for (const KindCase& test : KindCases()) {
    SCOPED_TRACE(test.name);
    MapFile map = CleanMap();
    test.plant(map);
    // The map passes through the writer and, where a case needs it, a byte patch before it is
    // opened, so bytes is exactly what Undo must restore.
    std::string bytes = WriteMap(map);
    if (test.patch) test.patch(bytes);
    auto document = fixture_.OpenBytes(bytes);
    ASSERT_NE(document, nullptr) << fixture_.problem;
    MapRules rules(fixture_.workspace, *document);
    const MapCheck check = Find(*document, rules);
    std::string texts;
    for (const MapProblem& problem : check.problems) texts += problem.text + "\n";
    // Exactly one problem is expected; a plant that sets off other problems fails here, listing
    // every text.
    ASSERT_EQ(check.problems.size(), 1u) << texts;
    const MapProblem& problem = check.problems[0];
    EXPECT_EQ(problem.kind, test.kind);
    // A kind's key must map back to the same kind.
    EXPECT_EQ(MapProblemKindOfKey(MapProblemKey(test.kind)), test.kind);
    EXPECT_EQ(problem.Severity(), test.severity);
    EXPECT_EQ(problem.elevation, test.elevation);
    EXPECT_EQ(problem.hex, test.hex);

    std::vector<ProblemFix> offered;
    for (const FixOffer& offer : FixesOf(problem, *document, rules, kScriptCount)) offered.push_back(offer.fix);
    // A case without a fix must be offered none.
    if (!test.fix) {
      EXPECT_TRUE(offered.empty());
      continue;
    }
    EXPECT_NE(std::find(offered.begin(), offered.end(), *test.fix), offered.end());
    // ApplyFix returns a message on success and an empty string when it changes nothing.
    EXPECT_NE(ApplyFix(*test.fix, check.problems, *document, rules, kScriptCount), "");
    MapFile fixed = CleanMap();
    test.fixed(fixed);
    // The fixed document must equal the writer's bytes for the clean map as the fix leaves it, so
    // any word the fix loses, such as the ones Object marks, shows up here.
    EXPECT_EQ(document->Serialize(), WriteMap(fixed));
    EXPECT_TRUE(document->CanUndo());
    EXPECT_TRUE(Find(*document, rules).problems.empty());
    // The fix is one undo step, and undoing it restores the planted bytes exactly.
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->Serialize(), bytes);
    EXPECT_FALSE(document->CanUndo()) << "one step";
  }
}

// A duplicate whose record differs in a word is no exact duplicate: nothing removes it.
TEST_F(ProblemKindsTest, ADuplicateThatDiffersOffersNoFix) {
  MapFile map = CleanMap();
  MapObject rock = Rock(Hex(90, 90));
  // Only the direction differs, so the finder still reports a duplicate on (90, 90), but no fix is
  // offered; applying one changes nothing and leaves no undo step.
  rock.direction = 3;
  map.objects[0].push_back(rock);
  auto document = fixture_.Open(map);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  MapRules rules(fixture_.workspace, *document);
  const MapCheck check = Find(*document, rules);
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0].kind, MapProblemKind::kDuplicate);
  EXPECT_TRUE(FixesOf(check.problems[0], *document, rules, kScriptCount).empty());
  EXPECT_EQ(ApplyFix(ProblemFix::kRemoveDuplicate, check.problems, *document, rules, kScriptCount), "");
  EXPECT_FALSE(document->CanUndo());
}

// Two critters on one blocked hex move to two different free hexes in one step.
TEST_F(ProblemKindsTest, CrittersMovedTogetherTakeDifferentHexes) {
  MapFile map = CleanMap();
  // Both critters stand on the rock's hex, which gives two problems that a single ApplyFix handles
  // together.
  map.objects[0].push_back(Object(1, 1, Hex(90, 90)));
  map.objects[0].push_back(Object(1, 2, Hex(90, 90)));
  auto document = fixture_.Open(map);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  MapRules rules(fixture_.workspace, *document);
  const MapCheck check = Find(*document, rules);
  ASSERT_EQ(check.problems.size(), 2u);
  const std::string moved = ApplyFix(ProblemFix::kMoveCritter, check.problems, *document, rules, kScriptCount);
  const auto ring = hex_grid::Neighbours(Hex(90, 90));
  // The ring's hexes are handed out in order, one per critter: the first critter goes to ring[0]
  // and the second to ring[1].
  EXPECT_EQ(moved, "Moved 2 critters from hex " + std::to_string(Hex(90, 90)) + " to " +
                       std::to_string(ring[0]) + ", " + std::to_string(Hex(90, 90)) + " to " +
                       std::to_string(ring[1]));
  EXPECT_TRUE(Find(*document, rules).problems.empty());
}

// An exit to another map is judged on that map when its file is in the maps folder.
TEST_F(ProblemKindsTest, AnExitIntoABlockedHexOfAnotherMapAtHand) {
  // grove.map has a rock on (50, 50), the destination of the clean map's exit grid to map 1.
  MapFile grove = MapFixture::EmptyMap();
  grove.objects[0] = {Rock(Hex(50, 50))};
  fixture_.dir.Write("maps/grove.map", WriteMap(grove));
  const std::string path = fixture_.dir.Write("maps/test.map", WriteMap(CleanMap()));
  std::string problem;
  auto document = MapDocument::Open(path, fixture_.workspace, problem);
  ASSERT_NE(document, nullptr) << problem;
  MapRules rules(fixture_.workspace, *document);
  ExitTargetMaps others(fixture_.workspace);
  ProblemSources sources;
  sources.scriptCount = kScriptCount;
  sources.mapPath = path;
  // Without otherMaps the finder does not open other maps, so the blocked destination on grove
  // goes unreported.
  EXPECT_TRUE(FindMapProblems(*document, rules, sources).problems.empty()) << "other maps not asked";
  sources.otherMaps = &others;
  const MapCheck check = FindMapProblems(*document, rules, sources);
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0].kind, MapProblemKind::kExitDestinationBlocked);
  EXPECT_NE(check.problems[0].text.find("of map 1, which is blocked on that map"), std::string::npos)
      << check.problems[0].text;
}

}  // namespace
}  // namespace hexlor
