/*
 * Tests CFrame, which decodes a big-endian FRM file into one sheet surface. Each direction is a
 * horizontal band with its frames left to right, so sheet coordinates follow from summed frame
 * widths and band heights. Size, shift and pixel accessors answer for direction 0, frame 0 when
 * asked out of range, and answer zero after a failed decode. The decoder must reject damaged
 * headers and survive any corrupted or cut input. A selection overlay is built once for each size
 * and then cached.
 */
#include "core/assets/frame.h"

#include <gtest/gtest.h>

#include "core/platform/byte_order.h"
#include "support/game_fixture.h"

namespace hexlor {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { game_.PutPalette(); }

  // Decodes bytes put as a loose file; answers the image.
  std::unique_ptr<CFrame> Decode(const std::string& bytes) {
    game_.Put("art\\items\\x.frm", bytes);
    // The image turns palette indexes into sheet colours through palette_.
    auto image = std::make_unique<CFrame>(palette_);
    const ResourceHandle handle = game_.utilities.OpenResource("art\\items\\x.frm");
    EXPECT_NE(handle, kInvalidResource);
    image->Decode(game_.utilities, handle, "art\\items\\x.frm", device_.get());
    return image;
  }

  test::GameFixture game_;
  CPal palette_{game_.utilities};
  std::unique_ptr<DrawingDevice> device_ = std::make_unique<DrawingDevice>();
};

TEST_F(FrameTest, LaysOutDirectionsAsBandsAndFramesLeftToRight) {
  auto image = Decode(WriteFrm(test::PatternImage(6, 3, 4, 5)));
  ASSERT_TRUE(image->IsLoaded());
  EXPECT_EQ(image->FileName(), "x.frm");
  EXPECT_EQ(image->Directions(), 6);
  EXPECT_EQ(image->FramesPerDirection(), 3);
  // Frame widths 4, 5, 6; band d is 5 + d high.
  EXPECT_EQ(image->SheetWidth(), 15);
  EXPECT_EQ(image->SheetHeight(), 5 + 6 + 7 + 8 + 9 + 10);
  // SheetX of frame 2 is the widths before it, 4 + 5 = 9. SheetY of direction 2 is the band
  // heights above it, 5 + 6 = 11.
  EXPECT_EQ(image->SheetX(2, 2), 9);
  EXPECT_EQ(image->SheetY(2, 2), 11);
  // Frame (2, 1) is 5 wide like every frame 1, and 7 high like all of band 2.
  EXPECT_EQ(image->FrameWidth(2, 1), 5);
  EXPECT_EQ(image->FrameHeight(2, 1), 7);
  // Shifts are per direction, here 3 and -3 for direction 3.
  EXPECT_EQ(image->ShiftX(3), 3);
  EXPECT_EQ(image->ShiftY(3), -3);
  // Out of range answers direction 0, frame 0.
  EXPECT_EQ(image->FrameWidth(7, 0), 4);
  EXPECT_EQ(image->FrameHeight(0, 9), 5);
  // Direction 6 is one past the six directions, so the shift is 0.
  EXPECT_EQ(image->ShiftX(6), 0);

  const Surface* sheet = image->SheetSurface();
  EXPECT_EQ(sheet->At(9, 11), 0u) << "index 0 stays black, the transparent colour";
  // The sheet holds palette colours: the pixel one to the right of the frame's corner equals
  // ColorOf of the index that PixelAt reports for x 1, y 0.
  EXPECT_EQ(sheet->At(10, 11), palette_.ColorOf(1 + 2 * 10 + 2));
  EXPECT_EQ(image->PixelAt(1, 0, 2, 2), 1 + 2 * 10 + 2);
  EXPECT_EQ(image->PixelAt(0, 0, 2, 2), 0);
  EXPECT_EQ(image->PixelAt(0, 7, 2, 2), 0) << "y = h is outside";
  EXPECT_EQ(image->PixelAt(-1, 3, 2, 2), 0);
  EXPECT_EQ(image->CentrePixel(0, 0), 1);
}

TEST_F(FrameTest, OneDirectionWhenAllOtherOffsetsAreZero) {
  auto image = Decode(WriteFrm(test::PatternImage(1, 2, 80, 36)));
  ASSERT_TRUE(image->IsLoaded());
  EXPECT_EQ(image->Directions(), 1);
  // With one direction the sheet is a single band, and frames 80 and 81 wide give 161.
  EXPECT_EQ(image->SheetWidth(), 161);
}

TEST_F(FrameTest, CentrePixelUsesColumnHalfWidthAndRowFromTheBottom) {
  FrmImage shape = test::PatternImage(1, 1, 3, 4);
  FrmFrame& frame = shape.directions[0][0];
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>(i);
  auto image = Decode(WriteFrm(shape));
  // Column 1, row 4 - 1 - 2 = 1 from the top: index 1 * 3 + 1.
  EXPECT_EQ(image->CentrePixel(0, 0), 4);
}

TEST_F(FrameTest, BrokenImagesStayUnloadedAndAnswerZero) {
  const std::string good = WriteFrm(test::PatternImage(2, 2, 3, 3));
  auto withBE32 = [&](std::size_t at, std::uint32_t value) {
    std::string bytes = good;
    WriteBE32(bytes.data() + at, value);
    return bytes;
  };
  auto withBE16 = [&](std::size_t at, std::uint16_t value) {
    std::string bytes = good;
    WriteBE16(bytes.data() + at, value);
    return bytes;
  };
  // The numbers 8, 38 and 62 are byte offsets in the written file, and the case names say what
  // lies there. Each case breaks one thing in an otherwise good two-direction file.
  const std::pair<const char*, std::string> cases[] = {
      {"header cut short", good.substr(0, 40)},
      {"no frames per direction", withBE16(8, 0)},
      {"direction offset outside the frame data", withBE32(38, 100000)},
      {"frame data cut short", good.substr(0, good.size() - 1)},
      {"frame size whose product overflows", withBE16(62, 0xFFFF)},
      {"frames per direction beyond the data", withBE16(8, 50)},
  };
  for (const auto& [what, bytes] : cases) {
    auto image = Decode(bytes);
    EXPECT_FALSE(image->IsLoaded()) << what;
    // A failed image answers zero from every accessor probed here.
    EXPECT_EQ(image->FrameWidth(0, 0), 0) << what;
    EXPECT_EQ(image->PixelAt(0, 0, 0, 0), 0) << what;
    EXPECT_EQ(image->CentrePixel(0, 0), 0) << what;
  }
}

// The frame data size at offset 58 is not to be trusted: modding tools store 0, and a broken
// file may claim more than it has. The frames' own headers, checked against the file, decide.
TEST_F(FrameTest, FrameDataIsWhatTheFileHoldsWhateverItsHeaderClaims) {
  const std::string good = WriteFrm(test::PatternImage(2, 2, 3, 3));
  // Claims far below and far above the real size decode the same two directions alike.
  for (std::uint32_t claimed : {0u, 1u, 20u, 0xFFFFFFF0u}) {
    std::string bytes = good;
    WriteBE32(bytes.data() + 58, claimed);
    auto image = Decode(bytes);
    ASSERT_TRUE(image->IsLoaded()) << claimed;
    EXPECT_EQ(image->Directions(), 2);
    EXPECT_EQ(image->PixelAt(1, 2, 1, 1), 1 + 10 + 1) << "the last frame's last row";
  }
  // With the claim set to zero, a one-byte cut can be caught only through the frames' own headers.
  std::string cut = good.substr(0, good.size() - 1);
  WriteBE32(cut.data() + 58, 0);
  EXPECT_FALSE(Decode(cut)->IsLoaded()) << "the last frame lacks a byte";
}

// Success here means not crashing: each byte is flipped with XOR 0xA5, each prefix is decoded, and
// the pixels are probed.
TEST_F(FrameTest, SurvivesEveryFlippedByteAndTruncation) {
  const std::string good = WriteFrm(test::PatternImage(2, 2, 3, 2));
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bytes = good;
    bytes[i] = static_cast<char>(bytes[i] ^ 0xA5);
    auto flipped = Decode(bytes);
    flipped->CentrePixel(1, 1);
    auto cut = Decode(good.substr(0, i));
    cut->PixelAt(1, 1, 1, 1);
  }
}

TEST_F(FrameTest, SelectionOverlayIsBuiltOncePerSize) {
  CFrame image(palette_);
  const Surface* first = image.SelectionOverlay(20, 10, *device_);
  ASSERT_NE(first, nullptr);
  // The same width and height return the same surface pointer, while another width builds a
  // separate surface.
  EXPECT_EQ(image.SelectionOverlay(20, 10, *device_), first);
  // The corners are the aqua border.
  EXPECT_EQ(first->At(0, 0), kAqua);
  EXPECT_EQ(first->At(19, 9), kAqua);
  EXPECT_EQ(first->At(5, 5), kBlack) << "inside the frames stays transparent";
  const Surface* other = image.SelectionOverlay(30, 10, *device_);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Width(), 30);
}

}  // namespace
}  // namespace hexlor
