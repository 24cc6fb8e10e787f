#pragma once

#include <string>

#include "core/map/map_header.h"
#include "core/platform/surface.h"
#include "core/rules/map_rules.h"
#include "core/view/map_view.h"

namespace hexlor {

// The overlays of what the game will do, over the map view's shown elevation (the light
// preview excepted, which darkens the tiles and objects as they are drawn). Hexes are shaded
// and tinted over the objects and under the roof (a roof hides what is under it, as it hides
// the objects); marks and labels come over everything:
//  reach:    hexes of the player start's elevation that walkers do not reach from the start are
//            shaded, and exits there that cannot be reached get a red cross;
//  blocking: hexes walkers cannot enter tinted red, doors green;
//  scripts:  each spatial script's radius as a ring of hexes around its hex, with the script's
//            name; the player start as a yellow hex with an arrow in its direction;
//  exits:    exit grids, stairs and ladders outlined, labelled with where they lead.
// Each overlay works at every zoom step; labels keep their size.
void DrawRuleHexes(const MapView& view, MapRules& rules, const CMap& header, Surface& target);
void DrawRuleMarks(const MapView& view, MapRules& rules, const CMap& header, Surface& target);

// Where an exit leads, as its label and the view's popup menu say it: "ashgrove: 124,100,
// elevation 1", "here: 86,116, elevation 2", "map 3: 100,140, elevation 1", or for an Ashvale 1
// ladder "ladder word 0x40001234". Elevations count from 1, as the window counts them.
std::string ExitLabel(const ExitDestination& exit, MapRules& rules);

inline constexpr Pixel kBlockedTint = MakePixel(230, 40, 40);
inline constexpr Pixel kDoorTint = MakePixel(60, 220, 90);
inline constexpr Pixel kExitColour = MakePixel(120, 230, 255);
inline constexpr Pixel kUnreachableColour = MakePixel(255, 60, 60);
inline constexpr Pixel kScriptColour = MakePixel(220, 120, 255);
inline constexpr Pixel kStartColour = MakePixel(255, 230, 60);

}  // namespace hexlor
