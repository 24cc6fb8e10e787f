#include "core/view/scaled_sheets.h"

namespace hexlor {

const Surface* ScaledSheets::Frame(const CFrame& image, std::uint16_t d, int step, int width,
                                   int height) {
  const Surface* sheet = image.SheetSurface();
  if (sheet == nullptr || width <= 0 || height <= 0) return nullptr;
  if (step != step_) {
    copies_.clear();
    step_ = step;
  }
  std::unique_ptr<Surface>& copy = copies_[Key{&image, d}];
  if (!copy || copy->Width() != width || copy->Height() != height) {
    copy = std::make_unique<Surface>(width, height);
    const int left = image.SheetX(d, 0);
    const int top = image.SheetY(d, 0);
    copy->BlitKeyedScaled(copy->Bounds(), *sheet,
                          {left, top, left + image.FrameWidth(d, 0), top + image.FrameHeight(d, 0)});
  }
  return copy.get();
}

void ScaledSheets::Clear() {
  copies_.clear();
  step_ = -1;
}

}  // namespace hexlor
