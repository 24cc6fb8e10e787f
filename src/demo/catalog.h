#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "writers/frm_writer.h"

namespace hexlor::demo {

// Object types, which are also the first six art types.
inline constexpr int kItems = 0;
inline constexpr int kCritters = 1;
inline constexpr int kScenery = 2;
inline constexpr int kWalls = 3;
inline constexpr int kTiles = 4;
inline constexpr int kMisc = 5;
inline constexpr int kInven = 6;
inline constexpr int kIntrface = 7;

// Prototype numbers (line + 1 of the type's prototype list) that the maps use.
namespace pro {
inline constexpr int kJacket = 1, kChest = 2, kSatchel = 3, kHerbs = 4, kTonic = 5, kKnife = 6,
                     kCrossbow = 7, kBolts = 8, kLantern = 9, kRope = 10, kKey = 11, kCoins = 12;
inline constexpr int kFarmer = 1, kGuard = 2, kTrader = 3, kElder = 4;
inline constexpr int kStoneDoorX = 1, kStoneDoorY = 2, kTimberDoorX = 3, kTimberDoorY = 4,
                     kStairsUp = 5, kStairsDown = 6, kLift = 7, kLadderDown = 8, kLadderUp = 9,
                     kOak = 10, kPine = 11, kBirch = 12, kBoulder = 13, kStone = 14, kBarrel = 15,
                     kCrates = 16, kWell = 17, kLamp = 18, kBush = 19, kFlowers = 20, kFence = 21,
                     kSign = 22, kStump = 23, kHaystack = 24, kArchway = 25;
// The editor's blocker and scroll blocker markers.
inline constexpr int kBlockers[] = {49, 67, 128, 141, 344};
inline constexpr int kScrollBlockers[] = {5, 12};
inline constexpr int kStoneX = 1, kStoneY = 2, kStoneWindowX = 3, kStoneWindowY = 4, kTimberX = 5,
                     kTimberY = 6, kTimberWindowX = 7, kTimberWindowY = 8, kCornerPost = 9;
inline constexpr int kLightSource = 1, kSpatialMarker = 2, kSoundSource = 3;
// Miscellaneous objects 16 to 23 are exit grids; all others are plain markers.
inline constexpr int kFirstExitGrid = 16, kLastExitGrid = 23;
}  // namespace pro

// Tile indices (lines of the tiles art list).
namespace tile {
inline constexpr int kEmpty = 1, kGrass = 2, kPaving = 6, kDirt = 9, kPlanks = 12, kWater = 14,
                     kSand = 17, kTerracotta = 18, kSlate = 20, kThatch = 22;
// Variants per style, starting at the index above.
inline constexpr int kGrassVariants = 4, kPavingVariants = 3, kDirtVariants = 3,
                     kWaterVariants = 3, kRoofVariants = 2;
}  // namespace tile

// Entries of the scripts list that the maps attach.
namespace script {
inline constexpr int kDoor = 0, kGate = 1, kChest = 2, kWell = 3, kGuard = 4, kTrader = 5,
                     kFarmer = 6, kElder = 7, kTown = 8, kCellarTrap = 9, kBell = 10, kGrove = 11,
                     kHollow = 12;
}  // namespace script

struct Prototype {
  std::string file;  // in proto\<type name>\ .
  std::string name;
  std::string description;
  std::uint32_t subtype = 0;
  std::uint32_t fid = 0;
  std::uint32_t invenFid = 0xFFFFFFFF;
  std::uint32_t flags = 0;
  std::uint32_t lightRadius = 0;  // the light a new object of it gives
  std::uint32_t lightIntensity = 0;
};

struct ArtEntry {
  std::string line;  // the art list line: a file name, for critters "name,number"
  std::function<FrmImage()> paint;
};

// The prototypes of an object type; element n - 1 is prototype number n.
const std::vector<Prototype>& Prototypes(int type);
const Prototype& ProtoOf(int type, int number);
// The art list of an art type (0 items .. 7 intrface), with the painter of each image. For
// critters a line names a set of animation files (see CritterAnimations).
std::vector<ArtEntry> ArtEntries(int artType);
// The animation files of a critter art entry: file suffix ("aa.frm") and image.
std::vector<std::pair<std::string, FrmImage>> CritterAnimations(int critterIndex);
std::vector<std::string> ScriptList();

// The number of 32-bit words that follow the common 88 bytes of an object record of this
// prototype in a map of this version.
int ExtraWords(int type, int number, int version);

}  // namespace hexlor::demo
