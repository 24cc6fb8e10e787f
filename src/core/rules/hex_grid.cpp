#include "core/rules/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hexlor::hex_grid {
namespace {

// Axial coordinates: q = -x, r = y + floor(x / 2). One step east is q + 1, one step
// south-east r + 1; the distance is the larger of |dq|, |dr| and |dq + dr|.
struct Axial {
  int q;
  int r;
};

Axial ToAxial(int x, int y) { return {-x, y + (x >> 1)}; }

// The hex (x, y) of axial coordinates.
Offset FromAxial(const Axial& a) {
  const int x = -a.q;
  return {x, a.r - (x >> 1)};
}

int AxialDistance(const Axial& a, const Axial& b) {
  const int dq = a.q - b.q;
  const int dr = a.r - b.r;
  return std::max({std::abs(dq), std::abs(dr), std::abs(dq + dr)});
}

// The hex nearest to a point of the axial plane (cube rounding).
Axial Round(double q, double r) {
  const double s = -q - r;
  double rq = std::round(q), rr = std::round(r), rs = std::round(s);
  const double eq = std::abs(rq - q), er = std::abs(rr - r), es = std::abs(rs - s);
  if (eq > er && eq > es) {
    rq = -rr - rs;
  } else if (er > es) {
    rr = -rq - rs;
  }
  return {static_cast<int>(rq), static_cast<int>(rr)};
}

// The rays from (x, 0), with x of the given parity, to every hex within kMaxReach.
std::vector<Ray> MakeRays(int parity) {
  // A start far from the grid's edges, so that no offset depends on where it is.
  const int x0 = 100 + parity;
  const int y0 = 100;
  const Axial start = ToAxial(x0, y0);
  std::vector<Ray> rays;
  for (int distance = 1; distance <= kMaxReach; ++distance) {
    for (int dq = -distance; dq <= distance; ++dq) {
      for (int dr = -distance; dr <= distance; ++dr) {
        const Axial end{start.q + dq, start.r + dr};
        if (AxialDistance(start, end) != distance) continue;
        const Offset target = FromAxial(end);
        Ray ray{{target.dx - x0, target.dy - y0}, distance, {}};
        for (int step = 1; step < distance; ++step) {
          // A nudge off the hex borders, the same for every line, settles the ties.
          const double t = static_cast<double>(step) / distance;
          const Axial at = Round(start.q + dq * t + 1e-6, start.r + dr * t + 2e-6);
          const Offset between = FromAxial(at);
          ray.between.push_back({between.dx - x0, between.dy - y0});
        }
        rays.push_back(std::move(ray));
      }
    }
  }
  return rays;
}

}  // namespace

Offset NeighbourOffset(int x, int direction) {
  // Even columns sit half a hex lower than odd ones.
  static constexpr Offset kEven[kDirections] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {0, -1}};
  static constexpr Offset kOdd[kDirections] = {{-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {1, -1}, {0, -1}};
  return (x & 1) == 0 ? kEven[direction] : kOdd[direction];
}

std::array<int, kDirections> Neighbours(int hex) {
  std::array<int, kDirections> around{};
  around.fill(kNoHex);
  if (!OnGrid(hex)) return around;
  const int x = hex % kSide;
  const int y = hex / kSide;
  for (int d = 0; d < kDirections; ++d) {
    const Offset step = NeighbourOffset(x, d);
    around[static_cast<std::size_t>(d)] = HexAt(x + step.dx, y + step.dy);
  }
  return around;
}

int Distance(int a, int b) {
  return AxialDistance(ToAxial(a % kSide, a / kSide), ToAxial(b % kSide, b / kSide));
}

const std::vector<Ray>& Rays(int parity) {
  static const std::vector<Ray> kEven = MakeRays(0);
  static const std::vector<Ray> kOdd = MakeRays(1);
  return parity == 0 ? kEven : kOdd;
}

}  // namespace hexlor::hex_grid
