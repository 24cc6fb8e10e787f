#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "writers/map_writer.h"

namespace hexlor::test {

// What a new object takes from its prototype.
struct PrototypeFacts {
  bool exists = false;
  std::uint32_t subtype = 0;  // items and scenery
  std::uint16_t artIndex = 0;
  std::uint32_t flags = 0;
  std::uint32_t lightRadius = 0;     // the prototype's words, as they stand
  std::uint32_t lightIntensity = 0;
};

// A point of the tile grid or the hex grid of one elevation.
struct GridCell {
  int x = 0;
  int y = 0;
};

// What a map should hold after a sequence of edits, kept as the plain MapFile that the map
// writer writes and changed by plain rules of the map format: lists of objects with their
// inventory trees, a cell array, script entries. It knows nothing of walks, record offsets or
// the editor's code, so comparing the editor's bytes with WriteMap(Map()) after every edit
// checks the editor's edits independently.
class EditModel {
 public:
  static constexpr int kGrid = 100;
  static constexpr int kHexes = 200;

  explicit EditModel(MapFile map);

  // The map (with its script entries and numbers) of another state; the selected tile area
  // stays, as the editor's selections are no part of its history.
  void TakeMapFrom(const EditModel& other);
  // The map as the editor should save it: entries without a script number are left out.
  MapFile Map() const;
  // The map's header fields and variables, changed as the map properties change them.
  MapFile& Header() { return map_; }
  // Every script entry, those without a script number too.
  const std::array<std::vector<MapScript>, 5>& Scripts() const { return map_.scripts; }
  std::vector<int> Elevations() const;
  // The top-level objects of an elevation and which of them are selected.
  const std::vector<MapObject>& Objects(int elevation) const { return map_.objects[elevation]; }
  std::vector<MapObject>& Objects(int elevation) { return map_.objects[elevation]; }
  const std::vector<char>& Selected(int elevation) const { return selected_[elevation]; }
  void SetSelected(int elevation, std::vector<char> selected);
  int SelectedCount() const;
  void ClearSelection();

  // ---- tiles (coordinates within the elevation) ----
  void SetFloor(int elevation, GridCell cell, std::uint16_t tile);
  // The roof over floor cell (x, y) lies in roof cell (x + 2, y + 3).
  void SetRoof(int elevation, GridCell cell, std::uint16_t tile);
  // The area between two floor cells; a roof area is kept shifted to its roof cells.
  void SelectArea(bool roof, int elevation, GridCell a, GridCell b);
  void ClearArea() { area_.active = false; }
  bool HasArea() const { return area_.active; }
  void FillArea(std::uint16_t tile);

  // ---- elevations ----
  // Adds an elevation of empty floor and roof tiles, or removes one with its objects.
  void SetElevationPresent(int elevation, bool present);

  // ---- objects ----
  // Inserts a new object of a prototype at a hex: before the first top-level object of the
  // elevation whose elevation field is the elevation and whose position is higher, else last.
  // False (nothing done) off the grid, on hex 0 or for a prototype that does not exist.
  bool Insert(int elevation, GridCell hex, int type, int number, const PrototypeFacts& facts);
  // Deletes every selected object with its inventory.
  void DeleteSelected();
  // Moves the selected objects of an elevation by a hex delta, all or none: none when one
  // would leave the grid or land on hex 0.
  bool MoveSelected(int elevation, int dx, int dy);
  // Puts a new item first into the owner's inventory (quantity 1, owner's field 0x4C = 10).
  void AddToInventory(int elevation, int owner, int number, const PrototypeFacts& facts);
  // The inventory entries of a top-level object in file order (an entry, then its own
  // entries): how many, and access to the n-th.
  int EntryCount(int elevation, int owner) const;
  MapObject::Entry& Entry(int elevation, int owner, int n);
  // Removes the n-th entry with everything in its own inventory.
  void RemoveEntry(int elevation, int owner, int n);
  // Gives the object script entry number `number` of the scripts list (-1: none): a new
  // script entry (type 4 for critters, 3 otherwise) when the object has no script id, then
  // every entry with the object's script id gets the number.
  void AssignScript(MapObject& object, std::int32_t number);
  // Sets raw field n (4-byte word n of the record) where the model holds it; false for the
  // words the map writer does not take from a MapObject.
  static bool SetField(MapObject& object, int n, std::uint32_t value);

  // ---- prototype replacement ----
  // Gives every object that `targets` names (selected ones, or those of a prototype) the
  // prototype `pid`: the new image id, and the kind's own words kept for the same kind, at 0
  // for another. Nothing changes when the prototype does not exist, a target is of another
  // type, or a target's inventory would go to a kind that holds none. False then.
  struct Replacement {
    bool selected = true;
    std::uint32_t from = 0;  // the prototype replaced, when not the selected objects
    int elevation = -1;      // -1: every elevation
    std::uint32_t to = 0;
  };
  bool Replace(const Replacement& replacement, const std::function<PrototypeFacts(std::uint32_t)>& facts);

  // ---- copy and paste ----
  struct Copy {
    std::vector<MapObject> objects;  // the selected objects of the elevation, file order
    std::vector<MapScript> scripts;  // the script entries their records' script ids name
    bool tiles = false;
    bool roof = false;
    GridCell first;  // the area's first floor cell (a roof area unshifted)
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> cells;
  };
  Copy CopySelected(int elevation) const;
  // Pastes a copy with its first object's hex on hex (the others where `shift` puts them)
  // and the tile `originTile` of the copy on tile. What lands becomes the selection. Every
  // landing record with a script id gets a new entry of the id's type, numbered on from the
  // type's highest number, with the copied entry's words and (64-byte entries) the record's
  // 0x00 word as owner at 0x14; without a copied entry its script fields become -1.
  void Paste(const Copy& copy, int elevation, GridCell hex, GridCell tile, GridCell originTile,
             const std::function<GridCell(GridCell, GridCell, GridCell)>& shift);

 private:
  struct Area {
    bool active = false;
    bool roof = false;
    int elevation = 0;
    GridCell from, to;  // in the cells of its layer (roof areas shifted)
  };
  std::uint32_t& Cell(int elevation, int x, int y);
  void SetField16(int elevation, int x, int y, bool roof, std::uint16_t tile);

  MapFile map_;
  std::array<std::vector<char>, 3> selected_;
  std::array<std::int32_t, 5> maxScriptNumber_{-1, -1, -1, -1, -1};
  Area area_;
};

// The number of 32-bit words a record of the prototype has after the 22 common ones, for a
// map version: the record layouts of the format, per object type and subtype.
std::size_t ExtraWords(int type, int number, std::uint32_t subtype, std::int32_t version);

}  // namespace hexlor::test
