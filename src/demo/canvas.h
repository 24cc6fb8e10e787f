#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "demo/palette.h"
#include "writers/frm_writer.h"

namespace hexlor::demo {

// A small deterministic random generator (SplitMix64): the same seed paints the same art.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // An integer in lo..hi, both included.
  int Between(int lo, int hi);
  // A number in [0, 1).
  double Unit();

 private:
  std::uint64_t state_;
};

// A well-mixed number for a pair of integers and a seed, for textures without state.
std::uint32_t Hash(std::int64_t x, std::int64_t y, std::uint32_t seed);

struct Point {
  double x;
  double y;
};

// An 8-bit picture under construction; index 0 is transparent. Drawing outside is ignored.
class Canvas {
 public:
  using Shader = std::function<std::uint8_t(int x, int y)>;

  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Put(int x, int y, std::uint8_t colour);
  // The colour at (x, y); 0 outside the canvas.
  std::uint8_t At(int x, int y) const;
  void FillRect(int x, int y, int width, int height, std::uint8_t colour);
  void Line(Point from, Point to, std::uint8_t colour);
  // A convex polygon coloured point by point.
  void FillPolygon(const std::vector<Point>& corners, const Shader& shader);
  // An ellipse shaded as a lit ball of the ramp: base level in the middle, lighter towards
  // the upper left, darker towards the lower right by up to contrast levels.
  void FillBall(Point centre, double rx, double ry, Ramp ramp, int base, int contrast);
  // Draws colour on every transparent pixel that touches a painted one.
  void Outline(std::uint8_t colour);

  FrmFrame ToFrame() const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// A one-direction, one-frame image that stands with canvas point (anchorX, anchorY) on the
// object's hex (the editor puts the bottom centre of a frame, moved by the shift, there).
FrmImage AnchoredImage(const Canvas& canvas, int anchorX, int anchorY);

// Sets the shift of direction d so that canvas point (anchorX, anchorY) lies on the hex.
void AnchorDirection(FrmImage& image, int direction, int anchorX, int anchorY);

}  // namespace hexlor::demo
