/*
 * Builds the render test game. The constructor writes a palette, list files, solid-colour images
 * and prototype files into the fixture's game folder, then initialises the workspace over them.
 * Every image is made of Solid frames of one palette index and encoded by WriteFrm; the rock and
 * the blocker marker get a second, shifted direction. Placed and SetCell build map records for
 * tests to feed that workspace, and Colour looks an index up in the workspace's palette.
 */
#include "support/render_fixture.h"

#include "core/assets/list_files.h"
#include "core/data/utilities.h"
#include "writers/pro_writer.h"

namespace hexlor::test {
namespace {

// The one hex every Placed object stands on; Placed turns the wanted world point into offsets from
// this hex's world point.
constexpr int kHexX = 100, kHexY = 100;

// Solid(20, 20, 40) gives 400 pixels, all index 40; the product is taken in size_t before
// multiplying.
FrmFrame Solid(int width, int height, std::uint8_t index) {
  FrmFrame frame;
  frame.width = static_cast<std::uint16_t>(width);
  frame.height = static_cast<std::uint16_t>(height);
  frame.pixels.assign(static_cast<std::size_t>(width) * height, index);
  return frame;
}

std::string SolidImage(int width, int height, std::uint8_t index) {
  FrmImage image;
  image.directions = {{Solid(width, height, index)}};
  return WriteFrm(image);
}

// Direction 0 is an object-sized solid frame of index; direction 1 is the given frame with its own
// shift, (4, -2) for the rock and (5, -3) for the marker.
std::string TurningImage(std::uint8_t index, FrmFrame turned, std::int16_t shiftX,
                         std::int16_t shiftY) {
  FrmImage image;
  image.directions = {{Solid(art::kObjectSize, art::kObjectSize, index)}, {std::move(turned)}};
  image.shiftX[1] = shiftX;
  image.shiftY[1] = shiftY;
  return WriteFrm(image);
}

// Files are named 10001.pro, 10002.pro and so on, and the list names them in order, so list line i
// is prototype i. The pid keeps the type in the top byte and i below it, e.g. type 2, i = 49 gives
// 0x02000031.
void PutPrototypes(GameFixture& game, int type, int count, std::uint32_t subtype) {
  const std::string name = TypeName(type);
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    const std::string file = std::to_string(10000 + i) + ".pro";
    lines.push_back(file);
    ProFields fields;
    fields.pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(i);
    fields.subtype = subtype;
    game.Put("proto\\" + name + "\\" + file, WritePro(fields));
  }
  game.PutList("proto\\" + name + "\\" + name + ".lst", lines);
}

}  // namespace

RenderGame::RenderGame() {
  PutPalette();
  PutList("art\\tiles\\tiles.lst", {"blank.frm", "none.frm", "floor.frm", "roof.frm"});
  Put("art\\tiles\\none.frm", SolidImage(80, 36, art::kEmptyTile));
  Put("art\\tiles\\floor.frm", SolidImage(80, 36, art::kFloor));
  Put("art\\tiles\\roof.frm", SolidImage(80, 36, art::kRoof));
  const int size = art::kObjectSize;
  PutList("art\\items\\items.lst", {"box.frm"});
  Put("art\\items\\box.frm", SolidImage(size, size, art::kItem));
  PutList("art\\critters\\critters.lst", {"hmwarr,0"});
  Put("art\\critters\\hmwarraa.frm", SolidImage(size, size, art::kCritter));
  PutList("art\\scenery\\scenery.lst", {"rock.frm", "marker.frm"});
  Put("art\\scenery\\rock.frm",
      TurningImage(art::kScenery, Solid(16, 24, art::kSceneryTurned), 4, -2));
  Put("art\\scenery\\marker.frm",
      TurningImage(art::kBlocker, Solid(30, 10, art::kBlockerTurned), 5, -3));
  PutList("art\\walls\\walls.lst", {"wall.frm"});
  FrmImage wall;
  wall.directions = {{Solid(size, size, art::kWall)}};
  // Index 0 in the top-left pixel is the transparent pixel the header describes.
  wall.directions[0][0].pixels[0] = 0;
  Put("art\\walls\\wall.frm", WriteFrm(wall));
  PutList("art\\misc\\misc.lst", {"misc.frm", "scrblk.frm"});
  Put("art\\misc\\misc.frm", SolidImage(size, size, art::kMisc));
  Put("art\\misc\\scrblk.frm", SolidImage(size, size, art::kScrollBlocker));
  PutList("art\\intrface\\intrface.lst", {"panel.frm"});
  Put("art\\intrface\\panel.frm", SolidImage(size, size, art::kInterface));
  // One item, one critter, 49 scenery prototypes of subtype 5, one wall and 12 misc prototypes.
  PutPrototypes(*this, 0, 1, 0);
  PutPrototypes(*this, 1, 1, 0);
  PutPrototypes(*this, 2, render_proto::kBlocker, 5);
  PutPrototypes(*this, 3, 1, 0);
  PutPrototypes(*this, 5, render_proto::kScrollBlocker, 0);
  // Runs last, once every file it reads is in place.
  workspace.InitWorkspace();
}

MapObject RenderGame::Placed(int pidType, int pidNumber, std::uint32_t fid, int x, int y,
                             int direction) {
  const GridPoint anchor = CUtilites::HexToWorld(kHexX, kHexY);
  MapObject object;
  // Hex (100, 100) is position 100 * 200 + 100 = 20100.
  object.position = kHexY * 200 + kHexX;
  object.offsetX = x - anchor.x;
  object.offsetY = y - anchor.y;
  object.direction = direction;
  object.fid = fid;
  object.pid = (static_cast<std::uint32_t>(pidType) << 24) | static_cast<std::uint32_t>(pidNumber);
  // Critters (type 1) carry ten zero words of extra data.
  if (pidType == 1) object.extra.assign(10, 0);  // the critter's own fields
  // The filler seed mixes pid and point: pid 0x01000001 at (3, 5) gives 0x01000001 ^ 0x3005 =
  // 0x01003004, so objects at different points get different words.
  FillUnnamedWords(object, object.pid ^ static_cast<std::uint32_t>(x << 12 | y));
  return object;
}

void RenderGame::SetCell(MapFile& map, int x, int row, std::uint16_t floor, std::uint16_t roof) {
  // Cell (x, row) is element row * 100 + x, and at() throws outside the cells; the roof goes in
  // the high 16 bits, so floor 2 with roof 3 is 0x00030002.
  map.cells.at(static_cast<std::size_t>(row) * 100 + x) = (std::uint32_t{roof} << 16) | floor;
}

Pixel RenderGame::Colour(std::uint8_t index) const {
  return workspace.palette->Colours()[index];
}

}  // namespace hexlor::test
