// Whole objects: replacing their prototype, copying them with their inventories and tile
// areas, the clipboard text, and pasting. Expected sections come from the map writer's plain
// form of the same map, changed by hand.
#include <gtest/gtest.h>

#include "core/map/map_json.h"
#include "core/map/object_clip.h"
#include "core/map/prototype_replace.h"
#include "core/platform/byte_order.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

using test::SelectAt;
constexpr auto Item = &MapFixture::Item;

std::int32_t At(int x, int y) { return y * 200 + x; }

class ObjectGroupsTest : public ::testing::Test {
 protected:
  std::unique_ptr<MapDocument> Open(const MapFile& map) {
    auto document = fixture_.Open(map);
    EXPECT_NE(document, nullptr) << fixture_.problem;
    return document;
  }
  // The document's object section and the one the writer makes of the map.
  static std::string Section(const MapDocument& document) {
    std::string out;
    document.objects->Save(out);
    return out;
  }
  std::string Expected(const MapFile& map, const MapDocument& document) {
    const std::string bytes = WriteMap(map);
    return bytes.substr(bytes.size() - Section(document).size());
  }

  MapFixture fixture_;
};

// ---- replace ----

TEST_F(ObjectGroupsTest, ReplacingTakesTheNewImageAndResizesRecordsWhoseKindChanges) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject weapon = MapFixture::Object(0, proto::kWeapon, At(10, 10));
  weapon.flags = 0x20;
  weapon.direction = 3;
  MapObject critter = MapFixture::Object(1, 1, At(12, 10));
  critter.fid = 0x31000000 | 0x00012000 | 0;  // a direction and an animation beside the index
  critter.inventory = {Item(proto::kWeapon, 1), Item(proto::kArmor, 2)};
  map.objects[0] = {weapon, critter, MapFixture::Object(0, proto::kWeapon, At(14, 10))};
  auto document = Open(map);
  ASSERT_NE(document, nullptr);
  SelectAt(*document->objects, 0, {At(10, 10), At(12, 10)});

  // Every weapon, the one in the critter's inventory too, becomes ammunition: 96 bytes to 92,
  // the weapon's own words give way to the ammunition's, at 0.
  std::string problem;
  ReplaceTargets weapons{false, 0, proto::kWeapon, -1};
  ASSERT_EQ(ReplacePrototype(*document, weapons, 0, proto::kAmmo, problem), 3) << problem;
  auto toAmmo = [](MapObject& object) {
    object.pid = proto::kAmmo;
    object.fid = proto::kAmmo - 1;
    object.extra = {0};
  };
  toAmmo(map.objects[0][0]);
  toAmmo(map.objects[0][1].inventory[0].object);
  toAmmo(map.objects[0][2]);
  EXPECT_EQ(Section(*document), Expected(map, *document));
  EXPECT_EQ(document->UndoName(), "Replace prototype of 3 objects");

  // The selected critter becomes critter 2: same kind, its own words and inventory stay,
  // and its image id keeps the bits beside the index.
  ReplaceTargets selected;
  ASSERT_EQ(ReplacePrototype(*document, selected, 1, 2, problem), -1);
  EXPECT_EQ(problem, "the selected items cannot become critters");
  document->objects->DeselectAll();
  SelectAt(*document->objects, 0, {At(12, 10)});
  problem.clear();
  ASSERT_EQ(ReplacePrototype(*document, selected, 1, 2, problem), 1) << problem;
  map.objects[0][1].pid = 0x01000002;
  map.objects[0][1].fid = 0x31012001;
  EXPECT_EQ(Section(*document), Expected(map, *document));

  ASSERT_TRUE(document->Undo());
  ASSERT_TRUE(document->Undo());
  EXPECT_EQ(document->Serialize(), WriteMap([&] {
              MapFile original = MapFixture::EmptyMap(0x0C);
              original.objects[0] = {weapon, critter, MapFixture::Object(0, proto::kWeapon, At(14, 10))};
              return original;
            }()));
}

TEST_F(ObjectGroupsTest, ReplacementsThatWouldLoseAnInventoryOrTheTypeAreRefused) {
  MapFile map = MapFixture::EmptyMap(0x08);
  MapObject bag = MapFixture::Object(0, proto::kContainer, At(5, 5));
  bag.inventory = {Item(proto::kKey, 1)};
  map.objects[0] = {bag, MapFixture::Object(0, proto::kContainer, At(6, 5))};
  map.objects[1] = {MapFixture::Object(0, proto::kContainer, At(7, 5), 1)};
  auto document = Open(map);
  ASSERT_NE(document, nullptr);
  const std::string before = document->Serialize();
  struct Case {
    ReplaceTargets targets;
    int toType, toNumber;
    const char* problem;
  };
  const Case cases[] = {
      {{false, 0, proto::kContainer, -1}, 0, proto::kArmor,
       "the container at hex (5, 5) holds 1 inventory entry, which armor cannot hold"},
      {{false, 0, proto::kContainer, -1}, 2, 1, "objects of items cannot become scenery"},
      {{false, 0, proto::kContainer, -1}, 0, 99, "there is no prototype items 99"},
      {{false, 0, proto::kContainer, -1}, 4, 1, "there is no prototype tiles 1"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(ReplacePrototype(*document, c.targets, c.toType, c.toNumber, problem), -1);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(document->Serialize(), before);
  }
  EXPECT_FALSE(document->CanUndo());
  // The empty containers of elevation 1 alone may go.
  std::string problem;
  EXPECT_EQ(ReplacePrototype(*document, {false, 0, proto::kContainer, 1}, 0, proto::kArmor, problem), 1);
  EXPECT_EQ(ReplacePrototype(*document, {false, 0, proto::kKey, 1}, 0, proto::kArmor, problem), 0);
}

// ---- copy and paste ----

// A shift keeps every hex where it was on screen relative to the origin, whichever column
// parity the origin and the target have.
TEST(ShiftHexTest, KeepsTheScreenOffsetFromTheOrigin) {
  const GridPoint origins[] = {{10, 10}, {11, 10}, {0, 5}, {199, 199}};
  const GridPoint targets[] = {{20, 30}, {21, 30}, {22, 31}, {3, 0}};
  const GridPoint hexes[] = {{10, 10}, {11, 10}, {12, 9}, {13, 14}, {4, 2}, {7, 0}};
  for (GridPoint from : origins) {
    for (GridPoint to : targets) {
      for (GridPoint hex : hexes) {
        const GridPoint moved = ShiftHex(hex, from, to);
        const GridPoint a = CUtilites::HexToWorld(hex.x, hex.y);
        const GridPoint o = CUtilites::HexToWorld(from.x, from.y);
        const GridPoint b = CUtilites::HexToWorld(moved.x, moved.y);
        const GridPoint t = CUtilites::HexToWorld(to.x, to.y);
        EXPECT_EQ(b.x - t.x, a.x - o.x) << hex.x << "," << hex.y << " " << from.x << " " << to.x;
        EXPECT_EQ(b.y - t.y, a.y - o.y) << hex.x << "," << hex.y << " " << from.x << " " << to.x;
      }
      EXPECT_EQ(ShiftHex(from, from, to), to);
    }
  }
}

// A script entry of type 3 whose unnamed words are distinct and not 0, owned by an object.
MapScript OwnedScript(std::uint32_t number, std::int32_t script, std::uint32_t owner) {
  MapScript entry = MakeMapScript(3, number, script);
  for (std::size_t w = 1; w < entry.words.size(); ++w) {
    if (w != 3) entry.words[w] = 0x5C000000 + 0x100 * number + static_cast<std::uint32_t>(w);
  }
  entry.words[5] = owner;
  return entry;
}

class CopyPasteTest : public ObjectGroupsTest {
 protected:
  // A furnished room on elevation 0: a critter carrying a scripted bag with a satchel in it, a
  // key on an odd column, and a scripted armor.
  void SetUp() override {
    MapObject satchel = MapFixture::Object(0, proto::kContainer, -1);
    satchel.inventory = {Item(proto::kDrug, 3)};
    MapObject bag = MapFixture::Object(0, proto::kContainer, -1);
    bag.inventory = {Item(proto::kKey, 1), {1, satchel}};
    bag.field0x00 = 0x0B0B0001;
    bag.scriptId = 0x03000001;
    bag.scriptNumber = 1;
    MapObject critter = MapFixture::Object(1, 1, At(40, 40));
    critter.inventory = {Item(proto::kArmor, 1), {1, bag}};
    MapObject armor = MapFixture::Object(0, proto::kArmor, At(42, 41));
    armor.field0x00 = 0x0A0A0001;
    armor.scriptId = 0x03000000;
    armor.scriptNumber = 2;
    source_ = MapFixture::EmptyMap(0x0C);
    source_.scripts[3] = {OwnedScript(0, 2, armor.field0x00), OwnedScript(1, 1, bag.field0x00)};
    source_.objects[0] = {critter, MapFixture::Object(0, proto::kKey, At(41, 43)), armor,
                          MapFixture::Object(3, 1, At(90, 90))};
    for (std::size_t i = 0; i < 10000; ++i) source_.cells[i] = 0x00010000u | (i % 4000);
    document_ = Open(source_);
    ASSERT_NE(document_, nullptr);
    SelectAt(*document_->objects, 0, {At(40, 40), At(41, 43), At(42, 41)});
  }

  // The clipboard text of the selection, read back.
  CopiedGroup ThroughClipboard(const CopiedGroup& group) {
    std::string text, problem;
    EXPECT_TRUE(WriteClip(group, fixture_.workspace, text, problem)) << problem;
    CopiedGroup read;
    EXPECT_TRUE(ReadClip(text, fixture_.workspace, read, problem)) << problem;
    return read;
  }

  MapFile source_;
  std::unique_ptr<MapDocument> document_;
};

TEST_F(CopyPasteTest, ARoomPastedIntoAnotherMapKeepsItsObjectsAndTheirPlaces) {
  const CopiedGroup group = ThroughClipboard(CopySelection(*document_, 0));
  ASSERT_EQ(group.objects.size(), 3u);
  EXPECT_EQ(group.originHex, (GridPoint{40, 40}));

  // Into a map that has only elevation 2 and a door whose script id is the armor's, with the
  // origin on an odd column: the shapes stay, the door keeps its script, and the bag and the
  // armor bring theirs along as new entries of their own.
  MapFile target = MapFixture::EmptyMap(0x06);
  MapObject door = MapFixture::Object(2, proto::kPortal, At(150, 150), 2);
  door.field0x00 = 0x0D0D0001;
  door.scriptId = 0x03000000;
  door.scriptNumber = 7;
  target.scripts[3] = {OwnedScript(0, 7, door.field0x00)};
  target.objects[2] = {door};
  auto pasted = Open(target);
  ASSERT_NE(pasted, nullptr);
  const GridPoint to{61, 20};
  const PasteOutcome outcome = PasteGroup(*pasted, group, 2, to, TileOfHex(to));
  ASSERT_FALSE(outcome.refused) << outcome.problem;
  EXPECT_EQ(outcome.objects, 3);
  EXPECT_EQ(outcome.clearedScripts, 0);
  EXPECT_EQ(outcome.Message(), "Pasted 3 objects");
  EXPECT_EQ(pasted->UndoName(), "Paste 3 objects");
  EXPECT_EQ(pasted->objects->SelectedCount(), 3);

  // The writer's form of the same objects, moved as ShiftHex moves them, in hex order.
  std::vector<MapObject> expected;
  for (const MapObject& object : source_.objects[0]) {
    if (object.position == At(90, 90)) continue;
    MapObject moved = object;
    const GridPoint hex = ShiftHex({object.position % 200, object.position / 200}, {40, 40}, to);
    moved.position = At(hex.x, hex.y);
    std::function<void(MapObject&)> lift = [&](MapObject& o) {
      o.elevation = 2;
      for (MapObject::Entry& entry : o.inventory) lift(entry.object);
    };
    lift(moved);
    expected.push_back(moved);
  }
  // The records in file order get the next numbers of type 3: the bag (in the critter's
  // inventory), then the armor.
  expected[0].inventory[1].object.scriptId = 0x03000001;
  expected[2].scriptId = 0x03000002;
  MapScript bagScript = source_.scripts[3][1];
  bagScript.words[0] = 0x03000001;
  MapScript armorScript = source_.scripts[3][0];
  armorScript.words[0] = 0x03000002;
  target.scripts[3].insert(target.scripts[3].end(), {bagScript, armorScript});
  std::stable_sort(expected.begin(), expected.end(),
                   [](const MapObject& a, const MapObject& b) { return a.position < b.position; });
  expected.push_back(door);
  target.objects[2] = expected;
  EXPECT_TRUE(Section(*pasted) == Expected(target, *pasted));

  ASSERT_TRUE(pasted->Undo());
  target.objects[2] = {door};
  target.scripts[3].resize(1);
  EXPECT_TRUE(pasted->Serialize() == WriteMap(target));
}

// A copy pasted into its own map runs its own script entry: taking the copy's script away, or
// giving it another, leaves the original's as it was, also once saved.
TEST_F(CopyPasteTest, ACopyAndItsOriginalNeverShareAScriptEntry) {
  document_->objects->DeselectAll();
  SelectAt(*document_->objects, 0, {At(42, 41)});
  const PasteOutcome outcome = PasteGroup(*document_, ThroughClipboard(CopySelection(*document_, 0)), 0,
                                          {60, 60}, TileOfHex({60, 60}));
  ASSERT_EQ(outcome.objects, 1);
  CObjSet& objects = *document_->objects;
  const Record copy = objects.LastSelected();
  objects.SetCurrent(copy);
  EXPECT_EQ(objects.GetScriptId(), 0x03000002u);
  EXPECT_EQ(objects.GetEntryScriptNumber(), 2);
  const ScriptEntry entry = *objects.Scripts().Find(0x03000002);
  EXPECT_EQ(entry.Word(script_entry::kOwnerOffset), 0x0A0A0001u) << "the owner is the copy's 0x00 word";
  objects.AssignScript(copy, 5);
  objects.AssignScript(copy, -1);
  std::string error;
  ASSERT_TRUE(document_->Save(fixture_.dir.File("maps/saved.map"), error)) << error;
  auto reopened = MapDocument::Open(fixture_.dir.File("maps/saved.map"), fixture_.workspace, error);
  ASSERT_NE(reopened, nullptr) << error;
  CScriptBuf& scripts = reopened->objects->Scripts();
  ASSERT_EQ(scripts.Count(3), 2) << "the copy's entry without a script is left out";
  const std::vector<std::uint32_t>& original = source_.scripts[3][0].words;
  for (std::size_t w = 0; w < original.size(); ++w) {
    EXPECT_EQ(scripts.Entry(3, 0).Word(4 * w), original[w]) << "word " << w << " of the original's entry";
  }
}

TEST_F(CopyPasteTest, PastingNearTheEdgeLeavesOutWhatWouldFallOffAndScriptsStayWhereTheyExist) {
  const CopiedGroup group = CopySelection(*document_, 0);
  // The key lies 1 column right and 3 rows down of the origin, the armor 2 right: pasted
  // with the origin in the last column, both fall off the grid.
  const GridPoint to{199, 100};
  const PasteOutcome outcome = PasteGroup(*document_, group, 0, to, TileOfHex(to));
  EXPECT_EQ(outcome.objects, 1);
  EXPECT_EQ(outcome.skippedObjects, 2);
  EXPECT_EQ(outcome.Message(), "Pasted 1 object; left out, off the map: 2 objects");
  // Hex 0 is no place for an object either; the armor brings its script along.
  const PasteOutcome again = PasteGroup(*document_, group, 0, {198, 0}, {0, 0});
  EXPECT_EQ(again.objects, 2);
  EXPECT_EQ(again.clearedScripts, 0);
  EXPECT_EQ(document_->objects->TotalCount(), 4 + 1 + 2);
  std::string problem;
  EXPECT_TRUE(document_->objects->CheckWalk(problem)) << problem;

  MapFile version19 = MapFixture::EmptyMap(0x0C, 19);
  auto older = Open(version19);
  const PasteOutcome refused = PasteGroup(*older, group, 0, {50, 50}, {0, 0});
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(refused.problem, "the objects were copied from a map of version 20; this map has version 19");
  EXPECT_FALSE(older->CanUndo());
}

TEST_F(CopyPasteTest, TileAreasTravelWithTheirCellsAndAreCutAtTheEdge) {
  document_->objects->DeselectAll();
  CTileSet& tiles = *document_->tiles;
  tiles.SelectArea(CTileSet::Selection::kFloor, {10, 20, 12, 21}, 0);
  const CopiedGroup group = ThroughClipboard(CopySelection(*document_, 0));
  ASSERT_EQ(group.tiles.layer, CTileSet::Selection::kFloor);
  EXPECT_EQ(group.tiles.width, 3);
  EXPECT_EQ(group.tiles.height, 2);
  EXPECT_EQ(group.tiles.cells[4], tiles.GetFloor(11, 21));

  const PasteOutcome outcome = PasteGroup(*document_, group, 0, {0, 0}, {98, 50});
  EXPECT_EQ(outcome.tiles, 4);
  EXPECT_EQ(outcome.skippedTiles, 2);
  EXPECT_EQ(tiles.GetFloor(98, 50), source_.cells[20 * 100 + 10] & 0xFFFF);
  EXPECT_EQ(tiles.GetFloor(99, 51), source_.cells[21 * 100 + 11] & 0xFFFF);
  EXPECT_EQ(tiles.GetRoof(98, 50), 1) << "the roof stays";
  EXPECT_EQ(tiles.floorSelection, (TileArea{98, 50, 99, 51}));
  EXPECT_EQ(document_->UndoName(), "Paste floor 3 \u00d7 2");

  // A roof area is copied from its shifted cells and lands shifted again.
  tiles.SelectArea(CTileSet::Selection::kRoof, {10, 20, 10, 20}, 0);
  tiles.SetRoof(10, 20, 0, 77);
  const CopiedGroup roof = CopySelection(*document_, 0);
  EXPECT_EQ(roof.tiles.first, (GridPoint{10, 20}));
  PasteGroup(*document_, roof, 0, {0, 0}, {30, 30});
  EXPECT_EQ(tiles.GetRoof(32, 33), 77);
}

// The clipboard text as another program sees it: the head written out by hand, and every
// broken part refused with its path.
TEST_F(CopyPasteTest, ClipboardTextStartsWithItsFormatAndBrokenTextsAreRefused) {
  document_->objects->DeselectAll();
  SelectAt(*document_->objects, 0, {At(41, 43)});
  std::string text, problem;
  ASSERT_TRUE(WriteClip(CopySelection(*document_, 0), fixture_.workspace, text, problem)) << problem;
  const std::string written = "{\"format\":\"hexlor-copy/2\",\"origin\":{\"hex\":8641,\"tile\":[";
  EXPECT_EQ(text.substr(0, written.size()), written);
  EXPECT_NE(text.find("\n\"map\": {"), std::string::npos);
  EXPECT_NE(text.find("\"format\": \"hexlor-map/2\""), std::string::npos);

  const std::string head = "{\"format\":\"hexlor-copy/1\",\"origin\":{\"hex\":8641,\"tile\":[1,2]}";
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"not json", "the text is not a JSON object"},
      {"{\"format\":\"hexlor-map/1\"}", "format: wants \"hexlor-copy/2\""},
      {"{\"format\":\"hexlor-copy/1\",\"origin\":{\"hex\":40000,\"tile\":[1,2]}}",
       "origin.hex: wants a whole number from 0 to 39999"},
      {"{\"format\":\"hexlor-copy/1\",\"origin\":{\"hex\":1,\"tile\":[1]}}",
       "origin.tile: wants two whole numbers"},
      {"{\"format\":\"hexlor-copy/1\",\"origin\":{\"hex\":1,\"tile\":[9223372036854775808,0]}}",
       "origin.tile: wants two whole numbers"},
      {head + ",\"tiles\":{\"layer\":\"wall\"}}", "tiles.layer: wants \"floor\" or \"roof\""},
      {head + ",\"tiles\":{\"layer\":\"roof\",\"x\":1,\"y\":1,\"rows\":[[1,2],[3]]}}",
       "tiles.rows[1]: wants as many cells as the first row, 1 to 100"},
      {head + ",\"tiles\":{\"layer\":\"roof\",\"x\":1,\"y\":1,\"rows\":[[1,70000]]}}",
       "tiles.rows[0][1]: wants a tile field from 0 to 65535"},
      {head + "}", "map: wants the text form of a map"},
      {head + ",\"map\":{\"format\":\"hexlor-map/1\"}}", "map."},
  };
  for (const Case& c : cases) {
    CopiedGroup group;
    group.originHex = {7, 7};
    problem.clear();
    EXPECT_FALSE(ReadClip(c.text, fixture_.workspace, group, problem)) << c.text;
    EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << c.text;
    EXPECT_EQ(group.originHex, (GridPoint{7, 7})) << "a refused text changes nothing";
  }
}

}  // namespace
}  // namespace hexlor
