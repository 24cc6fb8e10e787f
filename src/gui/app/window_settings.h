#pragma once

// The values of the editor's own settings key that keep the main window's state.
namespace hexlor {

inline constexpr char kGeometryValue[] = "WindowGeometry";
inline constexpr char kStateValue[] = "WindowState";
inline constexpr char kZoomValue[] = "Zoom";
inline constexpr char kUndoMemoryValue[] = "UndoMemoryMiB";  // the undo history's bound; 256 unset
inline constexpr char kHexGridValue[] = "HexGrid";
inline constexpr char kTileGridValue[] = "TileGrid";
inline constexpr char kHoverHexValue[] = "HoverHex";
// The rule overlays (1 or 0) and the light preview ("off" or the ambient light in percent).
inline constexpr char kBlockingValue[] = "Blocking";
inline constexpr char kReachValue[] = "Reach";
inline constexpr char kExitsValue[] = "Exits";
inline constexpr char kTriggersValue[] = "Triggers";
inline constexpr char kLightValue[] = "Light";
inline constexpr char kCheckBeforeSavingValue[] = "CheckBeforeSaving";
inline constexpr char kLightOff[] = "off";
inline constexpr char kThumbnailsValue[] = "PaletteThumbnails";  // percent: 100, 150 or 200

}  // namespace hexlor
