#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/platform/log.h"
#include "core/assets/list_files.h"
#include "core/data/utilities.h"

namespace hexlor {

// One prototype (PRO file), kept as read; fields are decoded on each call. Fields the file
// is too short to hold answer 0.
class CPro {
 public:
  bool IsLoaded() const { return loaded_; }
  std::size_t Size() const { return bytes_.size(); }

  std::uint32_t TextId() const { return Field32(4); }
  std::uint32_t Fid() const { return Field32(8); }
  std::uint16_t ArtIndex() const { return Field16(10); }
  // The light a new object of this prototype gives: radius in hexes and intensity (65 536 is
  // full light), as the file holds them.
  std::uint32_t LightRadius() const { return Field32(12); }
  std::uint32_t LightIntensity() const { return Field32(16); }
  std::uint32_t Flags() const { return Field32(20); }
  std::uint32_t Subtype() const { return Field32(32); }
  // Items: the low 16 bits of the inventory image id; -1 when the item has none.
  std::int16_t InvenArtIndex() const { return static_cast<std::int16_t>(Field16(54)); }

  std::uint8_t usedByMap = 0;

 private:
  friend class CProSet;
  std::uint32_t Field32(std::size_t offset) const;
  std::uint16_t Field16(std::size_t offset) const;

  bool loaded_ = false;
  std::vector<std::uint8_t> bytes_;
};

// One prototype slot per line of each object type's prototype list; slot n holds prototype
// index n (slot 0 is never loaded). Prototypes load on first demand and stay loaded; the
// slots the open map uses are marked and counted for the object palette.
class CProSet {
 public:
  CProSet(CUtilites& gameLocation, const CLog& log, const CListFiles& lists);

  void ResetUsage();
  // The marks of what one map uses, one per slot in table order, to put back with
  // RestoreUsage after another map's load reset them (the open maps share this set).
  std::vector<std::uint8_t> SaveUsage() const;
  void RestoreUsage(const std::vector<std::uint8_t>& marks);
  // Loads prototype index of type unless it is loaded; a non-zero mark marks it used.
  void LoadPro(int type, std::uint16_t index, std::uint8_t mark);
  // LoadPro with mark 1, then the prototype's subtype.
  std::uint32_t LoadSubtype(int type, std::uint16_t index);
  // The slot, or nullptr for a type or index without one.
  const CPro* Slot(int type, std::uint32_t index) const;
  int UsedCount(int type) const { return type >= 0 && type < kObjectTypes ? usage_[type] : 0; }

  // Loads every prototype of every list that is not loaded yet, marking none.
  void LoadAll();
  // A copy for another thread: it answers from the prototypes loaded so far and never reads a
  // file or writes the log (a prototype it lacks stays missing); its usage marks are its own.
  CProSet FrozenCopy() const;

  bool failed = true;

 private:
  bool frozen_ = false;
  CUtilites& gameLocation_;
  const CLog& log_;
  const CListFiles& lists_;
  std::array<std::vector<CPro>, kObjectTypes> slots_;
  std::array<int, kObjectTypes> usage_{};
};

}  // namespace hexlor
