/*
 * Runs the render command on a small two-elevation map and checks the written PNG pixel by pixel
 * against the colour the render fixture gives each piece of art. An expected pixel is a world
 * position minus the view's top-left corner. The default 640 x 480 view starts at world (3640,
 * 1560), so the floor tile at world (3952, 1800) lands at pixel (312, 240). The tests cover
 * layers, view, size, elevation, the whole-elevation extent, zoom, grids and rule overlays, and
 * every bad value must be refused with a message.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <sstream>

#include "cli/cli_runner.h"
#include "core/view/map_renderer.h"
#include "core/view/rule_overlays.h"
#include "support/map_fixture.h"
#include "support/render_fixture.h"

namespace hexlor::cli {
namespace {

using test::RenderGame;
namespace art = test::art;

// A two-elevation map: floor tile (50, 50) and an item on elevation 0, floor tile (10, 10) on
// elevation 1.
class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapFile map = test::MapFixture::EmptyMap(0x08);
    RenderGame::SetCell(map, 50, 50, art::kFloorTile, 1);  // world (3952, 1800)
    RenderGame::SetCell(map, 10, 110, art::kFloorTile, 1);
    map.objects[0] = {RenderGame::Placed(0, 1, art::kItemFid, 3800, 1700)};
    path_ = game_.dir.Write("town.map", WriteMap(map));
    png_ = game_.dir.File("out.png");
  }

  Result Run(std::vector<std::string> words) { return RunOnGame(std::move(words), game_); }

  // Reads back the PNG written by the last render; every test renders to this same file.
  QImage Png() const { return QImage(QString::fromStdString(png_)); }
  // Drops the alpha byte, so only the RGB value is compared.
  Pixel At(const QImage& image, int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }

  RenderGame game_;
  std::string path_;
  std::string png_;
};

TEST_F(RenderCommandTest, RendersTheStartViewWithTheStartLayers) {
  const Result result = Run({"render", path_, "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  const QImage image = Png();
  ASSERT_EQ(image.size(), QSize(640, 480));
  EXPECT_EQ(At(image, 3952 - 3640, 1800 - 1560), game_.Colour(art::kFloor));
  // The item is sampled at y 1690, above its placement at 1700; the --whole test shows its art
  // starting at (3790, 1680).
  EXPECT_EQ(At(image, 3800 - 3640, 1690 - 1560), game_.Colour(art::kItem));
  EXPECT_EQ(At(image, 0, 0), kBlack);

  ASSERT_EQ(Run({"render", path_, "--layers", "items,roof", "-o", png_}).status, kExitOk);
  // With only items and roof drawn, the floor pixel turns black while the item stays.
  EXPECT_EQ(At(Png(), 3952 - 3640, 1800 - 1560), kBlack);
  EXPECT_EQ(At(Png(), 3800 - 3640, 1690 - 1560), game_.Colour(art::kItem));
}

TEST_F(RenderCommandTest, ChoosesViewSizeAndElevation) {
  ASSERT_EQ(Run({"render", path_, "--view", "3952,1800", "--size", "80x36", "-o", png_}).status,
            kExitOk);
  QImage image = Png();
  ASSERT_EQ(image.size(), QSize(80, 36));
  // Both corners are floor, so the tile covers the whole 80 x 36 view measured from its corner.
  EXPECT_EQ(At(image, 0, 0), game_.Colour(art::kFloor));
  EXPECT_EQ(At(image, 79, 35), game_.Colour(art::kFloor));

  // Tile (10, 10) of elevation 1 lies at world (4752 + 320 - 480, 240 + 120).
  ASSERT_EQ(
      Run({"render", path_, "-e", "1", "--view", "4592,360", "--size", "8x8", "-o", png_}).status,
      kExitOk);
  EXPECT_EQ(At(Png(), 0, 0), game_.Colour(art::kFloor));
  ASSERT_EQ(Run({"render", path_, "--view", "4592,360", "--size", "8x8", "-o", png_}).status,
            kExitOk);
  // The same view on the default elevation 0 has nothing there.
  EXPECT_EQ(At(Png(), 0, 0), kBlack);
}

TEST_F(RenderCommandTest, WholeRendersEverythingOnTheElevation) {
  const Result result = Run({"render", path_, "--whole", "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // The item from (3790, 1680), the tile to (4032, 1836).
  const QImage image = Png();
  // 4032 - 3790 = 242 and 1836 - 1680 = 156, the size that the command also prints.
  ASSERT_EQ(image.size(), QSize(4032 - 3790, 1836 - 1680));
  EXPECT_EQ(At(image, 0, 0), game_.Colour(art::kItem));
  EXPECT_EQ(At(image, image.width() - 1, image.height() - 1), game_.Colour(art::kFloor));
  EXPECT_NE(result.out.find("242x156"), std::string::npos) << result.out;

  EXPECT_EQ(Run({"render", path_, "--whole", "--layers", "roof", "-o", png_}).status, kExitRefused)
      << "nothing to draw";
}

TEST_F(RenderCommandTest, ZoomScalesTheViewAndGridsDrawOverTheFloor) {
  // --whole at 50 %: the same extent, half the pixels; the corners keep their colours.
  Result result = Run({"render", path_, "--whole", "--zoom", "50", "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  QImage image = Png();
  // 121 x 78 is half of 242 x 156.
  ASSERT_EQ(image.size(), QSize(121, 78));
  EXPECT_EQ(At(image, 0, 0), game_.Colour(art::kItem));
  EXPECT_EQ(At(image, image.width() - 1, image.height() - 1), game_.Colour(art::kFloor));
  // At 200 % the tile (50, 50) at world (3952, 1800) fills 160 x 72 pixels from its corner.
  result = Run({"render", path_, "--view", "3952,1800", "--size", "160x72", "--zoom", "200",
                "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  image = Png();
  EXPECT_EQ(At(image, 0, 0), game_.Colour(art::kFloor));
  EXPECT_EQ(At(image, 159, 71), game_.Colour(art::kFloor));
  result = Run({"render", path_, "--view", "3952,1800", "--size", "80x36", "--grids", "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // At 100 %, with the view starting at the tile's corner, the grid line is expected to cross the
  // top row at x 47, drawn over the floor.
  EXPECT_EQ(At(Png(), 47, 0), MapRenderer::kTileGridColour);
}

// The item stands on hex (100, 100) and blocks it; at full ambient light the picture is the
// plain one, without light the floor is darkened to a sixteenth.
TEST_F(RenderCommandTest, OverlaysDrawWhatTheGameWillDo) {
  ASSERT_EQ(Run({"render", path_, "-o", png_}).status, kExitOk);
  const QImage plain = Png();
  Result result = Run({"render", path_, "--overlays", "light", "--ambient", "100", "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(Png(), plain);

  ASSERT_EQ(Run({"render", path_, "--overlays", "light", "--ambient", "0", "-o", png_}).status, kExitOk);
  const Pixel floor = game_.Colour(art::kFloor);
  // Shifting each channel right by 4 divides it by 16. The 0x0F0F0F mask clears the bits that slid
  // in from the next channel, so 0xF0 becomes 0x0F.
  const auto sixteenth = [](Pixel p) { return ((p >> 4) & 0x0F0F0F); };
  EXPECT_EQ(At(Png(), 3992 - 3640, 1818 - 1560), sixteenth(floor));

  result = Run({"render", path_, "--overlays", "blocking", "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // Four rows above the anchor of hex (100, 100), world (4016, 1811).
  const int x = 4016 - 3640, y = 1807 - 1560;
  const Pixel under = At(plain, x, y);
  // A half-and-half blend: each colour is shifted right by one and masked with 0x7F7F7F so no bit
  // crosses into the next channel, then the halves are added.
  EXPECT_EQ(At(Png(), x, y), ((under >> 1) & 0x7F7F7F) + ((kBlockedTint >> 1) & 0x7F7F7F));

  result = Run({"render", path_, "--overlays", "blocking,reach,exits,scripts,light", "-o", png_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // With all overlays on, the picture must differ from the plain one.
  EXPECT_NE(Png(), plain);
}

TEST_F(RenderCommandTest, RefusesBadOptions) {
  const std::vector<std::vector<std::string>> cases = {
      {"--layers", "floor,bogus"},
      {"--layers", "floor,"},
      {"--layers", ""},
      {"--size", "0x10"},
      {"--size", "640"},
      {"--size", "20000x10"},
      {"--view", "12"},
      {"--view", "1,y"},
      {"-e", "2"},
      {"-e", "-1"},
      {"-e", "one"},
      {"--whole", "--view", "0,0"},
      {"--whole", "--size", "8x8"},
      {"--zoom", "60"},
      {"--zoom", "big"},
      {"--overlays", "blocking,fog"},
      {"--overlays", ""},
      {"--ambient", "50"},
      {"--overlays", "reach", "--ambient", "50"},
      {"--overlays", "light", "--ambient", "101"},
      {"--overlays", "light", "--ambient", "-1"},
      {"--frobnicate"},
  };
  for (const std::vector<std::string>& options : cases) {
    std::vector<std::string> words = {"render", path_, "-o", png_};
    words.insert(words.end(), options.begin(), options.end());
    const Result result = Run(words);
    // No case is empty, so options[0] always names it in the failure message.
    EXPECT_EQ(result.status, kExitRefused) << options[0] << " " << options.back();
    EXPECT_FALSE(result.err.empty());
  }
  EXPECT_EQ(Run({"render", path_}).status, kExitRefused) << "no -o";
  // A missing input map is refused, while an output folder that does not exist is a failure to
  // write.
  EXPECT_EQ(Run({"render", game_.dir.File("missing.map"), "-o", png_}).status, kExitRefused);
  EXPECT_EQ(Run({"render", path_, "-o", game_.dir.File("no/such/folder/out.png")}).status,
            kExitFailed);
}

}  // namespace
}  // namespace hexlor::cli
