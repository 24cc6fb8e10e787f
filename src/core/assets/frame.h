#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/palette.h"
#include "core/data/utilities.h"
#include "core/platform/drawing_device.h"
#include "core/platform/surface.h"

namespace hexlor {

// One decoded FRM image: up to six directions with the same number of frames each, every
// frame an 8-bit palette image. All frames are converted once into one sheet surface (one
// row band per direction, frames left to right), so drawing a frame is one keyed blit.
class CFrame {
 public:
  static constexpr int kMaxDirections = 6;

  explicit CFrame(const CPal& palette) : palette_(palette) {}

  // Decodes the open resource, which it closes, and builds the sheet through device. The
  // image stays unloaded when the file is broken (frames outside the frame data, no frames)
  // or the sheet surface cannot be made.
  void Decode(CUtilites& gameLocation, ResourceHandle handle, const std::string& name,
              DrawingDevice* device);

  bool IsLoaded() const { return sheet_ != nullptr; }
  // The sheet surface; nullptr while the image is not loaded.
  const Surface* SheetSurface() const { return sheet_.get(); }
  const std::string& FileName() const { return fileName_; }
  std::uint16_t Directions() const { return directions_; }
  std::uint16_t FramesPerDirection() const { return framesPerDirection_; }
  int SheetWidth() const { return sheet_ ? sheet_->Width() : 0; }
  int SheetHeight() const { return sheet_ ? sheet_->Height() : 0; }

  // Frame geometry; 0 while not loaded; direction 0, frame 0 for a direction or frame the
  // image does not have.
  std::uint16_t FrameWidth(std::uint16_t d, std::uint16_t f) const { return Geometry(d, f).width; }
  std::uint16_t FrameHeight(std::uint16_t d, std::uint16_t f) const { return Geometry(d, f).height; }
  std::uint16_t SheetX(std::uint16_t d, std::uint16_t f) const { return Geometry(d, f).sheetX; }
  std::uint16_t SheetY(std::uint16_t d, std::uint16_t f) const { return Geometry(d, f).sheetY; }
  std::int16_t ShiftX(std::uint16_t d) const;
  std::int16_t ShiftY(std::uint16_t d) const;

  // Palette index at (x, y) from the frame's top-left corner; 0 outside the frame.
  std::uint8_t PixelAt(int x, int y, std::uint16_t d, std::uint16_t f) const;
  // Palette index in column w / 2 and row h - 1 - h / 2 (from the top).
  std::uint8_t CentrePixel(std::uint16_t d, std::uint16_t f) const;

  // A w x h surface holding the selection mark (an aqua frame and an aqua hatched frame
  // inside it on black), built once per size; nullptr when the device cannot make it.
  const Surface* SelectionOverlay(int width, int height, DrawingDevice& device);

  std::uint8_t usedByMap = 0;

 private:
  struct FrameGeometry {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t sheetX = 0;
    std::uint16_t sheetY = 0;
    std::size_t pixels = 0;  // offset of the first pixel in frameData_
  };

  const FrameGeometry& Geometry(std::uint16_t d, std::uint16_t f) const;
  bool LayOutFrames(const std::uint8_t* header, int& sheetWidth, int& sheetHeight);
  void PaintSheet();

  const CPal& palette_;
  std::string fileName_;
  std::uint16_t framesPerDirection_ = 0;
  std::uint16_t directions_ = 0;
  std::vector<std::vector<FrameGeometry>> frames_;  // [direction][frame]
  std::array<std::int16_t, kMaxDirections> shiftX_{};
  std::array<std::int16_t, kMaxDirections> shiftY_{};
  std::unique_ptr<Surface> sheet_;
  std::unique_ptr<Surface> overlay_;
  std::vector<std::uint8_t> frameData_;  // the file's frame data, pixels rows top to bottom
};

}  // namespace hexlor
