#pragma once

#include <cstdint>
#include <memory>

#include "core/platform/surface.h"

namespace hexlor {

// Makes the surfaces images and views draw into. It stands where the original program had
// its DirectDraw object, so its failures are DirectDraw result codes (see draw_result.h)
// that DirectDrawErrorText describes.
class DrawingDevice {
 public:
  // The largest surface side and area the device makes.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxArea = std::int64_t{64} << 20;

  virtual ~DrawingDevice() = default;

  // Takes the device into normal (windowed, shared) use; answers a result code.
  virtual std::uint32_t SetCooperativeLevel();
  // An off-screen surface of that size, filled black; nullptr with a result code otherwise.
  virtual std::unique_ptr<Surface> CreateSurface(int width, int height, std::uint32_t& result);
};

// Makes the drawing device; the workspace asks it once. Tests put a failing one in its place.
class DrawingDeviceFactory {
 public:
  virtual ~DrawingDeviceFactory() = default;
  // The device, or nullptr with a result code.
  virtual std::unique_ptr<DrawingDevice> Create(std::uint32_t& result);
};

}  // namespace hexlor
