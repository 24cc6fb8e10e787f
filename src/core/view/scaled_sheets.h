#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/assets/frame.h"
#include "core/platform/surface.h"
#include "core/rules/light_map.h"

namespace hexlor {

// Copies of the frames the map view draws other than as their sheets hold them: scaled for zoom
// steps other than 100 %, darkened for the light preview, or both. One surface per image,
// direction, light level and zoom step, built from the image's sheet the first time the view
// draws it so and kept. Only the copies of one step are kept; asking for another step drops
// them, so a zoom switch builds what comes into view and nothing else. The copies together stay
// under a pixel budget (zoomed in they are large): past it they are dropped and built anew as
// they come into view. Only frame 0 of a direction is ever drawn. Images live as long as the
// image set, so their addresses are keys.
class ScaledSheets {
 public:
  // Light levels (LightMap::Level): kFullLevel leaves colours as they are; level l keeps
  // (l + 1) / 16 of each.
  static constexpr int kFullLevel = LightMap::kFullLevel;

  // Frame 0 of direction d of image, w x h pixels (the scaled frame size) at zoom step and light
  // level; each pixel takes the source pixel under its centre. nullptr when the image has no
  // sheet.
  const Surface* Frame(const CFrame& image, std::uint16_t d, int step, int width, int height,
                       int level = kFullLevel);
  void Clear();
  std::size_t Count() const { return copies_.size(); }
  // 16 M pixels: 64 MiB.
  static constexpr std::size_t kPixelBudget = std::size_t{16} << 20;
  int Step() const { return step_; }

 private:
  struct Key {
    const CFrame* image;
    std::uint16_t direction;
    int level;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<const void*>()(key.image) ^ (std::size_t{key.direction} << 1) ^
             (static_cast<std::size_t>(key.level) << 4);
    }
  };

  int step_ = -1;
  std::size_t pixels_ = 0;
  std::unordered_map<Key, std::unique_ptr<Surface>, KeyHash> copies_;
};

}  // namespace hexlor
