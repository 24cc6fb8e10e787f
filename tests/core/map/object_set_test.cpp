// Reading and walking the object section.
#include "core/map/object_set.h"

#include <gtest/gtest.h>

#include "core/platform/byte_order.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// One record met by the walk: its offset in the object section, the type half of its prototype id,
// the quantity its inventory entry gives (0 at the top level, as the expected quantities show) and
// its kind.
struct Visit {
  std::size_t offset;
  int type;
  std::int32_t quantity;
  ObjectKind kind;
};

// First and Next share the ObjectWalk state, and each makes the record it returns current, so the
// accessors called in the loop read that record; the walk ends when kNoRecord comes back.
std::vector<Visit> Walk(CObjSet& set, int elevation) {
  std::vector<Visit> visits;
  ObjectWalk walk;
  for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
    int type = 0;
    int number = 0;
    set.GetPid(type, number);
    visits.push_back({r, type, set.GetQuantity(), set.CurrentKind()});
  }
  return visits;
}

class ObjectSetTest : public ::testing::Test {
 protected:
  MapFixture fixture_;
};

TEST_F(ObjectSetTest, WalksInventoriesOfCrittersAndTopLevelContainers) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject critter = MapFixture::Object(1, 1, 1000);
  critter.inventory = {{3, MapFixture::Object(0, proto::kAmmo, -1)},
                       {1, MapFixture::Object(0, proto::kContainer, -1)}};
  // The container is the critter's last entry: its own entries follow and are walked too.
  critter.inventory[1].object.inventory = {{2, MapFixture::Object(0, proto::kKey, -1)}};
  MapObject chest = MapFixture::Object(0, proto::kContainer, 2000);
  chest.inventory = {{7, MapFixture::Object(0, proto::kDrug, -1)}};
  map.objects[0] = {critter, MapFixture::Object(3, 1, 1500), chest};
  auto document = fixture_.Open(map);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  CObjSet& set = *document->objects;
  // TotalCount counts top-level records only: 3 here against 7 visits.
  EXPECT_EQ(set.TotalCount(), 3);
  const std::vector<Visit> visits = Walk(set, 0);
  ASSERT_EQ(visits.size(), 7u);
  // The first record starts 8 bytes into the section, after two 4-byte counts.
  EXPECT_EQ(visits[0].offset, 8u);
  EXPECT_EQ(visits[1].offset, 8u + 128 + 4) << "the first entry after the critter and a quantity";
  // Expected order: critter, ammo (3), container (1), the key (2) from that container's own
  // inventory, the wall, the chest and the chest's drug (7).
  const std::int32_t quantities[] = {0, 3, 1, 2, 0, 0, 7};
  const ObjectKind kinds[] = {ObjectKind::kCritter,   ObjectKind::kAmmunition, ObjectKind::kContainer,
                              ObjectKind::kKey,       ObjectKind::kWall,       ObjectKind::kContainer,
                              ObjectKind::kDrug};
  for (std::size_t i = 0; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i].quantity, quantities[i]) << i;
    EXPECT_EQ(visits[i].kind, kinds[i]) << i;
  }
}

TEST_F(ObjectSetTest, ContainerInsideAnInventoryButNotLastHasItsCountIgnored) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject critter = MapFixture::Object(1, 1, 1000);
  MapObject box = MapFixture::Object(0, proto::kContainer, -1);
  box.inventory = {};
  critter.inventory = {{1, MapFixture::Object(0, proto::kArmor, -1)},
                       {1, box},
                       {1, MapFixture::Object(0, proto::kArmor, -1)}};
  map.objects[0] = {critter};
  std::string bytes = WriteMap(map);
  // Give the middle container an inventory count the walk must not look at.
  const std::size_t boxAt = bytes.size() - 8 - 88 - 4 - 88;
  // Offset 0x48 of a record holds its inventory count; boxAt steps back from the end over the two
  // empty elevation counts (8), the last armor (88), its quantity (4) and the box (88).
  WriteBE32(bytes.data() + boxAt + 0x48, 5);
  auto document = fixture_.OpenBytes(bytes);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  // Critter, armor, box, armor: the box's count of 5 is never read, so the last armor stays an
  // entry of the critter.
  EXPECT_EQ(Walk(*document->objects, 0).size(), 4u);
}

TEST_F(ObjectSetTest, ElevationBlocksAreLocatedByWalking) {
  MapFile map = MapFixture::EmptyMap(0x00);
  map.objects[1] = {MapFixture::Object(3, 1, 500, 1), MapFixture::Object(3, 2, 600, 1)};
  map.objects[2] = {MapFixture::Object(5, 12, 700, 2)};
  auto document = fixture_.Open(map);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  CObjSet& set = *document->objects;
  EXPECT_TRUE(Walk(set, 0).empty());
  const std::vector<Visit> second = Walk(set, 1);
  ASSERT_EQ(second.size(), 2u);
  // Elevation 1's first record comes after the total and the counts of elevations 0 and 1, three
  // 4-byte words.
  EXPECT_EQ(second[0].offset, 12u);
  EXPECT_EQ(Walk(set, 2).size(), 1u);
}

TEST_F(ObjectSetTest, RecordSizesFollowKindVersionAndExitGridNumbers) {
  for (std::int32_t version : {19, 20}) {
    MapFile map = MapFixture::EmptyMap(0x0C, version);
    MapObject ladder = MapFixture::Object(2, proto::kLadderDown, 300);
    // The ladder carries one extra word in version 19 and two in 20, which makes its record 92 or
    // 96 bytes.
    ladder.extra.resize(version == 19 ? 1 : 2);
    map.objects[0] = {ladder, MapFixture::Object(5, 12, 400), MapFixture::Object(5, 16, 500),
                      MapFixture::Object(5, 33, 600), MapFixture::Object(5, 23, 700)};
    auto document = fixture_.Open(map);
    ASSERT_NE(document, nullptr) << fixture_.problem;
    CObjSet& set = *document->objects;
    const std::vector<Visit> visits = Walk(set, 0);
    ASSERT_EQ(visits.size(), 5u);
    const std::uint32_t ladderSize = version == 19 ? 92 : 96;
    EXPECT_EQ(visits[1].offset - visits[0].offset, ladderSize);
    // Misc 12 is a generic misc record of 88 bytes; misc 16 is an exit grid of 104 bytes.
    EXPECT_EQ(visits[2].offset - visits[1].offset, 88u);
    EXPECT_EQ(visits[3].offset - visits[2].offset, 104u);
    EXPECT_EQ(visits[4].offset - visits[3].offset, 88u) << "misc 33 is a generic misc object";
    EXPECT_EQ(visits[1].kind, ObjectKind::kGenericMisc);
    EXPECT_EQ(visits[2].kind, ObjectKind::kExitGrid);
    EXPECT_EQ(visits[4].kind, ObjectKind::kExitGrid);
  }
}

TEST_F(ObjectSetTest, FieldAccessorsConvertOneFieldAtATime) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject critter = MapFixture::Object(1, 1, 4010);
  critter.fid = 0x41000205;  // facing direction 4 in bits 28..30
  MapObject item = MapFixture::Object(0, proto::kArmor, 300);
  item.fid = 0x00000105;
  map.objects[0] = {critter, item};
  auto document = fixture_.Open(map);
  ASSERT_NE(document, nullptr);
  CObjSet& set = *document->objects;
  ObjectWalk walk;
  set.First(0, walk);
  int type = 0, index = 0, x = 0, y = 0;
  set.GetFid(type, index);
  EXPECT_EQ(type, 1) << "the direction bits are not part of the type";
  EXPECT_EQ(index, 5) << "critters use bits 0..7";
  EXPECT_EQ(set.GetRawFid(), 0x41000205u);
  set.GetHex(x, y);
  // Position 4010 splits as 4010 % 200 = 10 and 4010 / 200 = 20.
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  // -1 on both axes stores position -1, not a hex worked out from the two values.
  set.SetHex(-1, -1);
  EXPECT_EQ(set.GetPosition(), -1);
  set.SetHex(10, 20);
  EXPECT_EQ(set.GetPosition(), 4010);
  // The section starts after the 236-byte header, one elevation of tiles (40000 bytes) and five
  // empty script types (20 bytes); the critter lies 8 bytes into it.
  EXPECT_EQ(set.FileOffset(), 236u + 40000 + 20 + 8);
  set.Next(walk, 0);
  set.GetFid(type, index);
  // Unlike the critter's, the item's index keeps its bits above 0..7: 0x105 is 261.
  EXPECT_EQ(index, 261);
  set.SetField(31, 0xDEADBEEF);  // beyond the section: ignored
  EXPECT_EQ(set.GetField(31), 0u);
}

TEST_F(ObjectSetTest, SectionsThatDoNotAddUpAreRefused) {
  auto oneObject = [](MapObject object) {
    MapFile map = MapFixture::EmptyMap(0x0C);
    map.objects[0] = {object};
    return WriteMap(map);
  };
  std::string countPastEnd = oneObject(MapFixture::Object(3, 1, 100));
  // size - 8 - 88 - 4 is elevation 0's count, just in front of the single 88-byte record; 2 claims
  // a second record that is not there.
  WriteBE32(countPastEnd.data() + countPastEnd.size() - 8 - 88 - 4, 2);
  MapObject greedy = MapFixture::Object(1, 1, 100);
  std::string inventoryPastEnd = oneObject(greedy);
  // 0x48 of the 128-byte critter is its inventory count; 3 entries are claimed with only the two
  // trailing counts after the record.
  WriteBE32(inventoryPastEnd.data() + inventoryPastEnd.size() - 8 - 128 + 0x48, 3);
  const std::pair<std::string, std::string> cases[] = {
      {oneObject(MapFixture::Object(4, 1, 100)), "has no known kind"},
      {oneObject(MapFixture::Object(2, proto::kOddScenery, 100)), "has no known kind"},
      {oneObject(MapFixture::Object(0, 99, 100)), "its prototype cannot be loaded"},
      {oneObject(MapFixture::Object(3, 1, 0)), "stands on hex 0 or -1"},
      {countPastEnd, "run past the end of the object section"},
      {inventoryPastEnd, "run past the end of the object section"},
      {oneObject(MapFixture::Object(3, 1, 100)).substr(0, 40236 + 20 + 8 + 50),
       "run past the section"},
  };
  // 40236 + 20 + 8 + 50 ends the file 50 bytes into the first record; every refusal must also name
  // the offset where it happened.
  for (const auto& [bytes, message] : cases) {
    EXPECT_EQ(fixture_.OpenBytes(bytes), nullptr) << message;
    EXPECT_NE(fixture_.problem.find(message), std::string::npos) << fixture_.problem;
    EXPECT_NE(fixture_.problem.find("at offset "), std::string::npos);
  }
}

}  // namespace
}  // namespace hexlor
