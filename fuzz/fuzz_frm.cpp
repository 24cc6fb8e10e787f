// FRM image decoding, sheet building and the pixel accessors.
#include "core/assets/frame.h"
#include "fuzz_support.h"

namespace {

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
  for (std::uint16_t d = 0; d < 7; ++d) {
    image.CentrePixel(d, 0);
    image.PixelAt(image.FrameWidth(d, 1) - 1, image.FrameHeight(d, 1) - 1, d, 1);
    image.ShiftX(d);
  }
  if (image.IsLoaded()) image.SelectionOverlay(image.FrameWidth(0, 0) + 1, 9, device);
  return 0;
}
