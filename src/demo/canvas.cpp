/*
 * Builds 8-bit demo pictures from code. A seeded SplitMix64 generator and a stateless hash give
 * repeatable randomness. A Canvas of palette indices takes single pixels, lines, convex polygons,
 * shaded balls and an outline pass, all through Put, so anything outside the canvas is dropped. A
 * finished canvas becomes a one-frame image whose shift places a chosen canvas point on the
 * object's hex.
 */
#include "demo/canvas.h"

#include <algorithm>
#include <cmath>

namespace hexlor::demo {

// Each call advances the state by a fixed odd step and scrambles the result with two
// xor-shift-multiply rounds, so the whole sequence depends only on the seed.
std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Rng::Between(int lo, int hi) {
  // Folds the 64-bit value into the width of the range, e.g. Between(3, 5) takes Next() % 3 and
  // adds 3, giving 3, 4 or 5.
  return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
}

double Rng::Unit() {
  // Keeps the top 53 bits and divides by 2^53, so the result is a multiple of 2^-53 and never
  // reaches 1.
  return static_cast<double>(Next() >> 11) / 9007199254740992.0;
}

std::uint32_t Hash(std::int64_t x, std::int64_t y, std::uint32_t seed) {
  // Seeds a fresh generator from x, y and seed and keeps the high half of its first output, so
  // equal arguments give equal values and no state is carried between calls.
  Rng rng(static_cast<std::uint64_t>(x) * 0x632BE59BD9B4E019ull ^
          static_cast<std::uint64_t>(y) * 0x8CB92BA72F3D8DD7ull ^ seed);
  return static_cast<std::uint32_t>(rng.Next() >> 32);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 0) {}

void Canvas::Put(int x, int y, std::uint8_t colour) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = colour;
}

std::uint8_t Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[y * width_ + x];
}

void Canvas::FillRect(int x, int y, int width, int height, std::uint8_t colour) {
  // Relies on Put for clipping; a zero or negative width or height draws nothing.
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) Put(column, row, colour);
  }
}

void Canvas::Line(Point from, Point to, std::uint8_t colour) {
  // Steps one pixel at a time along the longer axis and rounds the other, e.g. (0,0) to (3,1)
  // takes t = 0, 1/3, 2/3, 1 and paints (0,0), (1,0), (2,1), (3,1); equal ends paint one pixel.
  const int steps = static_cast<int>(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    Put(static_cast<int>(std::lround(from.x + (to.x - from.x) * t)),
        static_cast<int>(std::lround(from.y + (to.y - from.y) * t)), colour);
  }
}

void Canvas::FillPolygon(const std::vector<Point>& corners, const Shader& shader) {
  // The corners' bounding box; the loop bounds below then clamp it to the canvas rows and columns.
  double top = height_, bottom = 0, left = width_, right = 0;
  for (const Point& p : corners) {
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    left = std::min(left, p.x), right = std::max(right, p.x);
  }
  for (int y = std::max(0, static_cast<int>(top)); y <= std::min<double>(bottom, height_ - 1);
       ++y) {
    for (int x = std::max(0, static_cast<int>(left)); x <= std::min<double>(right, width_ - 1);
         ++x) {
      // Inside when the pixel centre lies on the same side of every edge.
      int sign = 0;
      bool inside = true;
      for (std::size_t i = 0; i < corners.size() && inside; ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        const double cross = (b.x - a.x) * (y + 0.5 - a.y) - (b.y - a.y) * (x + 0.5 - a.x);
        const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        // A centre exactly on an edge line gives 0 and does not vote, so such pixels count as
        // inside, and the corners may wind either way.
        if (side != 0 && sign != 0 && side != sign) inside = false;
        if (side != 0) sign = side;
      }
      if (inside) Put(x, y, shader(x, y));
    }
  }
}

void Canvas::FillBall(Point centre, double rx, double ry, Ramp ramp, int base, int contrast) {
  for (int y = static_cast<int>(centre.y - ry); y <= centre.y + ry; ++y) {
    for (int x = static_cast<int>(centre.x - rx); x <= centre.x + rx; ++x) {
      // Maps the pixel centre onto the unit circle, so d <= 1 exactly inside the ellipse and nz is
      // the height of a unit sphere there.
      const double nx = (x + 0.5 - centre.x) / rx, ny = (y + 0.5 - centre.y) / ry;
      const double d = nx * nx + ny * ny;
      if (d > 1.0) continue;
      const double nz = std::sqrt(1.0 - d);
      const double light = -0.45 * nx - 0.6 * ny + 0.66 * nz;  // lit from the upper left
      // Light 0.4 gives the base level; at the middle (nx = ny = 0) light is 0.66, so contrast 5
      // gives base + round(5 * 0.26 * 1.6) = base + 2.
      Put(x, y, Shade(ramp, base + static_cast<int>(std::lround(contrast * (light - 0.4) * 1.6))));
    }
  }
}

void Canvas::Outline(std::uint8_t colour) {
  // Neighbours are read from this copy, so pixels outlined in this pass do not count as painted
  // and the outline stays one pixel wide; only the four side neighbours are checked.
  const std::vector<std::uint8_t> before = pixels_;
  auto painted = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && before[y * width_ + x] != 0;
  };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (before[y * width_ + x] != 0) continue;
      if (painted(x - 1, y) || painted(x + 1, y) || painted(x, y - 1) || painted(x, y + 1)) {
        pixels_[y * width_ + x] = colour;
      }
    }
  }
}

FrmFrame Canvas::ToFrame() const {
  FrmFrame frame;
  // Width and height are narrowed to 16 bits.
  frame.width = static_cast<std::uint16_t>(width_);
  frame.height = static_cast<std::uint16_t>(height_);
  frame.pixels = pixels_;
  return frame;
}

FrmImage AnchoredImage(const Canvas& canvas, int anchorX, int anchorY) {
  FrmImage image;
  // One direction holding one frame, which is the frame AnchorDirection reads.
  image.directions.push_back({canvas.ToFrame()});
  AnchorDirection(image, 0, anchorX, anchorY);
  return image;
}

void AnchorDirection(FrmImage& image, int direction, int anchorX, int anchorY) {
  const FrmFrame& frame = image.directions[direction][0];
  // The shift moves the frame's bottom centre onto the anchor, e.g. a 40 x 60 canvas anchored at
  // (20, 55) gets shift (0, 5); the direction must already hold a frame.
  image.shiftX[direction] = static_cast<std::int16_t>((frame.width >> 1) - anchorX);
  image.shiftY[direction] = static_cast<std::int16_t>(frame.height - anchorY);
}

}  // namespace hexlor::demo
