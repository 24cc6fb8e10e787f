#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/map/map_document.h"
#include "core/platform/surface.h"
#include "core/platform/text_drawer.h"
#include "support/game_fixture.h"
#include "writers/map_writer.h"

namespace hexlor::test {

// Records the captions core code writes.
class RecordingTextDrawer : public TextDrawer {
 public:
  struct Call {
    int x = 0;
    int y = 0;
    std::string text;
    Pixel colour = 0;
    Font font = Font::kPalette;
  };
  void DrawText(Surface&, int x, int y, const std::string& text, Pixel colour, Font font) override {
    calls.push_back({x, y, text, colour, font});
  }
  std::vector<std::string> Texts() const;
  std::vector<Call> calls;
};

// What the palette game shows. Every image is a solid rectangle of one palette index.
namespace palette_art {
// Item art 0..3: image 0 of the items, then 160 x 62, 40 x 124 and 50 x 30 pictures.
inline constexpr std::uint8_t kPlain = 40, kWide = 41, kTall = 42, kSmall = 43;
// Inventory art 0 and 1 (30 x 40 and 60 x 20), the critter (20 x 20), the tiles (80 x 36).
inline constexpr std::uint8_t kInventory0 = 120, kInventory1 = 130, kCritter = 50, kTile = 20;
inline constexpr int kTiles = 3000;     // lines of the tiles list
inline constexpr int kTileImages = 30;  // tiles 0..29 have an image file
}  // namespace palette_art

// Item prototypes 1..14, all armor but the container 2, named "Item n" by message 100 * n
// except item 3, which has no message. Art: 1 wide, 2 tall, 3 small, 4 none (0xFFFF), the
// others image 0. Inventory art: 1 and 4 to 14 inventory image 0, 2 inventory image 1, 3 none.
// One critter prototype; the misc list has 8 lines and the scenery list 9 (no files).
namespace palette_proto {
inline constexpr int kItems = 14;
inline constexpr int kWide = 1, kContainer = 2, kSmall = 3, kNoArt = 4, kPlain = 5;
inline constexpr int kMiscLines = 8, kSceneryLines = 9;
}  // namespace palette_proto

class PaletteGame : public WorkspaceFixture {
 public:
  PaletteGame();

  // A top-level item object of prototype number on hex (x, 100) of an elevation.
  static MapObject Item(int number, int x, int elevation = 0);
  // An inventory entry of item prototype number holding quantity pieces.
  static MapObject::Entry Entry(int number, std::int32_t quantity);
  // A one-elevation map with every floor and roof field set to tile 1.
  static MapFile Map(std::uint32_t flags = 0x0C);

  // Opens the map and marks what it uses, as the map window does; null when refused.
  std::unique_ptr<MapDocument> Open(const MapFile& map);
  // The top-level object of an elevation with prototype (0, number); kNoRecord if none.
  static Record FindItem(CObjSet& objects, int elevation, int number);
  Pixel Colour(std::uint8_t index) const;

  std::string problem;
};

}  // namespace hexlor::test
