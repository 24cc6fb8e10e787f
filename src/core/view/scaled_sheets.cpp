#include "core/view/scaled_sheets.h"

namespace hexlor {

const Surface* ScaledSheets::Frame(const CFrame& image, std::uint16_t d, int step, int width,
                                   int height) {
  const Surface* sheet = image.SheetSurface();
  if (sheet == nullptr || width <= 0 || height <= 0) return nullptr;
  if (step != step_) {
    Clear();
    step_ = step;
  }
  const Key key{&image, d};
  auto known = copies_.find(key);
  if (known != copies_.end() && known->second->Width() == width && known->second->Height() == height) {
    return known->second.get();
  }
  if (known != copies_.end()) {
    pixels_ -= static_cast<std::size_t>(known->second->Width()) * known->second->Height();
    copies_.erase(known);
  }
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels_ + area > kPixelBudget) {
    copies_.clear();
    pixels_ = 0;
  }
  auto copy = std::make_unique<Surface>(width, height);
  const int left = image.SheetX(d, 0);
  const int top = image.SheetY(d, 0);
  copy->BlitKeyedScaled(copy->Bounds(), *sheet,
                        {left, top, left + image.FrameWidth(d, 0), top + image.FrameHeight(d, 0)});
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
