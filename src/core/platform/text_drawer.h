#pragma once

#include <string>

#include "core/platform/surface.h"

namespace hexlor {

// Writes short captions into surfaces ("ID: 12" under a palette picture, "x5" over an
// inventory row). Fonts belong to the GUI, which implements this with its painter; tests
// record the calls.
class TextDrawer {
 public:
  enum class Font { kPalette, kInventory };

  virtual ~TextDrawer() = default;
  // Draws text with its top-left at (x, y), in colour, on a transparent background.
  virtual void DrawText(Surface& target, int x, int y, const std::string& text, Pixel colour,
                        Font font) = 0;
};

}  // namespace hexlor
