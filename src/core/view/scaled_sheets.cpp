/*
 * Keeps scaled and optionally darkened copies of frame 0 of each image direction, built on first
 * use. Frame looks a copy up by image, direction and level. It rebuilds the copy when the wanted
 * size differs, and drops every copy when the zoom step changes or the pixel budget would be
 * passed. Clear resets the step to -1, so the next Frame call of any step starts afresh.
 */
#include "core/view/scaled_sheets.h"

namespace hexlor {
namespace {

// A pixel at a light level: each channel times (level + 1) / 16, in integers. A coloured
// pixel never turns black, which would make it transparent.
Pixel Darkened(Pixel pixel, int level) {
  // (level + 1) / 16 is done with >> 4. For example, level 7 turns channel 200 into 200 * 8 >> 4 =
  // 100.
  const Pixel keep = static_cast<Pixel>(level + 1);
  const Pixel red = (((pixel >> 16) & 0xFF) * keep) >> 4;
  const Pixel green = (((pixel >> 8) & 0xFF) * keep) >> 4;
  const Pixel blue = ((pixel & 0xFF) * keep) >> 4;
  const Pixel darkened = (red << 16) | (green << 8) | blue;
  // A result of 0 is the transparent key, so a darkened non-black pixel becomes 1 instead.
  return darkened == 0 && (pixel & 0xFFFFFF) != 0 ? Pixel{1} : darkened;
}

}  // namespace

const Surface* ScaledSheets::Frame(const CFrame& image, std::uint16_t d, int step, int width,
                                   int height, int level) {
  const Surface* sheet = image.SheetSurface();
  if (sheet == nullptr || width <= 0 || height <= 0) return nullptr;
  if (step != step_) {
    Clear();
    step_ = step;
  }
  const Key key{&image, d, level};
  auto known = copies_.find(key);
  // A copy is reused only at exactly the asked size; otherwise its pixels are taken off the total
  // and it is rebuilt.
  if (known != copies_.end() && known->second->Width() == width && known->second->Height() == height) {
    return known->second.get();
  }
  if (known != copies_.end()) {
    pixels_ -= static_cast<std::size_t>(known->second->Width()) * known->second->Height();
    copies_.erase(known);
  }
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Over budget, the whole cache is dropped instead of single copies.
  if (pixels_ + area > kPixelBudget) {
    copies_.clear();
    pixels_ = 0;
  }
  auto copy = std::make_unique<Surface>(width, height);
  const int left = image.SheetX(d, 0);
  const int top = image.SheetY(d, 0);
  copy->BlitKeyedScaled(copy->Bounds(), *sheet,
                        {left, top, left + image.FrameWidth(d, 0), top + image.FrameHeight(d, 0)});
  if (level != kFullLevel) {
    for (int y = 0; y < height; ++y) {
      Pixel* row = copy->Row(y);
      for (int x = 0; x < width; ++x) row[x] = Darkened(row[x], level);
    }
  }
  pixels_ += area;
  const Surface* made = copy.get();
  copies_[key] = std::move(copy);
  return made;
}

void ScaledSheets::Clear() {
  copies_.clear();
  pixels_ = 0;
  step_ = -1;
}

}  // namespace hexlor
