/*
 * Builds every demo resource in memory as a named byte string, then writes the resources to disk
 * as two game installations. BuildResources fills GameResources: art files and their lists,
 * prototypes whose pid and text id come from their list position, message files, and a few entries
 * built with changes for the patch archive and the loose data folder. WriteDemoData checks the
 * target and then writes the newer installation (master plus the map list, critter, patch, loose
 * files and maps), followed by the older one. The writes form one chain that stops at the first
 * failure, and error names the reason. Resource names use backslashes, and loose files pass
 * through NativePath before they are written.
 */
#include "demo/installation.h"

#include <filesystem>

#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "core/platform/utf8_path.h"
#include "demo/catalog.h"
#include "demo/maps.h"
#include "demo/palette.h"
#include "demo/tile_art.h"
#include "writers/dat_writer.h"
#include "writers/pro_writer.h"
#include "writers/text_writers.h"

namespace hexlor::demo {
namespace {

namespace fs = std::filesystem;

// Indexed by the art type constants 0 to 7 of catalog.h. kMessageFiles covers only the six object
// types, so MessageName takes only kItems to kMisc.
constexpr const char* kTypeNames[] = {"items", "critters", "scenery", "walls",
                                      "tiles", "misc",     "inven",   "intrface"};
constexpr const char* kMessageFiles[] = {"pro_item", "pro_crit", "pro_scen",
                                         "pro_wall", "pro_tile", "pro_misc"};

std::string ArtFolder(int type) {
  return std::string("art\\") + kTypeNames[type] + "\\";
}
std::string ProtoFolder(int type) {
  return std::string("proto\\") + kTypeNames[type] + "\\";
}
std::string MessageName(int type) {
  return std::string("text\\english\\game\\") + kMessageFiles[type] + ".msg";
}

void AddArt(Resources& out, int type) {
  std::vector<std::string> lines;
  for (const ArtEntry& entry : ArtEntries(type)) {
    lines.push_back(entry.line);
    // An entry without a painter still gets its list line, but no file.
    if (entry.paint) out.emplace_back(ArtFolder(type) + entry.line, WriteFrm(entry.paint()));
  }
  out.emplace_back(ArtFolder(type) + kTypeNames[type] + ".lst", WriteLst(lines));
}

void AddCritterArt(Resources& out) {
  std::vector<std::string> lines;
  int index = 0;
  for (const ArtEntry& entry : ArtEntries(kCritters)) {
    lines.push_back(entry.line);
    // A critter line reads "name,number". The part before the comma is the base of each animation
    // file, so line "xx,1" with suffix "aa.frm" gives "xxaa.frm".
    const std::string base = entry.line.substr(0, entry.line.find(','));
    // index counts list lines from 0, so CritterAnimations receives each critter's position in the
    // art list.
    for (const auto& [suffix, image] : CritterAnimations(index++)) {
      out.emplace_back(ArtFolder(kCritters) + base + suffix, WriteFrm(image));
    }
  }
  out.emplace_back(ArtFolder(kCritters) + "critters.lst", WriteLst(lines));
}

void AddPrototypes(Resources& out, int type) {
  std::vector<std::string> lines;
  int number = 1;
  for (const Prototype& proto : Prototypes(type)) {
    lines.push_back(proto.file);
    ProFields fields;
    // The pid puts the type in the top byte and the 1-based list position below it, so scenery
    // (type 2) prototype 3 is 0x02000003, the same value MapBuilder::Object builds. The text id
    // 100 × number matches the message numbers that Messages writes.
    fields.pid = static_cast<std::uint32_t>(type) << 24 | static_cast<std::uint32_t>(number);
    fields.textId = static_cast<std::uint32_t>(100 * number++);
    fields.fid = proto.fid;
    fields.flags = proto.flags;
    fields.lightRadius = proto.lightRadius;
    fields.lightIntensity = proto.lightIntensity;
    fields.subtype = proto.subtype;
    fields.invenFid = proto.invenFid;
    out.emplace_back(ProtoFolder(type) + proto.file, WritePro(fields));
  }
  out.emplace_back(ProtoFolder(type) + kTypeNames[type] + ".lst", WriteLst(lines));
}

// The message file of a type; renamed gives other names to some prototypes.
std::string Messages(int type, const std::vector<std::pair<int, std::string>>& renamed = {}) {
  std::vector<std::pair<std::uint32_t, std::string>> messages;
  int number = 1;
  for (const Prototype& proto : Prototypes(type)) {
    std::string name = proto.name;
    // If a number appears twice in renamed, the later name wins.
    for (const auto& [renamedNumber, newName] : renamed) {
      if (renamedNumber == number) name = newName;
    }
    // Prototype n owns message 100n for its name and 100n+1 for its description; prototype 4, for
    // example, uses 400 and 401.
    messages.emplace_back(100 * number, name);
    messages.emplace_back(100 * number + 1, proto.description);
    ++number;
  }
  return WriteMsg(messages);
}

// A tile painted again with the colours of another ramp.
std::string Recoloured(TileStyle style, int variant, Ramp from, Ramp to) {
  FrmImage image = PaintTile(style, variant);
  // Treats the from ramp as the palette range from its first to its last shade. A pixel inside
  // that range keeps its offset, so Shade(from, 5) becomes Shade(to, 5); any other pixel is left
  // unchanged.
  const int first = Shade(from, 0), last = Shade(from, kShades - 1);
  for (std::uint8_t& pixel : image.directions[0][0].pixels) {
    if (pixel >= first && pixel <= last) pixel = Shade(to, pixel - first);
  }
  return WriteFrm(image);
}

}  // namespace

GameResources BuildResources() {
  GameResources r;
  r.master.emplace_back("color.pal", WritePalette(DemoPalette()));
  // Critter art and critter prototypes go to the critter archive instead, while message files are
  // written for every type from items to misc, critters included.
  for (int type : {kItems, kScenery, kWalls, kTiles, kMisc, kInven, kIntrface}) {
    AddArt(r.master, type);
  }
  for (int type : {kItems, kScenery, kWalls, kTiles, kMisc}) AddPrototypes(r.master, type);
  for (int type = kItems; type <= kMisc; ++type)
    r.master.emplace_back(MessageName(type), Messages(type));
  r.master.emplace_back("scripts\\scripts.lst", WriteLst(ScriptList()));
  // The map list goes only into newer, so the older generation's master archive lacks it.
  r.newer.emplace_back("data\\maps.txt", WriteLst(MapListLines()));
  AddCritterArt(r.critter);
  AddPrototypes(r.critter, kCritters);
  // These entries reuse names of master entries: the roof tile recoloured, scenery messages with
  // the oak renamed, and, loose in the data folder, critter messages with the trader renamed.
  r.patch.emplace_back("art\\tiles\\roof02.frm",
                       Recoloured(TileStyle::kTerracotta, 1, Ramp::kRoof, Ramp::kDirt));
  r.patch.emplace_back(MessageName(kScenery), Messages(kScenery, {{pro::kOak, "Old oak"}}));
  r.loose.emplace_back(MessageName(kCritters),
                       Messages(kCritters, {{pro::kTrader, "Trader Hollis"}}));
  return r;
}

namespace {

bool TargetIsFree(const fs::path& dir, std::string& error) {
  std::error_code code;
  // A missing target is accepted; the folders are created later, when the files are written.
  if (!fs::exists(dir, code)) return true;
  if (!fs::is_directory(dir, code)) {
    error = Utf8Text(dir) + " exists and is not a folder";
    return false;
  }
  if (!fs::is_empty(dir, code)) {
    error = Utf8Text(dir) + " is not empty; choose a new or empty folder";
    return false;
  }
  return true;
}

bool WriteOne(const fs::path& path, const std::string& bytes, std::string& error) {
  std::error_code code;
  // A failure to create the folders sets code, and it is reported as a failure to write this file.
  fs::create_directories(path.parent_path(), code);
  if (code || !WriteFileAtomically(Utf8Text(path), bytes.data(), bytes.size())) {
    error = "cannot write " + Utf8Text(path);
    return false;
  }
  return true;
}

bool WriteArchive(const fs::path& path, int generation, const Resources& resources,
                  std::string& error) {
  DatWriter writer(generation);
  for (const auto& [name, bytes] : resources) writer.Add(name, bytes, true);
  std::error_code code;
  fs::create_directories(path.parent_path(), code);
  return writer.WriteTo(Utf8Text(path), error);
}

bool WriteLoose(const fs::path& dataDir, const Resources& resources, std::string& error) {
  for (const auto& [name, bytes] : resources) {
    if (!WriteOne(dataDir / NativePath(name), bytes, error)) return false;
  }
  return true;
}

}  // namespace

bool WriteDemoData(const std::string& dir, std::string& error) {
  const fs::path root = Utf8Path(dir);
  if (!TargetIsFree(root, error)) return false;
  const GameResources r = BuildResources();
  const fs::path two = root / "ashvale2", one = root / "ashvale1";
  // A copy, so that r.master stays without the map list for the older installation.
  Resources newerMaster = r.master;
  newerMaster.insert(newerMaster.end(), r.newer.begin(), r.newer.end());
  // && stops at the first failing step, so files written before it stay on disk and error holds
  // that step's reason.
  return WriteArchive(two / "master.dat", 2, newerMaster, error) &&
         WriteArchive(two / "critter.dat", 2, r.critter, error) &&
         WriteArchive(two / "patch000.dat", 2, r.patch, error) &&
         WriteLoose(two / "data", r.loose, error) &&
         WriteOne(two / "data" / "maps" / "millbrk.map", WriteMap(TownMap()), error) &&
         WriteOne(two / "data" / "maps" / "millbrk.gam", TownVariableNames(), error) &&
         WriteOne(two / "data" / "maps" / "ashgrove.map", WriteMap(GroveMap()), error) &&
         WriteOne(two / "data" / "maps" / "faults.map", FaultsMapBytes(), error) &&
         WriteArchive(one / "master.dat", 1, r.master, error) &&
         WriteArchive(one / "critter.dat", 1, r.critter, error) &&
         WriteOne(one / "data" / "maps" / "hollow.map", WriteMap(HollowMap()), error);
}

}  // namespace hexlor::demo
