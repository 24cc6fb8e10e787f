#include "core/platform/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace hexlor {
namespace {

// Only the colour bits take part in keying: a painter that sets the unused top byte must not
// make black opaque.
constexpr Pixel kColourBits = 0x00FFFFFF;
constexpr Pixel kWhite = 0xFFFFFF;

// Products of two far-apart coordinates need more than 64 bits.
__extension__ using Wide = __int128;

// Walks floor((k * step + offset) / divisor) for k, k + 1, ... with integers only, so that
// positions far outside a surface still land on exactly the pixels they would without
// clipping. All inputs are non-negative and divisor is positive.
class RatioWalk {
 public:
  RatioWalk(std::int64_t k, std::int64_t step, std::int64_t offset, std::int64_t divisor)
      : wholeStep_(step / divisor), partStep_(step % divisor), divisor_(divisor) {
    const Wide start = static_cast<Wide>(k) * step + offset;
    value_ = static_cast<std::int64_t>(start / divisor);
    part_ = static_cast<std::int64_t>(start % divisor);
  }
  std::int64_t Value() const { return value_; }
  void Next() {
    value_ += wholeStep_;
    part_ += partStep_;
    if (part_ >= divisor_) {
      part_ -= divisor_;
      ++value_;
    }
  }

 private:
  std::int64_t value_ = 0;
  std::int64_t part_ = 0;
  std::int64_t wholeStep_;
  std::int64_t partStep_;
  std::int64_t divisor_;
};

// One axis of a one-to-one copy: source run [start, end) goes to the target from at. Keeps
// the part that lies inside both [0, sourceSize) of the source and [0, targetSize) of the
// target; false when nothing does.
struct AxisClip {
  int target = 0;
  int source = 0;
  int length = 0;
};

bool ClipAxis(int at, int start, int end, int sourceSize, int targetSize, AxisClip& clip) {
  const std::int64_t shift = std::int64_t{start} - at;  // source coordinate of target 0
  const std::int64_t from = std::max({std::int64_t{start}, std::int64_t{0}, shift});
  const std::int64_t to =
      std::min({std::int64_t{end}, std::int64_t{sourceSize}, shift + targetSize});
  if (to <= from) return false;
  clip = {static_cast<int>(from - shift), static_cast<int>(from), static_cast<int>(to - from)};
  return true;
}

Pixel Keyed(Pixel pixel, Pixel under) {
  return (pixel & kColourBits) != 0 ? pixel : under;
}

// Copies count pixels but black ones. Blocks of a fixed size let the compiler turn each block
// into a few vector selects even where it does not vectorise loops of unknown length.
void KeyedRow(const Pixel* __restrict from, Pixel* __restrict to, int count) {
  constexpr int kBlock = 8;
  int c = 0;
  for (; c + kBlock <= count; c += kBlock) {
    for (int k = 0; k < kBlock; ++k) to[c + k] = Keyed(from[c + k], to[c + k]);
  }
  for (; c < count; ++c) to[c] = Keyed(from[c], to[c]);
}

// The back-diagonal hatch: "/" lines, set where (x + y) mod 8 = 7, so the top row of each
// 8 x 8 cell has its pixel in column 7 and the bottom row in column 0. This is the distance
// from position to the next set pixel along a row or column.
int HatchOffset(int position, int other) {
  const unsigned sum = static_cast<unsigned>(position) + static_cast<unsigned>(other);
  return static_cast<int>((7u - sum) & 7u);
}

}  // namespace

Surface::Surface(int width, int height)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kBlack) {}

void Surface::Resize(int width, int height) {
  width_ = width > 0 && height > 0 ? width : 0;
  height_ = width > 0 && height > 0 ? height : 0;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kBlack);
}

Pixel Surface::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  return Row(y)[x];
}

void Surface::Fill(const Rect& area, Pixel colour) {
  const int left = std::max(area.left, 0);
  const int right = std::min(area.right, width_);
  const int top = std::max(area.top, 0);
  const int bottom = std::min(area.bottom, height_);
  if (left >= right || top >= bottom) return;
  // The first row pixel by pixel, the others copied from it: a block copy is several times
  // faster than a pixel loop, and clearing the view is a good part of every redraw.
  const Pixel* first = Row(top) + left;
  std::fill(Row(top) + left, Row(top) + right, colour);
  for (int y = top + 1; y < bottom; ++y) std::copy(first, first + (right - left), Row(y) + left);
}

void Surface::FrameRect(const Rect& area, Pixel colour) {
  PaintFrame(area, colour, false);
}

void Surface::HatchedFrame(const Rect& area, Pixel colour) {
  PaintFrame(area, colour, true);
}

void Surface::PaintFrame(const Rect& area, Pixel colour, bool hatched) {
  if (area.IsEmpty()) return;
  PaintRow(area.top, area.left, area.right, colour, hatched);
  if (area.bottom - 1 > area.top) PaintRow(area.bottom - 1, area.left, area.right, colour, hatched);
  PaintColumn(area.left, area.top + 1, area.bottom - 1, colour, hatched);
  if (area.right - 1 > area.left) {
    PaintColumn(area.right - 1, area.top + 1, area.bottom - 1, colour, hatched);
  }
}

void Surface::PaintRow(int y, int left, int right, Pixel colour, bool hatched) {
  if (y < 0 || y >= height_) return;
  int x = std::max(left, 0);
  const int end = std::min(right, width_);
  const int step = hatched ? 8 : 1;
  if (hatched) x += HatchOffset(x, y);
  Pixel* row = Row(y);
  for (; x < end; x += step) row[x] = colour;
}

void Surface::PaintColumn(int x, int top, int bottom, Pixel colour, bool hatched) {
  if (x < 0 || x >= width_) return;
  int y = std::max(top, 0);
  const int end = std::min(bottom, height_);
  const int step = hatched ? 8 : 1;
  if (hatched) y += HatchOffset(y, x);
  for (; y < end; y += step) Row(y)[x] = colour;
}

void Surface::Polyline(const Point* corners, int count, Pixel colour) {
  if (corners == nullptr) return;
  for (int i = 0; i + 1 < count; ++i) Line(corners[i], corners[i + 1], colour);
}

namespace {

// ceil(a / b) for a positive b.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

}  // namespace

void Surface::BlendConvexPolygon(const Point* corners, int count, Pixel colour) {
  if (corners == nullptr || count < 3) return;
  int top = corners[0].y, bottom = corners[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, corners[i].y);
    bottom = std::max(bottom, corners[i].y);
  }
  const Pixel half = (colour >> 1) & 0x7F7F7F;
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    // Where the row's centre line y + 1/2 crosses the edges: the first and the last column whose
    // centre lies at or right of a crossing.
    std::int64_t left = INT64_MAX, right = INT64_MIN;
    for (int i = 0; i < count; ++i) {
      const Point a = corners[i];
      const Point b = corners[(i + 1) % count];
      if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
      // x = num / den at the row's centre line; the first pixel centre at or right of it.
      std::int64_t num = 2 * std::int64_t{a.x} * (b.y - a.y) + std::int64_t{b.x - a.x} * (2 * y + 1 - 2 * a.y);
      std::int64_t den = 2 * std::int64_t{b.y - a.y};
      if (den < 0) num = -num, den = -den;
      const std::int64_t column = CeilDiv(2 * num - den, 2 * den);
      left = std::min(left, column);
      right = std::max(right, column);
    }
    const int from = static_cast<int>(std::max<std::int64_t>(left, 0));
    const int to = static_cast<int>(std::min<std::int64_t>(right, width_));
    Pixel* row = Row(y);
    for (int x = from; x < to; ++x) row[x] = ((row[x] >> 1) & 0x7F7F7F) + half;
  }
}

void Surface::PolygonOutline(const Point* corners, int count, Pixel colour) {
  if (corners == nullptr) return;
  for (int i = 0; i < count; ++i) Line(corners[i], corners[(i + 1) % count], colour);
}

// A Bresenham line from a to b, both ends included. The step along the longer axis k takes
// the shorter axis to round(k * minor / major), halves rounded away from a. Only the steps
// whose major coordinate lies on the surface are walked, so far-away ends cost nothing.
void Surface::Line(Point a, Point b, Pixel colour) {
  const std::int64_t dx = std::int64_t{b.x} - a.x;
  const std::int64_t dy = std::int64_t{b.y} - a.y;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorStart = xMajor ? a.x : a.y;
  const std::int64_t minorStart = xMajor ? a.y : a.x;
  const std::int64_t majorSize = xMajor ? width_ : height_;
  const std::int64_t minorSize = xMajor ? height_ : width_;

  // Steps k whose major coordinate majorStart + majorSign * k lies in [0, majorSize).
  std::int64_t first = majorSign > 0 ? -majorStart : majorStart - (majorSize - 1);
  std::int64_t last = majorSign > 0 ? majorSize - 1 - majorStart : majorStart;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, major);
  if (first > last) return;

  RatioWalk offset(first, 2 * minor, major, std::max<std::int64_t>(2 * major, 1));
  for (std::int64_t k = first; k <= last; ++k, offset.Next()) {
    const std::int64_t along = majorStart + majorSign * k;
    const std::int64_t across = minorStart + minorSign * offset.Value();
    if (across < 0 || across >= minorSize) continue;
    const int x = static_cast<int>(xMajor ? along : across);
    const int y = static_cast<int>(xMajor ? across : along);
    Row(y)[x] = colour;
  }
}

void Surface::BlitKeyed(int x, int y, const Surface& source, const Rect& area) {
  AxisClip cols;
  AxisClip rows;
  if (!ClipAxis(x, area.left, area.right, source.width_, width_, cols)) return;
  if (!ClipAxis(y, area.top, area.bottom, source.height_, height_, rows)) return;
  for (int r = 0; r < rows.length; ++r) {
    KeyedRow(source.Row(rows.source + r) + cols.source, Row(rows.target + r) + cols.target,
             cols.length);
  }
}

void Surface::BlitOpaque(int x, int y, const Surface& source, const Rect& area) {
  AxisClip cols;
  AxisClip rows;
  if (!ClipAxis(x, area.left, area.right, source.width_, width_, cols)) return;
  if (!ClipAxis(y, area.top, area.bottom, source.height_, height_, rows)) return;
  const std::size_t bytes = static_cast<std::size_t>(cols.length) * sizeof(Pixel);
  for (int r = 0; r < rows.length; ++r) {
    std::memmove(Row(rows.target + r) + cols.target, source.Row(rows.source + r) + cols.source,
                 bytes);
  }
}

// Target pixel i of a run of n samples source pixel floor((2i + 1) * m / 2n) of a run of m:
// the source pixel under the target pixel's centre.
void Surface::BlitKeyedScaled(const Rect& target, const Surface& source, const Rect& area) {
  if (target.IsEmpty() || area.IsEmpty()) return;
  const int left = std::max(target.left, 0);
  const int right = std::min(target.right, width_);
  const int top = std::max(target.top, 0);
  const int bottom = std::min(target.bottom, height_);
  if (left >= right || top >= bottom) return;
  const std::int64_t targetWidth = std::int64_t{target.right} - target.left;
  const std::int64_t targetHeight = std::int64_t{target.bottom} - target.top;
  const std::int64_t areaWidth = std::int64_t{area.right} - area.left;
  const std::int64_t areaHeight = std::int64_t{area.bottom} - area.top;

  const RatioWalk firstColumn(left - std::int64_t{target.left}, 2 * areaWidth, areaWidth,
                              2 * targetWidth);
  RatioWalk row(top - std::int64_t{target.top}, 2 * areaHeight, areaHeight, 2 * targetHeight);
  for (int y = top; y < bottom; ++y, row.Next()) {
    const std::int64_t sourceY = area.top + row.Value();
    if (sourceY < 0 || sourceY >= source.height_) continue;
    const Pixel* from = source.Row(static_cast<int>(sourceY));
    Pixel* to = Row(y);
    RatioWalk column = firstColumn;
    for (int x = left; x < right; ++x, column.Next()) {
      const std::int64_t sourceX = area.left + column.Value();
      if (sourceX < 0 || sourceX >= source.width_) continue;
      to[x] = Keyed(from[sourceX], to[x]);
    }
  }
}

void Surface::XorMonochrome(int x, int y, const std::uint8_t* bits, int width, int height,
                            int stride) {
  if (bits == nullptr || width < 1 || height < 1 || stride < (width - 1) / 8 + 1) return;
  AxisClip cols;
  AxisClip rows;
  if (!ClipAxis(x, 0, width, width, width_, cols)) return;
  if (!ClipAxis(y, 0, height, height, height_, rows)) return;
  for (int r = 0; r < rows.length; ++r) {
    const std::uint8_t* line = bits + static_cast<std::size_t>(rows.source + r) * stride;
    Pixel* to = Row(rows.target + r) + cols.target;
    for (int c = 0; c < cols.length; ++c) {
      const int bit = cols.source + c;
      if ((line[bit >> 3] & (0x80 >> (bit & 7))) != 0) to[c] ^= kWhite;
    }
  }
}

}  // namespace hexlor
