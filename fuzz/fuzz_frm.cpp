// FRM image decoding, sheet building and the pixel accessors; an image that loads, written
// again as an FRM file, decodes to the same frames, shifts and pixels.
#include "core/assets/frame.h"
#include "fuzz_support.h"
#include "writers/frm_writer.h"

namespace {

// Returns the one scratch game that every run shares. The static lambda writes color.pal only on
// the first call: 768 bytes cycling through 0 to 63. The fuzz entry calls this before it builds
// its static CPal, so the palette file already exists when the CPal is made.
hexlor::fuzz::ScratchGame& Game() {
  static hexlor::fuzz::ScratchGame game;
  static bool palette = [] {
    std::string colours(768, '\0');
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<char>(i % 64);
    game.Put("color.pal", colours);
    return true;
  }();
  (void)palette;
  return game;
}

// The decoded image as an FRM file: its shifts and every frame's pixels (the frames' own
// offsets are not kept by the decoder and are written as 0).
std::string Reencode(const hexlor::CFrame& image) {
  // Copies each direction's shifts, then each frame's size and its pixels row by row through
  // PixelAt. This order is what CheckSamePixels compares after the bytes are decoded again.
  hexlor::FrmImage frm;
  for (std::uint16_t d = 0; d < image.Directions(); ++d) {
    frm.shiftX[d] = image.ShiftX(d);
    frm.shiftY[d] = image.ShiftY(d);
    std::vector<hexlor::FrmFrame>& frames = frm.directions.emplace_back();
    for (std::uint16_t f = 0; f < image.FramesPerDirection(); ++f) {
      hexlor::FrmFrame& frame = frames.emplace_back();
      frame.width = image.FrameWidth(d, f);
      frame.height = image.FrameHeight(d, f);
      for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) frame.pixels.push_back(image.PixelAt(x, y, d, f));
      }
    }
  }
  return hexlor::WriteFrm(frm);
}

// Compares the two images from the outside in: whether the second one loaded and the direction and
// frame counts, then each direction's shifts, each frame's size, and finally every pixel.
void CheckSamePixels(const hexlor::CFrame& a, const hexlor::CFrame& b) {
  if (!b.IsLoaded() || a.Directions() != b.Directions() || a.FramesPerDirection() != b.FramesPerDirection()) {
    hexlor::fuzz::Fail("a re-encoded image does not decode to the same frames");
  }
  for (std::uint16_t d = 0; d < a.Directions(); ++d) {
    if (a.ShiftX(d) != b.ShiftX(d) || a.ShiftY(d) != b.ShiftY(d)) hexlor::fuzz::Fail("a re-encoded image has other shifts");
    for (std::uint16_t f = 0; f < a.FramesPerDirection(); ++f) {
      if (a.FrameWidth(d, f) != b.FrameWidth(d, f) || a.FrameHeight(d, f) != b.FrameHeight(d, f)) {
        hexlor::fuzz::Fail("a re-encoded frame has another size");
      }
      for (int y = 0; y < a.FrameHeight(d, f); ++y) {
        for (int x = 0; x < a.FrameWidth(d, f); ++x) {
          if (a.PixelAt(x, y, d, f) != b.PixelAt(x, y, d, f)) hexlor::fuzz::Fail("a re-encoded frame has other pixels");
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hexlor::fuzz::ScratchGame& game = Game();
  static hexlor::CPal palette(game.utilities());
  static hexlor::DrawingDevice device;
  game.Put("x.frm", data, size);
  hexlor::CFrame image(palette);
  const hexlor::ResourceHandle handle = game.utilities().OpenResource("x.frm");
  if (handle == hexlor::kInvalidResource) return 0;
  image.Decode(game.utilities(), handle, "x.frm", &device);
  // Probes the accessors before the load check, so refused input reaches them too. The indices can
  // lie past what the image holds, such as direction 6 of a one-direction image or frame 1 of a
  // single-frame one. When FrameWidth gives 0, x becomes -1.
  for (std::uint16_t d = 0; d < 7; ++d) {
    image.CentrePixel(d, 0);
    image.PixelAt(image.FrameWidth(d, 1) - 1, image.FrameHeight(d, 1) - 1, d, 1);
    image.ShiftX(d);
  }
  // Only loaded images are re-encoded. The probes above still run on input that failed to decode.
  if (!image.IsLoaded()) return 0;
  // The first argument is one past the first frame's width.
  image.SelectionOverlay(image.FrameWidth(0, 0) + 1, 9, device);
  game.Put("again.frm", Reencode(image));
  hexlor::CFrame again(palette);
  const hexlor::ResourceHandle reopened = game.utilities().OpenResource("again.frm");
  // Input that cannot be opened just ends the run at the earlier check. A file written here from a
  // decoded image must open, so failing to open it is a failure.
  if (reopened == hexlor::kInvalidResource) hexlor::fuzz::Fail("a re-encoded image cannot be opened");
  again.Decode(game.utilities(), reopened, "again.frm", &device);
  CheckSamePixels(image, again);
  return 0;
}
