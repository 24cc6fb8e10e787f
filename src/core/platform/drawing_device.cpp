/*
 * Checks a requested surface size against the device's limits, then builds the surface, and makes
 * the device itself. Each outcome goes back through a result-code out parameter, which is set
 * before anything else, so callers can read it whether or not an object comes back.
 */
#include "core/platform/drawing_device.h"

#include <new>

#include "core/platform/draw_result.h"

namespace hexlor {
namespace {

// Whether the device makes a surface of that size: kDdOk, or the code of the refusal.
std::uint32_t CheckSize(int width, int height) {
  if (width < 1 || height < 1) return kDderrInvalidParams;
  const bool tooWide = width > DrawingDevice::kMaxSide;
  const bool tooHigh = height > DrawingDevice::kMaxSide;
  // When both sides are too large, the code names the whole size rather than one side.
  if (tooWide && tooHigh) return kDderrTooBigSize;
  if (tooWide) return kDderrTooBigWidth;
  if (tooHigh) return kDderrTooBigHeight;
  // The area is multiplied in 64 bits. For example, 10000 by 8000 gives 80,000,000, which is over
  // kMaxArea (67,108,864), so the size is refused even though each side fits.
  if (std::int64_t{width} * height > DrawingDevice::kMaxArea) return kDderrTooBigSize;
  return kDdOk;
}

}  // namespace

std::uint32_t DrawingDevice::SetCooperativeLevel() {
  return kDdOk;
}

std::unique_ptr<Surface> DrawingDevice::CreateSurface(int width, int height,
                                                      std::uint32_t& result) {
  result = CheckSize(width, height);
  if (result != kDdOk) return nullptr;
  try {
    return std::make_unique<Surface>(width, height);
  } catch (const std::bad_alloc&) {
    result = kDderrOutOfMemory;
    return nullptr;
  }
}

std::unique_ptr<DrawingDevice> DrawingDeviceFactory::Create(std::uint32_t& result) {
  result = kDdOk;
  return std::make_unique<DrawingDevice>();
}

}  // namespace hexlor
