/*
 * Turns an FRM image into bytes. The frame data for up to six directions is built first, so its
 * offsets are known; then a fixed big-endian header is written in front of it.
 */
#include "writers/frm_writer.h"

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

}  // namespace

std::string WriteFrm(const FrmImage& image) {
  std::string data;
  std::array<std::uint32_t, 6> offsets{};
  // Directions beyond six are dropped, and missing directions keep offset 0.
  for (std::size_t d = 0; d < image.directions.size() && d < offsets.size(); ++d) {
    // Offsets are relative to the start of the frame data. With two 10x10 frames in direction 0,
    // each takes 12 + 100 bytes, so direction 1 starts at 224.
    offsets[d] = static_cast<std::uint32_t>(data.size());
    for (const FrmFrame& frame : image.directions[d]) {
      AppendBE16(data, frame.width);
      AppendBE16(data, frame.height);
      AppendBE32(data, static_cast<std::uint32_t>(frame.pixels.size()));
      AppendBE16(data, static_cast<std::uint16_t>(frame.offsetX));
      AppendBE16(data, static_cast<std::uint16_t>(frame.offsetY));
      data.append(frame.pixels.begin(), frame.pixels.end());
    }
  }
  std::string out;
  AppendBE32(out, 4);  // format version
  AppendBE16(out, image.framesPerSecond);
  AppendBE16(out, 0);  // action frame
  // The frame count comes from direction 0 alone.
  const std::size_t frames = image.directions.empty() ? 0 : image.directions[0].size();
  AppendBE16(out, static_cast<std::uint16_t>(frames));
  for (std::int16_t shift : image.shiftX) AppendBE16(out, static_cast<std::uint16_t>(shift));
  for (std::int16_t shift : image.shiftY) AppendBE16(out, static_cast<std::uint16_t>(shift));
  for (std::uint32_t offset : offsets) AppendBE32(out, offset);
  AppendBE32(out, static_cast<std::uint32_t>(data.size()));
  return out + data;
}

}  // namespace hexlor
