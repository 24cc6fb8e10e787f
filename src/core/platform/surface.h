#pragma once

#include <cstdint>
#include <vector>

namespace hexlor {

// A colour as the surfaces hold it: 0x00RRGGBB.
using Pixel = std::uint32_t;

inline constexpr Pixel kBlack = 0x000000;
inline constexpr Pixel kAqua = 0x00FFFF;

inline constexpr Pixel MakePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}

struct Point {
  int x = 0;
  int y = 0;
};

// A rectangle with exclusive right and bottom edges, as the drawing calls take them.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

// A 32-bit XRGB pixel buffer. Black is its source colour key: keyed blits leave the target
// unchanged where the source is black. Every drawing call is clipped to the target's own
// rectangle, so callers may pass coordinates partly or wholly outside it.
class Surface {
 public:
  // A surface of that size, filled black. Sizes below 1 make an empty surface.
  Surface(int width, int height);
  // Gives the surface a new size, filled black (the view follows its window's size).
  void Resize(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  // The pixel at (x, y), or black outside the surface.
  Pixel At(int x, int y) const;

  void Fill(const Rect& area, Pixel colour);
  // A one-pixel frame along the inside of area.
  void FrameRect(const Rect& area, Pixel colour);
  // A one-pixel frame along the inside of area, painted only where the 8 x 8 back-diagonal
  // hatch pattern ("/" lines, aligned to the surface's origin) is set; other pixels stay.
  // The pattern is set where (x + y) mod 8 = 7: in each 8 x 8 cell the top row has its pixel
  // in column 7, the bottom row in column 0.
  void HatchedFrame(const Rect& area, Pixel colour);
  // The outline of a closed polygon through the given corners: one-pixel Bresenham lines
  // from each corner to the next and from the last back to the first, corners included.
  void PolygonOutline(const Point* corners, int count, Pixel colour);
  // One-pixel lines from each corner to the next, without closing the path.
  void Polyline(const Point* corners, int count, Pixel colour);
  // Mixes half and half with colour every pixel whose centre lies inside a convex polygon (on
  // its left or top edge counts as inside, on its right or bottom edge as outside, so that
  // polygons sharing an edge never mix a pixel twice). Black darkens to half.
  void BlendConvexPolygon(const Point* corners, int count, Pixel colour);

  // Blits use only the pixels of area that lie on the source, and draw only what lands on
  // this surface; the rest of the target stays as it was. The source must be another surface.
  // Copies source's area to (x, y), leaving the target unchanged where the source is black.
  void BlitKeyed(int x, int y, const Surface& source, const Rect& area);
  // Copies source's area scaled to fill target, keyed on black as above. Each target pixel
  // takes the source pixel under its centre (nearest neighbour).
  void BlitKeyedScaled(const Rect& target, const Surface& source, const Rect& area);
  // Copies source's area to (x, y) unchanged, black included.
  void BlitOpaque(int x, int y, const Surface& source, const Rect& area);
  // Inverts (exclusive-or with white) the pixels under the set bits of a monochrome bitmap
  // placed at (x, y). bits holds rows top to bottom, stride bytes each, most significant
  // bit leftmost.
  void XorMonochrome(int x, int y, const std::uint8_t* bits, int width, int height, int stride);

 private:
  void PaintFrame(const Rect& area, Pixel colour, bool hatched);
  // Columns [left, right) of row y, or of the hatch pattern's pixels among them.
  void PaintRow(int y, int left, int right, Pixel colour, bool hatched);
  // Rows [top, bottom) of column x, or of the hatch pattern's pixels among them.
  void PaintColumn(int x, int top, int bottom, Pixel colour, bool hatched);
  void Line(Point a, Point b, Pixel colour);

  int width_;
  int height_;
  std::vector<Pixel> pixels_;
};

}  // namespace hexlor
