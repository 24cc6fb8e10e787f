/*
 * Writes a game for palette and inventory tests: solid-colour art for items, inventory images, one
 * critter and tiles, item prototypes whose images and names vary by number, and placeholder lists
 * for critters, misc and scenery. The workspace is initialized once every file is in place. Open
 * also loads the document's prototypes and images, which the palette drawing needs. Item, Entry
 * and Map build records and maps for those tests. FindItem and Colour look results up again.
 */
#include "support/palette_fixture.h"

#include "core/assets/list_files.h"
#include "writers/pro_writer.h"

namespace hexlor::test {
namespace {

// One direction, one frame, and every pixel the same index, so a drawn pixel tells which image it
// came from. Unlike PatternImage there is no transparent corner.
std::string SolidImage(int width, int height, std::uint8_t index) {
  FrmFrame frame;
  frame.width = static_cast<std::uint16_t>(width);
  frame.height = static_cast<std::uint16_t>(height);
  frame.pixels.assign(static_cast<std::size_t>(width) * height, index);
  FrmImage image;
  image.directions = {{frame}};
  return WriteFrm(image);
}

void PutArt(PaletteGame& game) {
  using namespace palette_art;
  game.PutList("art\\items\\items.lst", {"plain.frm", "wide.frm", "tall.frm", "small.frm"});
  game.Put("art\\items\\plain.frm", SolidImage(20, 20, kPlain));
  game.Put("art\\items\\wide.frm", SolidImage(160, 62, kWide));
  game.Put("art\\items\\tall.frm", SolidImage(40, 124, kTall));
  game.Put("art\\items\\small.frm", SolidImage(50, 30, kSmall));
  game.PutList("art\\inven\\inven.lst", {"inv0.frm", "inv1.frm"});
  game.Put("art\\inven\\inv0.frm", SolidImage(30, 40, kInventory0));
  game.Put("art\\inven\\inv1.frm", SolidImage(60, 20, kInventory1));
  game.PutList("art\\critters\\critters.lst", {"hmwarr,0"});
  game.Put("art\\critters\\hmwarraa.frm", SolidImage(20, 20, kCritter));
  std::vector<std::string> tiles;
  const std::string tile = SolidImage(80, 36, kTile);
  // The list gets kTiles names, but files are written only for the first kTileImages of them, all
  // with the same bytes.
  for (int i = 0; i < kTiles; ++i) {
    tiles.push_back("t" + std::to_string(i) + ".frm");
    if (i < kTileImages) game.Put("art\\tiles\\" + tiles.back(), tile);
  }
  game.PutList("art\\tiles\\tiles.lst", tiles);
}

void PutItems(PaletteGame& game) {
  using namespace palette_proto;
  std::vector<std::string> lines;
  std::vector<std::pair<std::uint32_t, std::string>> names;
  for (int n = 1; n <= kItems; ++n) {
    lines.push_back(std::to_string(100 + n) + ".pro");
    ProFields fields;
    fields.pid = static_cast<std::uint32_t>(n);
    fields.textId = static_cast<std::uint32_t>(100 * n);
    // Values 1, 2 and 3 follow the order of items.lst (wide, tall, small), and 0 is plain.
    fields.fid = n == kWide ? 1 : n == kContainer ? 2 : n == kSmall ? 3 : n == kNoArt ? 0xFFFF : 0;
    fields.subtype = n == kContainer ? 1 : 0;
    // The container's low value 1 and the others' 0 follow the order of inven.lst.
    fields.invenFid = n == kSmall ? 0xFFFFFFFF : n == kContainer ? 0x06000001 : 0x06000000;
    game.Put("proto\\items\\" + lines.back(), WritePro(fields));
    // Only kSmall gets no line in pro_item.msg. Every other item's text id 100 * n has a name.
    if (n != kSmall) names.emplace_back(100 * n, "Item " + std::to_string(n));
  }
  game.PutList("proto\\items\\items.lst", lines);
  game.Put("text\\english\\game\\pro_item.msg", WriteMsg(names));
}

void PutOtherPrototypes(PaletteGame& game) {
  using namespace palette_proto;
  ProFields critter;
  critter.pid = 0x01000001;
  critter.fid = 0x01000000;
  game.Put("proto\\critters\\101.pro", WritePro(critter));
  game.PutList("proto\\critters\\critters.lst", {"101.pro"});
  // Every line names none.pro, and no file is written under that name.
  game.PutList("proto\\misc\\misc.lst", std::vector<std::string>(kMiscLines, "none.pro"));
  game.PutList("proto\\scenery\\scenery.lst", std::vector<std::string>(kSceneryLines, "none.pro"));
}

}  // namespace

std::vector<std::string> RecordingTextDrawer::Texts() const {
  std::vector<std::string> texts;
  // Keeps call order.
  for (const Call& call : calls) texts.push_back(call.text);
  return texts;
}

PaletteGame::PaletteGame() {
  PutPalette();
  PutArt(*this);
  PutItems(*this);
  PutOtherPrototypes(*this);
  workspace.InitWorkspace();
}

MapObject PaletteGame::Item(int number, int x, int elevation) {
  MapObject object;
  // Items at different x stand on neighbouring positions along the row from 20000. The pid has no
  // type bits, so every one is an item.
  object.position = 100 * 200 + x;
  object.elevation = elevation;
  object.pid = static_cast<std::uint32_t>(number);
  // Worked example for number 3, x 2, elevation 1: 0x30000 | 8 | 1 = 0x30009.
  FillUnnamedWords(object, static_cast<std::uint32_t>(number << 16 | x << 2 | elevation));
  return object;
}

MapObject::Entry PaletteGame::Entry(int number, std::int32_t quantity) {
  MapObject::Entry entry;
  entry.quantity = quantity;
  entry.object = Item(number, 0);
  // Built as an item at x 0, then given position -1, which makes it an inventory entry.
  entry.object.position = -1;
  return entry;
}

MapFile PaletteGame::Map(std::uint32_t flags) {
  MapFile map;
  map.name = "palette.map";
  map.flags = flags;
  // Unlike MapFixture::EmptyMap, no unnamed header words are filled, so they keep their defaults.
  map.cells.assign(static_cast<std::size_t>(MapElevations(flags)) * 10000, 0x00010001);
  return map;
}

std::unique_ptr<MapDocument> PaletteGame::Open(const MapFile& map) {
  const std::string path = dir.Write("maps/palette.map", WriteMap(map));
  problem.clear();
  auto document = MapDocument::Open(path, workspace, problem);
  // Prototypes and images load only after a successful open, both counted on the fixture's
  // progress.
  if (document) {
    document->LoadPrototypes(progress);
    document->LoadImages(progress);
  }
  return document;
}

Record PaletteGame::FindItem(CObjSet& objects, int elevation, int number) {
  ObjectWalk walk;
  for (Record r = objects.First(elevation, walk); r != kNoRecord;
       r = objects.Next(walk, elevation)) {
    int type = 0, found = 0;
    objects.GetPid(type, found);
    // Returns the first top-level item with this number in walk order; entries are skipped, and
    // kNoRecord comes back when there is none.
    if (!objects.IsInventoryEntry() && type == 0 && found == number) return r;
  }
  return kNoRecord;
}

Pixel PaletteGame::Colour(std::uint8_t index) const {
  // Reads the workspace's palette, which InitWorkspace built from PutPalette's color.pal.
  return workspace.palette->Colours()[index];
}

}  // namespace hexlor::test
