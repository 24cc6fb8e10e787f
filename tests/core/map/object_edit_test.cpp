// Selection, new records and the rebuilds of the object section.
#include <gtest/gtest.h>

#include "core/map/object_set.h"
#include "core/platform/byte_order.h"
#include "support/map_fixture.h"
#include "writers/pro_writer.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

using test::Positions;

using test::SelectAt;

Record FindAt(CObjSet& set, int elevation, std::int32_t position, int nth = 0) {
  ObjectWalk walk;
  for (Record r = set.First(elevation, walk); r != kNoRecord; r = set.Next(walk, elevation)) {
    if (set.GetPosition() == position && nth-- == 0) return r;
  }
  return kNoRecord;
}

class RecordingPanels : public StatusPanels {
 public:
  void SetPanelText(int panel, const std::string& text) override { texts[panel] = text; }
  std::map<int, std::string> texts;
};

class ObjectEditTest : public ::testing::Test {
 protected:
  std::unique_ptr<MapDocument> Open(const MapFile& map) {
    auto document = fixture_.Open(map);
    EXPECT_NE(document, nullptr) << fixture_.problem;
    if (document) document->objects->SetStatusPanels(&panels_);
    return document;
  }
  std::string Section(const MapDocument& document) {
    std::string out;
    document.objects->Save(out);
    return out;
  }

  MapFixture fixture_;
  RecordingPanels panels_;
};

TEST_F(ObjectEditTest, NewObjectsLandInHexOrderOnTheirElevation) {
  MapFile map = MapFixture::EmptyMap(0x00);
  map.objects[0] = {MapFixture::Object(3, 1, 100), MapFixture::Object(3, 1, 300)};
  map.objects[2] = {MapFixture::Object(3, 2, 900, 2)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  const std::string before = Section(*document);
  ASSERT_TRUE(set.AddObject(0, 1, 0, 3, 1));    // 200
  ASSERT_TRUE(set.AddObject(100, 1, 0, 3, 1));  // 300, after the existing 300
  ASSERT_TRUE(set.AddObject(50, 0, 0, 3, 2));   // 50
  ASSERT_TRUE(set.AddObject(0, 2, 0, 3, 1));    // 400
  EXPECT_EQ(Positions(set, 0), (std::vector<std::int32_t>{50, 100, 200, 300, 300, 400}));
  EXPECT_EQ(FindAt(set, 0, 300, 1), FindAt(set, 0, 300, 0) + 88);
  EXPECT_EQ(set.TotalCount(), 7);
  EXPECT_EQ(set.ElevationCount(0), 6);
  EXPECT_EQ(panels_.texts[StatusPanels::kObjects], "Objects: 7");
  // The blocks of the other elevations (counts and records) are kept byte for byte.
  const std::string after = Section(*document);
  EXPECT_EQ(after.substr(after.size() - 4 - 88 - 4), before.substr(before.size() - 4 - 88 - 4));
  EXPECT_FALSE(set.AddObject(1, 1, 5, 3, 1)) << "no elevation 5";
}

TEST_F(ObjectEditTest, AnObjectAddedOnElevation1LeavesTheOtherBlocksAsTheyWere) {
  MapFile map = MapFixture::EmptyMap(0x00);
  map.objects[0] = {MapFixture::Object(3, 1, 100), MapFixture::Object(1, 1, 300)};
  map.objects[1] = {MapFixture::Object(3, 1, 500, 1)};
  map.objects[2] = {MapFixture::Object(3, 2, 900, 2)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  ASSERT_TRUE(set.AddObject(0, 2, 1, 0, proto::kWeapon));  // hex 400, before the wall at 500
  map.objects[1].insert(map.objects[1].begin(), MapFixture::NewRecord(0, proto::kWeapon, 400, 1));
  const std::string expected = WriteMap(map);
  EXPECT_EQ(Section(*document), expected.substr(expected.size() - Section(*document).size()));
  EXPECT_EQ(set.ElevationCount(1), 2);
  EXPECT_EQ(Positions(set, 2), std::vector<std::int32_t>{900});
}

TEST_F(ObjectEditTest, NewRecordsComeFromTheirPrototype) {
  auto document = Open(MapFixture::EmptyMap(0x0C));
  CObjSet& set = *document->objects;
  const std::vector<std::uint8_t> weapon = set.CreateRecord(10, 20, 0, 0, proto::kWeapon);
  ASSERT_EQ(weapon.size(), 96u);
  EXPECT_EQ(ReadBE32(weapon.data() + 0x04), 4010u);
  EXPECT_EQ(ReadBE32(weapon.data() + 0x20), 3u) << "the prototype's art index";
  EXPECT_EQ(ReadBE32(weapon.data() + 0x24), 0x13u) << "the prototype's flags";
  EXPECT_EQ(ReadBE32(weapon.data() + 0x2C), 4u);
  EXPECT_EQ(ReadBE32(weapon.data() + 0x30), 0xFFFFFFFFu);
  EXPECT_EQ(ReadBE32(weapon.data() + 0x40), 0xFFFFFFFFu);
  EXPECT_EQ(ReadBE32(weapon.data() + 0x44), 0xFFFFFFFFu);
  EXPECT_TRUE(set.CreateRecord(1, 1, 0, 0, 50).empty()) << "no such prototype";
}

// A lamp placed in the editor lights what its prototype says; with zeros in 0x34 and 0x38 the
// game would leave it dark.
TEST_F(ObjectEditTest, NewRecordsTakeTheLightOfTheirPrototype) {
  ProFields lamp;
  lamp.pid = 0x02000006;
  lamp.fid = 0x02000005;
  lamp.lightRadius = 5;
  lamp.lightIntensity = 49152;
  lamp.subtype = 5;
  fixture_.Put("proto\\scenery\\00001005.pro", WritePro(lamp));
  auto document = Open(MapFixture::EmptyMap(0x0C));
  const std::vector<std::uint8_t> record =
      document->objects->CreateRecord(10, 20, 0, 2, proto::kGenericScenery);
  ASSERT_EQ(record.size(), 88u);
  EXPECT_EQ(ReadBE32(record.data() + 0x34), 5u);
  EXPECT_EQ(ReadBE32(record.data() + 0x38), 49152u);
}

TEST_F(ObjectEditTest, DeletingSelectedObjectsTakesTheirInventories) {
  MapFile map = MapFixture::EmptyMap(0x08);
  MapObject critter = MapFixture::Object(1, 1, 100);
  critter.inventory = {{1, MapFixture::Object(0, proto::kArmor, -1)},
                       {2, MapFixture::Object(0, proto::kKey, -1)}};
  map.objects[0] = {critter, MapFixture::Object(3, 1, 200)};
  map.objects[1] = {MapFixture::Object(3, 1, 300, 1), MapFixture::Object(3, 2, 400, 1)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  SelectAt(set, 0, {100});
  SelectAt(set, 1, {400});
  EXPECT_EQ(set.SelectedCount(), 2);
  EXPECT_EQ(panels_.texts[StatusPanels::kSelected], "Selected: 2");
  set.DeleteSelected();
  EXPECT_EQ(Positions(set, 0), std::vector<std::int32_t>{200});
  EXPECT_EQ(Positions(set, 1), std::vector<std::int32_t>{300});
  EXPECT_EQ(set.TotalCount(), 2);
  EXPECT_EQ(set.SelectedCount(), 0);
  EXPECT_EQ(set.LastSelected(), kNoRecord);
  const std::string section = Section(*document);
  EXPECT_EQ(ReadBE32(section.data() + section.size() - 4), 0u) << "elevation 2's zero count stays";
  EXPECT_EQ(section.size(), 20 + 4 + 4 + 88 + 4 + 88 + 4u);
  set.DeleteSelected();  // nothing selected: nothing changes
  EXPECT_EQ(Section(*document), section);
}

TEST_F(ObjectEditTest, InventoryEntriesAreAddedFirstAndRemovedWhole) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject critter = MapFixture::Object(1, 1, 100);
  critter.inventory = {{5, MapFixture::Object(0, proto::kAmmo, -1)},
                       {1, MapFixture::Object(0, proto::kDrug, -1)}};
  map.objects[0] = {critter, MapFixture::Object(3, 1, 200)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  ASSERT_TRUE(set.AddToInventory(FindAt(set, 0, 100), 0, 0, proto::kKey));
  set.SetCurrent(FindAt(set, 0, 100));
  EXPECT_EQ(set.GetInventoryCount(), 3);
  EXPECT_EQ(set.GetField(0x4C / 4), 10u);
  ObjectWalk walk;
  set.First(0, walk);
  set.Next(walk, 0);
  int type = 0, number = 0;
  set.GetPid(type, number);
  EXPECT_EQ(number, proto::kKey) << "the new entry comes first";
  EXPECT_EQ(set.GetQuantity(), 1);
  EXPECT_EQ(set.TotalCount(), 2);

  const Record ammo = set.Next(walk, 0);
  EXPECT_EQ(set.GetQuantity(), 5);
  ASSERT_TRUE(set.RemoveInventoryEntry(ammo));
  set.SetCurrent(set.LastSelected());
  EXPECT_EQ(set.GetInventoryCount(), 2) << "the owner is the last selected";
  EXPECT_EQ(Positions(set, 0), (std::vector<std::int32_t>{100, -1, -1, 200}));
  EXPECT_FALSE(set.RemoveInventoryEntry(FindAt(set, 0, 200))) << "not an inventory entry";
  EXPECT_FALSE(set.AddToInventory(FindAt(set, 0, 200), 0, 0, proto::kKey)) << "a wall holds nothing";
}

// An inventory three deep: critter [armor, bag [key, satchel [drug, ammo]]]. A container
// carries its own entries only as the last entry of the inventory it sits in. Removing an
// entry lowers the count of the innermost inventory that holds it and takes the entry's own
// inventory along; the expected sections come from the map writer's plain recursive form.
TEST_F(ObjectEditTest, RemovingNestedEntriesKeepsEveryInventoryCountRight) {
  const auto item = &MapFixture::Item;
  MapFile map = MapFixture::EmptyMap(0x08);
  MapObject satchel = MapFixture::Object(0, proto::kContainer, -1);
  satchel.inventory = {item(proto::kDrug, 3), item(proto::kAmmo, 40)};
  MapObject bag = MapFixture::Object(0, proto::kContainer, -1);
  bag.inventory = {item(proto::kKey, 1), {1, satchel}};
  MapObject critter = MapFixture::Object(1, 1, 100);
  critter.inventory = {item(proto::kArmor, 1), {2, bag}};
  map.objects[0] = {critter, MapFixture::Object(3, 1, 200)};
  map.objects[1] = {MapFixture::Object(3, 2, 300, 1)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  const auto section = [&](const MapFile& expected) {
    std::string bytes = WriteMap(expected);
    return bytes.substr(bytes.size() - Section(*document).size());
  };
  MapObject::Entry& bagEntry = map.objects[0][0].inventory[1];
  MapObject::Entry& satchelEntry = bagEntry.object.inventory[1];

  // Entries in walk order: armor 0, bag 1, key 2, satchel 3, drug 4, ammo 5.
  ASSERT_TRUE(set.RemoveInventoryEntry(FindAt(set, 0, -1, 5)));  // ammo: the satchel's
  satchelEntry.object.inventory.pop_back();
  EXPECT_EQ(Section(*document), section(map));
  ASSERT_TRUE(set.RemoveInventoryEntry(FindAt(set, 0, -1, 2)));  // key: the bag's
  bagEntry.object.inventory.erase(bagEntry.object.inventory.begin());
  EXPECT_EQ(Section(*document), section(map));
  ASSERT_TRUE(set.RemoveInventoryEntry(FindAt(set, 0, -1, 1)));  // the bag, with the satchel
  map.objects[0][0].inventory.pop_back();
  EXPECT_EQ(Section(*document), section(map));
  EXPECT_EQ(Positions(set, 1), std::vector<std::int32_t>{300});
  set.SetCurrent(set.LastSelected());
  EXPECT_EQ(set.GetPosition(), 100) << "the top-level owner is the last selected";
}

// A rebuild copies the records a walk visits. When the walk cannot get through, or the new
// section would not walk, nothing may change: a partial copy would drop every record after
// the fault.
TEST_F(ObjectEditTest, ARebuildThatCannotWalkLeavesTheSectionAlone) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject critter = MapFixture::Object(1, 1, 100);
  critter.inventory = {{1, MapFixture::Object(0, proto::kContainer, -1)},
                       {1, MapFixture::Object(0, proto::kArmor, -1)}};
  map.objects[0] = {critter, MapFixture::Object(3, 1, 200), MapFixture::Object(3, 1, 300)};
  auto document = Open(map);
  CObjSet& set = *document->objects;

  // The bag is not the last entry, so its inventory count is never looked at; removing the
  // armor would make it the last, and the wall after it would become its entry.
  const Record bag = FindAt(set, 0, -1, 0);
  set.SetCurrent(bag);
  set.SetField(0x48 / 4, 1);
  const std::string withCount = Section(*document);
  EXPECT_FALSE(set.RemoveInventoryEntry(FindAt(set, 0, -1, 1)));
  EXPECT_NE(set.WalkProblem().find("would not hold together"), std::string::npos) << set.WalkProblem();
  EXPECT_EQ(Section(*document), withCount);
  EXPECT_EQ(Positions(set, 0), (std::vector<std::int32_t>{100, -1, -1, 200, 300}));

  // A record whose prototype does not exist stops every walk at it.
  set.SetCurrent(bag);
  set.SetField(0x48 / 4, 0);
  set.SetCurrent(FindAt(set, 0, 200));
  set.SetField(0x2C / 4, 0x00000032);  // item 50
  const std::string broken = Section(*document);
  EXPECT_FALSE(set.AddObject(5, 5, 0, 3, 1));
  EXPECT_EQ(Section(*document), broken);
  EXPECT_EQ(set.TotalCount(), 3);
  SelectAt(set, 0, {100});
  const std::string selected = Section(*document);
  EXPECT_FALSE(set.DeleteSelected());
  EXPECT_EQ(Section(*document), selected);
  EXPECT_EQ(set.SelectedCount(), 1);
  EXPECT_NE(set.WalkProblem().find("no known kind"), std::string::npos) << set.WalkProblem();
}

// A raw field edit is tried with a walk; a failed trial must not leave the places of later
// elevation blocks where the broken walk put them.
TEST_F(ObjectEditTest, AFailedCheckWalkKeepsTheElevationBlocksWhereTheyAre) {
  MapFile map = MapFixture::EmptyMap(0x00);
  MapObject critter = MapFixture::Object(1, 1, 100);
  critter.inventory = {{1, MapFixture::Object(0, proto::kArmor, -1)}};
  map.objects[0] = {critter};
  map.objects[1] = {MapFixture::Object(3, 1, 300, 1), MapFixture::Object(3, 2, 400, 1)};
  map.objects[2] = {MapFixture::Object(3, 1, 500, 2)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  set.SetCurrent(FindAt(set, 0, 100));
  set.SetField(0x48 / 4, 0);  // the armor would start elevation 1's block
  std::string problem;
  EXPECT_FALSE(set.CheckWalk(problem));
  set.SetCurrent(FindAt(set, 0, 100));
  set.SetField(0x48 / 4, 1);
  EXPECT_EQ(Positions(set, 1), (std::vector<std::int32_t>{300, 400}));
  EXPECT_EQ(Positions(set, 2), std::vector<std::int32_t>{500});
  EXPECT_EQ(set.ElevationCount(1), 2);
}

// Field 0x3C is the file's: whatever it holds, no object comes selected from the file, a
// selection never reaches the saved bytes, and a delete takes only what the user selected.
TEST_F(ObjectEditTest, SelectionLivesBesideTheRecordsBytes) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.objects[0] = {MapFixture::Object(3, 1, 100), MapFixture::Object(3, 1, 200),
                    MapFixture::Object(3, 1, 300)};
  std::string bytes = WriteMap(map);
  const std::size_t firstRecord = 236 + 40000 + 20 + 8;
  for (std::size_t record = 0; record < 3; ++record) bytes[firstRecord + 88 * record + 0x3C] = 1;
  auto document = fixture_.OpenBytes(bytes);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  CObjSet& set = *document->objects;
  EXPECT_EQ(set.SelectedCount(), 0);
  set.SetCurrent(FindAt(set, 0, 100));
  EXPECT_FALSE(set.IsSelected());
  set.SetCurrent(FindAt(set, 0, 200));
  set.Select();
  EXPECT_EQ(document->Serialize(), bytes) << "a selection is not in the bytes";
  ASSERT_TRUE(set.DeleteSelected());
  EXPECT_EQ(Positions(set, 0), (std::vector<std::int32_t>{100, 300}));
  std::string expected = bytes.substr(0, firstRecord + 88) + bytes.substr(firstRecord + 176);
  WriteBE32(expected.data() + firstRecord - 8, 2);
  WriteBE32(expected.data() + firstRecord - 4, 2);
  EXPECT_EQ(document->Serialize(), expected);
}

TEST_F(ObjectEditTest, SelectionSurvivesRebuildsOfOtherRecords) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.objects[0] = {MapFixture::Object(3, 1, 100), MapFixture::Object(1, 1, 300)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  SelectAt(set, 0, {300});
  ASSERT_TRUE(set.AddObject(0, 1, 0, 3, 1));  // hex 200, before the selected critter
  ASSERT_TRUE(set.AddToInventory(FindAt(set, 0, 300), 0, 0, proto::kKey));
  EXPECT_EQ(set.SelectedCount(), 1);
  set.SetCurrent(FindAt(set, 0, 300));
  EXPECT_TRUE(set.IsSelected());
  EXPECT_EQ(set.LastSelected(), FindAt(set, 0, 300));
  set.SetCurrent(FindAt(set, 0, 200));
  EXPECT_FALSE(set.IsSelected());
}

TEST_F(ObjectEditTest, SelectionCountsEachObjectOnce) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.objects[0] = {MapFixture::Object(3, 1, 100)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  set.SetCurrent(FindAt(set, 0, 100));
  set.Select();
  set.Select();
  EXPECT_EQ(set.SelectedCount(), 1);
  EXPECT_TRUE(set.IsSelected());
  set.Deselect();
  set.Deselect();
  EXPECT_EQ(set.SelectedCount(), 0);
  EXPECT_EQ(set.LastSelected(), kNoRecord);
}

TEST_F(ObjectEditTest, AssignScriptCreatesAnEntryOnceAndNoneLeavesItOut) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.scripts[4] = {MakeMapScript(4, 0, 3), MakeMapScript(4, 5, 4)};
  map.objects[0] = {MapFixture::Object(1, 1, 100), MapFixture::Object(3, 1, 200)};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  const Record critter = FindAt(set, 0, 100);
  set.AssignScript(critter, 7);
  set.SetCurrent(critter);
  EXPECT_EQ(set.GetScriptId(), 0x04000006u);
  EXPECT_EQ(set.GetScriptNumber(), 7);
  set.AssignScript(critter, 8);
  set.AssignScript(critter, 8);
  EXPECT_EQ(set.Scripts().Count(4), 3);
  EXPECT_EQ(set.Scripts().Entry(4, 2).ScriptNumber(), 8u);
  set.AssignScript(FindAt(set, 0, 200), 1);
  EXPECT_EQ(set.Scripts().Entry(3, 0).Id(), 0x03000000u);

  set.AssignScript(critter, -1);
  set.SetCurrent(critter);
  EXPECT_EQ(set.GetScriptId(), 0x04000006u) << "the object keeps its script id";
  std::string section;
  set.Save(section);
  EXPECT_EQ(ReadBE32(section.data() + 12), 1u) << "the wall's new type-3 entry";
  EXPECT_EQ(ReadBE32(section.data() + 16 + 1032), 2u) << "the entry without script is left out";
}

// An object whose script was set to none and saved keeps its script id, but the map no longer
// holds the entry: choosing a script again makes one, or the game would never run it.
TEST_F(ObjectEditTest, AScriptChosenForAnObjectWithoutItsEntryGetsOne) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject wall = MapFixture::Object(3, 1, 200);
  wall.scriptId = 0x03000004;
  wall.scriptNumber = -1;
  map.scripts[3] = {MakeMapScript(3, 2, 9)};
  map.objects[0] = {wall};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  const Record r = FindAt(set, 0, 200);
  set.AssignScript(r, 6);
  set.SetCurrent(r);
  EXPECT_EQ(set.GetEntryScriptNumber(), 6);
  ASSERT_EQ(set.Scripts().Count(3), 2);
  EXPECT_EQ(set.GetScriptId(), set.Scripts().Entry(3, 1).Id());
  EXPECT_EQ(set.Scripts().Entry(3, 1).Id(), 0x03000003u) << "numbered on from the highest";
  EXPECT_EQ(set.Scripts().Entry(3, 0).ScriptNumber(), 9u) << "the other entry stays";
}

// An object may name an entry of any type: the number goes where that type keeps it, and the
// object's script is the one its entry runs.
TEST_F(ObjectEditTest, AScriptNumberGoesWhereTheEntrysTypeKeepsIt) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.scripts[1] = {MakeSpatialScript(0, 4010, 0, 4, 1)};
  MapObject marker = MapFixture::Object(5, 1, 4010);
  marker.scriptId = 0x01000000;
  marker.scriptNumber = -1;  // the record's mirror says otherwise
  map.objects[0] = {marker};
  auto document = Open(map);
  CObjSet& set = *document->objects;
  const Record r = FindAt(set, 0, 4010);
  set.SetCurrent(r);
  EXPECT_EQ(set.GetEntryScriptNumber(), 1);
  set.AssignScript(r, 6);
  const ScriptEntry entry = set.Scripts().Entry(1, 0);
  EXPECT_EQ(entry.ScriptNumber(), 6u);
  EXPECT_EQ(entry.Radius(), 4);
  EXPECT_EQ(entry.Hex(), 4010);
  EXPECT_EQ(set.Scripts().Count(1), 1);
  set.SetCurrent(r);
  EXPECT_EQ(set.GetScriptNumber(), 6);
}

}  // namespace
}  // namespace hexlor
