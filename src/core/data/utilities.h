#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/dat_archive.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "core/platform/settings_store.h"
#include "core/platform/user_prompts.h"

namespace hexlor {

// Identifies an open resource: the handle of a loose file, or the handle of the archive
// whose entry is open (a routing token only). kInvalidResource means "not found".
using ResourceHandle = int;
constexpr ResourceHandle kInvalidResource = -1;

// Settings keys, written the Windows way; SettingsStore implementations map them.
inline constexpr char kEditorKey[] = "SOFTWARE\\Orrel\\hexlor";
inline constexpr char kGameKey[] = "SOFTWARE\\Halvorn\\Ashvale2\\1.0";

// A pair of coordinates of one of the view's grids or planes: a world point (x right, y down),
// a tile (column x, row y of one elevation) or a hex (x, y of the 200 x 200 grid).
struct GridPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const GridPoint&) const = default;
};

// Where a click on the mini map takes the view: its new origin and elevation.
struct ViewTarget {
  std::int32_t viewX = 0;
  std::int32_t viewY = 0;
  std::int32_t elevation = 0;
  bool operator==(const ViewTarget&) const = default;
};

// The game-location object: knows the game folder (with its DAT archives) and the local data
// folder (loose files that win over archive entries), turns resource names into bytes, and
// offers the small text services that the game's formats share.
class CUtilites {
 public:
  CUtilites(SettingsStore& settings, UserPrompts& prompts);
  ~CUtilites();
  CUtilites(const CUtilites&) = delete;
  CUtilites& operator=(const CUtilites&) = delete;

  // ---- folders and settings ----
  // Fills gamePath and dataPath from the stored settings, with the game installer's folder
  // and the game folder's "data" subfolder as fallbacks.
  void ReadLocations();
  // The local data folder used when none is stored: the game folder's "data" subfolder,
  // joined with the platform's separator.
  static std::string DefaultDataPath(const std::string& gamePath);
  // Closes the archives (and forgets the loose files open): the next resource request opens
  // those of gamePath as it is then. For a switch to another game.
  void ForgetArchives();
  std::string ReadRegistryString(const std::string& key, const std::string& name);
  bool WriteRegistryString(const std::string& key, const std::string& name,
                           const std::string& text);

  // ---- resources ("\"-separated names relative to the game's data, such as "color.pal") ----
  // Precedence: loose file in dataPath, then "patch000.dat", "master.dat", "critter.dat".
  ResourceHandle OpenResource(const std::string& relativePath);
  void SeekResource(ResourceHandle handle, std::int32_t offset, int origin);
  bool ReadResource(ResourceHandle handle, void* buffer, std::uint32_t count, std::uint32_t& got);
  // Low 32 bits of the size; high receives the high 32 bits of a loose file's size.
  std::uint32_t ResourceSize(ResourceHandle handle, std::uint32_t* high = nullptr);
  bool CloseResource(ResourceHandle handle);
  // Where an open resource comes from: the loose file's path or the archive's path.
  std::string ResourceSource(ResourceHandle handle) const;

  // "art\" + art folder of type (0 items .. 6 inven) + "\" + name.
  std::string ArtPath(int type, const std::string& name) const;

  // ---- text services ----
  // Replaces list by the lines of a text resource; leaves it as it was when not found.
  void LoadTextList(const std::string& relativePath, std::vector<std::string>& list);
  // The n-th field in braces of a message line such as {100}{}{Some text}.
  static std::string BraceField(std::string text, int n);
  // The script's file name and description from a line of the scripts list.
  static std::string ScriptName(const std::string& line);
  static std::string ScriptDescription(const std::string& line);
  // Converts a zero-terminated game text from code page 437 to Windows-1252 in place.
  static void OemToAnsi(char* text);
  // 7 for blocker markers, 8 for scroll blocker markers, 0 for every other object.
  static int BlockerKind(int type, int number);
  // Position (from 1) of a critter animation file name in the fixed table, or 0.
  int CritterSuffixIndex(const std::string& name) const;
  static constexpr int kCritterSuffixCount = 215;

  // ---- isometric coordinates (coordinates.cpp) ----
  // Plain integer arithmetic without checks: outside the map they answer tiles and hexes
  // outside 0..99 and 0..199. View points (sx, sy) are world points (sx + viewX, sy + viewY).
  // World position of the top-left corner of tile (tx, ty)'s image.
  static GridPoint TileToWorld(std::int32_t tx, std::int32_t ty);
  // The tile whose floor diamond holds view point (sx, sy).
  static GridPoint ScreenToTile(std::int32_t sx, std::int32_t sy, std::int32_t viewX,
                                std::int32_t viewY);
  // The view that centres the top-left corner of the tile of mini map pixel (mx, my).
  static ViewTarget MiniMapToView(std::int32_t mx, std::int32_t my);
  // World anchor of hex (hx, hy): the bottom centre of its cell, where objects stand.
  static GridPoint HexToWorld(std::int32_t hx, std::int32_t hy);
  // The hex under view point (sx, sy).
  static GridPoint ScreenToHex(std::int32_t sx, std::int32_t sy, std::int32_t viewX,
                               std::int32_t viewY);

  // One line describing a drawing device (DirectDraw) result code; "Unknown error." for a
  // code it does not know.
  static std::string DirectDrawErrorText(std::uint32_t result);

  std::string dataPath;
  std::string gamePath;

 private:
  struct LooseFile {
    File file;
    std::string path;
  };

  void MakeArchives();
  File OpenLoose(const std::string& relativePath, std::string& path);
  TDatFile* ArchiveFor(ResourceHandle handle) const;
  LooseFile* LooseFor(ResourceHandle handle);

  SettingsStore& settings_;
  UserPrompts& prompts_;
  std::unique_ptr<TDatFile> patchArchive;
  std::unique_ptr<TDatFile> masterArchive;
  std::unique_ptr<TDatFile> critterArchive;
  std::array<std::string, 7> artFolders;
  std::vector<std::string> critterSuffixes;  // upper case, sorted without regard to case
  std::unordered_map<ResourceHandle, LooseFile> looseFiles_;
  // The folders of the loose files, each listed once: the lookup ignores letter case.
  PathIndex looseIndex_;
};

}  // namespace hexlor
