#pragma once

#include <string>

#include "core/platform/surface.h"

namespace hexlor {

// Labels the core draws itself, the same in the window and in pictures made headless: capital
// letters, digits and a few signs in a 5 x 7 pixel font (small letters are shown as capitals,
// other characters as "?"), with a dark outline so that they stay readable on any ground.
namespace pixel_text {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kAdvance = kGlyphWidth + 1;

// The width and height of a label, outline included.
int Width(const std::string& text);
inline constexpr int kHeight = kGlyphHeight + 2;

// Draws text with the top-left of its outline at (x, y), clipped to the surface.
void Draw(Surface& target, int x, int y, const std::string& text, Pixel colour);

}  // namespace pixel_text
}  // namespace hexlor
