#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "core/map/object_set.h"

namespace hexlor {

// The parts of a map the history keeps, as bytes: the header with the variables, the tile
// cells, the script entries (all of them, with the numbers handed out) and the object section.
struct MapBytes {
  static constexpr int kSections = 4;
  enum Section : int { kHeader = 0, kTiles, kScripts, kObjects };
  std::array<std::vector<std::uint8_t>, kSections> sections;
};
// The same parts as they are in the document now, without copying them.
using MapBytesView = std::array<std::span<const std::uint8_t>, MapBytes::kSections>;

// What the object section and its selection look like before and after a step.
struct StepLayouts {
  CObjSet::Layout before;
  CObjSet::Layout after;
};

// The undo history of one map: a list of steps, each holding only the byte ranges it changed
// (a copy of the whole map per step would hold a 10 000-object map's megabyte a thousand
// times over). The history keeps a copy of the map as of its current step; a new step is what
// differs from that copy. Memory is bounded: past the limit the oldest steps go.
class MapHistory {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{256} << 20;

  // Starts with the map as it was opened: step 0, unmodified.
  explicit MapHistory(std::size_t memoryLimit = kDefaultLimit) : limit_(memoryLimit) {}
  // Forgets every step: the map as it is now is step 0, unmodified.
  void Reset(MapBytes now);
  // Past the limit the oldest steps go (the current one always stays).
  void SetLimit(std::size_t bytes);

  // Records what changed from the history's copy to now as one named step, after the
  // current one (the steps that could be redone go). False when nothing changed.
  bool Commit(const std::string& name, const MapBytesView& now, const StepLayouts& layouts);
  // True when now differs from the history's copy: changes no step holds yet.
  bool Differs(const MapBytesView& now) const;

  bool CanUndo() const { return position_ > dropped_; }
  bool CanRedo() const { return position_ < dropped_ + steps_.size(); }
  // The names of the step Undo and Redo would take back or make again ("" when none).
  std::string UndoName() const;
  std::string RedoName() const;
  // Takes the current step back (Redo makes it again): the history's copy becomes the map
  // as it was before (after) that step, which the caller puts into the document together
  // with the layout. False when there is nothing to undo (redo).
  bool Undo(const CObjSet::Layout*& layout);
  bool Redo(const CObjSet::Layout*& layout);
  const MapBytes& Bytes() const { return copy_; }

  // The map is modified exactly when the current step is not the one last saved.
  bool IsModified() const { return position_ != saved_; }
  void MarkSaved() { saved_ = position_; }
  // No step is the one on disk (a new map, never saved).
  void MarkUnsaved();
  // The number of the current step (0: the map as opened), counting dropped steps too.
  std::size_t Position() const { return position_; }
  std::size_t MemoryUsed() const { return used_; }
  std::size_t StepCount() const { return steps_.size(); }

 private:
  struct Change {
    int section = 0;
    std::size_t at = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
  };
  struct Step {
    std::string name;
    std::vector<Change> changes;
    StepLayouts layouts;
    std::size_t memory = 0;
  };

  // Adds the changes that turn from into to; their places count in to, from offset on.
  static void Diff(int section, std::span<const std::uint8_t> from,
                   std::span<const std::uint8_t> to, std::size_t offset,
                   std::vector<Change>& changes);
  // The object section part by part (the total count, each elevation's count and block):
  // an insertion changes a count at the front as well as its block, which as one range
  // would span half the section.
  static void DiffObjects(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                          const StepLayouts& layouts, std::vector<Change>& changes);
  static std::size_t MemoryOf(const Step& step);
  void DropOldest();

  MapBytes copy_;
  std::deque<Step> steps_;
  std::size_t dropped_ = 0;   // steps dropped from the front (their numbers stay)
  std::size_t position_ = 0;  // the current step's number; 0 is the map as opened
  std::size_t saved_ = 0;     // the number of the step last saved; none when unreachable
  std::size_t limit_;
  std::size_t used_ = 0;
};

}  // namespace hexlor
