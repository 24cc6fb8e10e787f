/*
 * Decodes an FRM resource into per-direction frame tables and one sheet surface. Decode reads the
 * fixed header and all of the frame data. LayOutFrames then checks every frame against that data
 * and gives it a place in the sheet, and PaintSheet turns palette indices into colours through the
 * palette. The raw frame data is kept afterwards, so PixelAt and CentrePixel answer palette
 * indices without touching the surface. Any failure clears the frames and the data, leaving the
 * image unloaded.
 */
#include "core/assets/frame.h"

#include <algorithm>
#include <limits>

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

// The header is read from offset 8, so the frame data starts at 8 + 54 = 62.
constexpr std::int32_t kHeaderOffset = 8;
constexpr std::size_t kHeaderSize = 54;  // frames, shifts, direction offsets, data size
constexpr std::size_t kFrameHeaderSize = 12;
constexpr std::size_t kReadPiece = 65536;

// Reads up to size bytes of the open resource, piece by piece, so that a size claimed by a
// broken file costs no more memory than the data really there.
std::vector<std::uint8_t> ReadUpTo(CUtilites& gameLocation, ResourceHandle handle,
                                   std::uint32_t size) {
  std::vector<std::uint8_t> data;
  // Each round grows the buffer by at most one piece, reads into the new part and trims it to what
  // arrived. A failed or empty read trims it back and ends the loop. For a size of 100000, this
  // reads 65536 bytes, then at most 34464.
  while (data.size() < size) {
    const std::size_t at = data.size();
    data.resize(at + std::min<std::size_t>(kReadPiece, size - at));
    std::uint32_t got = 0;
    if (!gameLocation.ReadResource(handle, data.data() + at,
                                   static_cast<std::uint32_t>(data.size() - at), got) ||
        got == 0) {
      data.resize(at);
      break;
    }
    data.resize(at + got);
  }
  return data;
}

}  // namespace

void CFrame::Decode(CUtilites& gameLocation, ResourceHandle handle, const std::string& name,
                    DrawingDevice* device) {
  std::uint8_t header[kHeaderSize];
  std::uint32_t got = 0;
  gameLocation.SeekResource(handle, kHeaderOffset, 0);
  const bool headerRead = gameLocation.ReadResource(handle, header, kHeaderSize, got) &&
                          got == kHeaderSize;
  // The frame data runs to the end of the file. Common modding tools store 0 (or too little)
  // as its size at offset 58, so the size the header claims is not used: the frames' own
  // headers tell what they need, and LayOutFrames checks them against what is there.
  const std::uint32_t fileSize = gameLocation.ResourceSize(handle);
  const std::uint32_t dataStart = kHeaderOffset + kHeaderSize;
  // A file of 62 bytes or less leaves frameData_ empty, so LayOutFrames fails on the first frame
  // header.
  if (headerRead && fileSize > dataStart) {
    frameData_ = ReadUpTo(gameLocation, handle, fileSize - dataStart);
  }
  gameLocation.CloseResource(handle);

  int sheetWidth = 0;
  int sheetHeight = 0;
  // Without a device the image stays unloaded, even when its data is valid.
  if (!headerRead || !LayOutFrames(header, sheetWidth, sheetHeight) || device == nullptr) {
    frames_.clear();
    frameData_.clear();
    return;
  }
  std::uint32_t result = 0;
  sheet_ = device->CreateSurface(sheetWidth, sheetHeight, result);
  if (!sheet_) {
    frames_.clear();
    frameData_.clear();
    return;
  }
  PaintSheet();
  // Only the part after the last backslash is kept; with no backslash, npos + 1 wraps to 0 and the
  // whole name is kept.
  fileName_ = name.substr(name.find_last_of('\\') + 1);
}

// Fills the frame tables from the header and the frame data, checking that every frame
// lies inside the data. False for a broken image.
bool CFrame::LayOutFrames(const std::uint8_t* header, int& sheetWidth, int& sheetHeight) {
  framesPerDirection_ = ReadBE16(header);
  // Direction 0 always counts, and each further direction counts when its 4-byte data offset in
  // the header, from byte 26 on, is non-zero.
  directions_ = 1;
  for (int d = 1; d < kMaxDirections; ++d) {
    if (ReadBE32(header + 26 + 4 * d) != 0) ++directions_;
  }
  if (framesPerDirection_ == 0) return false;

  const std::size_t dataSize = frameData_.size();
  std::int64_t width = 0;
  std::int64_t height = 0;
  frames_.assign(directions_, {});
  // Directions stack as bands down the sheet, with frames left to right inside a band. Each band
  // is as tall as its tallest frame, and the sheet is as wide as its widest band. For example,
  // frames of 10x20 and 30x5 in one direction make a band 40 wide and 20 tall.
  for (int d = 0; d < directions_; ++d) {
    shiftX_[d] = static_cast<std::int16_t>(ReadBE16(header + 2 + 2 * d));
    shiftY_[d] = static_cast<std::int16_t>(ReadBE16(header + 14 + 2 * d));
    std::uint64_t at = ReadBE32(header + 26 + 4 * d);
    std::int64_t runningX = 0;
    std::int64_t bandHeight = 0;
    for (int f = 0; f < framesPerDirection_; ++f) {
      // Offsets are 64-bit so that values read from a broken file cannot wrap; the 12-byte frame
      // header must lie wholly inside the data.
      if (at + kFrameHeaderSize > dataSize) return false;
      const std::uint8_t* frame = frameData_.data() + at;
      FrameGeometry geometry;
      geometry.width = ReadBE16(frame);
      geometry.height = ReadBE16(frame + 2);
      geometry.pixels = static_cast<std::size_t>(at + kFrameHeaderSize);
      // The width times height pixels must fit in the data that follows the frame header.
      if (std::uint64_t{geometry.width} * geometry.height > dataSize - geometry.pixels) return false;
      if (runningX > std::numeric_limits<std::uint16_t>::max() ||
          height > std::numeric_limits<std::uint16_t>::max()) {
        return false;  // sheet positions are 16-bit
      }
      geometry.sheetX = static_cast<std::uint16_t>(runningX);
      geometry.sheetY = static_cast<std::uint16_t>(height);
      runningX += geometry.width;
      bandHeight = std::max<std::int64_t>(bandHeight, geometry.height);
      frames_[d].push_back(geometry);
      // The next frame starts after this frame's header plus the size stored at byte 4 of that
      // header, which is not recomputed from width times height.
      at += std::uint64_t{ReadBE32(frame + 4)} + kFrameHeaderSize;
    }
    height += bandHeight;
    width = std::max(width, runningX);
  }
  // The sheet size must fit the int that the device's CreateSurface takes.
  if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()) {
    return false;
  }
  sheetWidth = static_cast<int>(width);
  sheetHeight = static_cast<int>(height);
  return true;
}

void CFrame::PaintSheet() {
  // Every frame is copied row by row to its sheet place, with each palette index replaced by that
  // entry's colour.
  const std::array<Pixel, 256>& colours = palette_.Colours();
  for (const auto& direction : frames_) {
    for (const FrameGeometry& frame : direction) {
      const std::uint8_t* source = frameData_.data() + frame.pixels;
      for (int row = 0; row < frame.height; ++row) {
        Pixel* target = sheet_->Row(frame.sheetY + row) + frame.sheetX;
        for (int x = 0; x < frame.width; ++x) target[x] = colours[source[x]];
        source += frame.width;
      }
    }
  }
}

const CFrame::FrameGeometry& CFrame::Geometry(std::uint16_t d, std::uint16_t f) const {
  // An unloaded image answers an all-zero geometry. A loaded image falls back to direction 0,
  // frame 0 for an out-of-range direction or frame.
  static const FrameGeometry kNone;
  if (!IsLoaded()) return kNone;
  if (d >= directions_ || f >= framesPerDirection_) return frames_[0][0];
  return frames_[d][f];
}

std::int16_t CFrame::ShiftX(std::uint16_t d) const {
  if (!IsLoaded()) return 0;
  return shiftX_[d < directions_ ? d : 0];
}

std::int16_t CFrame::ShiftY(std::uint16_t d) const {
  if (!IsLoaded()) return 0;
  return shiftY_[d < directions_ ? d : 0];
}

std::uint8_t CFrame::PixelAt(int x, int y, std::uint16_t d, std::uint16_t f) const {
  const FrameGeometry& frame = Geometry(d, f);
  // The zero width and height of the unloaded geometry make this check return 0 as well.
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0;
  return frameData_[frame.pixels + static_cast<std::size_t>(y) * frame.width + x];
}

std::uint8_t CFrame::CentrePixel(std::uint16_t d, std::uint16_t f) const {
  const FrameGeometry& frame = Geometry(d, f);
  // For a frame 10 wide and 7 high, this reads column 5 and row 7 - 1 - 3 = 3.
  return PixelAt(frame.width / 2, frame.height - 1 - frame.height / 2, d, f);
}

const Surface* CFrame::SelectionOverlay(int width, int height, DrawingDevice& device) {
  // The overlay is rebuilt only when the size asked for differs from the one held. A device
  // failure leaves it null, so the next call tries again.
  if (overlay_ && overlay_->Width() == width && overlay_->Height() == height) return overlay_.get();
  std::uint32_t result = 0;
  overlay_ = device.CreateSurface(width, height, result);
  if (overlay_) {
    overlay_->FrameRect(overlay_->Bounds(), kAqua);
    overlay_->HatchedFrame({1, 1, width - 1, height - 1}, kAqua);
  }
  return overlay_.get();
}

}  // namespace hexlor
