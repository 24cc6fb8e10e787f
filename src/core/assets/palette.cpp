#include "core/assets/palette.h"

#include <algorithm>

namespace hexlor {
namespace {

// The file's 6-bit intensities are scaled by 5, not 4: 51 and above all give 255.
std::uint8_t Scale(std::uint8_t raw) { return static_cast<std::uint8_t>(std::min(raw * 5, 255)); }

}  // namespace

CPal::CPal(CUtilites& gameLocation) {
  const ResourceHandle handle = gameLocation.OpenResource("color.pal");
  if (handle == kInvalidResource) {
    failed = true;
    return;
  }
  // Entries a short file does not supply stay black.
  std::uint32_t got = 0;
  gameLocation.ReadResource(handle, raw_.data(), kRawSize, got);
  gameLocation.CloseResource(handle);
  for (int index = 1; index < 256; ++index) {
    const std::uint8_t* entry = raw_.data() + index * 3;
    colours_[index] = MakePixel(Scale(entry[0]), Scale(entry[1]), Scale(entry[2]));
  }
}

}  // namespace hexlor
