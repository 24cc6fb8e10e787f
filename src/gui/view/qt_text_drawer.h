#pragma once

#include "core/platform/text_drawer.h"

namespace hexlor {

// Captions in surfaces, drawn with Qt's painter on an image over the surface's pixels: the
// palette's bold 11-pixel Tahoma and the inventory's bold 11-pixel sans serif.
class QtTextDrawer : public TextDrawer {
 public:
  void DrawText(Surface& target, int x, int y, const std::string& text, Pixel colour,
                Font font) override;
};

}  // namespace hexlor
