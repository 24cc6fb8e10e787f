#include "core/map/map_history.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace hexlor {
namespace {

// Changed runs closer than this are kept as one: a run costs more to keep than a few bytes.
constexpr std::size_t kJoinGap = 32;
constexpr std::size_t kChunk = 64;
constexpr std::size_t kUnreachable = std::numeric_limits<std::size_t>::max();

// The first position at or after from where a and b differ; size when none.
std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                            std::size_t size) {
  std::size_t at = from;
  while (at + kChunk <= size && std::memcmp(a + at, b + at, kChunk) == 0) at += kChunk;
  while (at < size && a[at] == b[at]) ++at;
  return at;
}

// The end of the changed run that starts at from: the first place where kJoinGap bytes in a
// row are equal again.
std::size_t RunEnd(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t size) {
  std::size_t end = from;
  std::size_t equal = 0;
  for (std::size_t at = from; at < size && equal < kJoinGap; ++at) {
    if (a[at] == b[at]) {
      ++equal;
    } else {
      equal = 0;
      end = at + 1;
    }
  }
  return end;
}

void Replace(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t length,
             const std::vector<std::uint8_t>& with) {
  if (length == with.size()) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return;
  }
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
              bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
}

}  // namespace

void MapHistory::Reset(MapBytes now) {
  copy_ = std::move(now);
  steps_.clear();
  dropped_ = position_ = saved_ = used_ = 0;
}

void MapHistory::MarkUnsaved() { saved_ = kUnreachable; }

void MapHistory::SetLimit(std::size_t bytes) {
  limit_ = bytes;
  while (used_ > limit_ && !steps_.empty() && CanUndo()) DropOldest();
}

// Equal sizes: every changed run on its own. Other sizes: the one range between the common
// beginning and the common end (an insertion or a deletion).
void MapHistory::Diff(int section, std::span<const std::uint8_t> from,
                      std::span<const std::uint8_t> to, std::size_t offset,
                      std::vector<Change>& changes) {
  const std::uint8_t* a = from.data();
  const std::uint8_t* b = to.data();
  const auto slice = [](std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end) {
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(end));
  };
  if (from.size() == to.size()) {
    const std::size_t size = from.size();
    for (std::size_t at = FirstDifference(a, b, 0, size); at < size;
         at = FirstDifference(a, b, at, size)) {
      const std::size_t end = RunEnd(a, b, at, size);
      changes.push_back({section, offset + at, slice(from, at, end), slice(to, at, end)});
      at = end;
    }
    return;
  }
  const std::size_t shorter = std::min(from.size(), to.size());
  const std::size_t prefix = FirstDifference(a, b, 0, shorter);
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && a[from.size() - 1 - suffix] == b[to.size() - 1 - suffix]) {
    ++suffix;
  }
  changes.push_back({section, offset + prefix, slice(from, prefix, from.size() - suffix),
                     slice(to, prefix, to.size() - suffix)});
}

namespace {

// Where the object section's parts begin: the total count, and of each elevation whose block
// was located its count word and its records, then what follows the blocks; empty when they
// do not make parts.
std::vector<std::size_t> ObjectParts(const CObjSet::Layout& layout, std::size_t size) {
  std::vector<std::size_t> parts{0};
  for (Record start : layout.elevationStart) {
    if (start == kNoRecord || start < 4) continue;
    parts.push_back(start - 4);
    parts.push_back(start);
  }
  parts.push_back(layout.blocksEnd);
  parts.push_back(size);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] < parts[i - 1] || parts[i] > size) return {};
  }
  return parts;
}

}  // namespace

void MapHistory::DiffObjects(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                             const StepLayouts& layouts, std::vector<Change>& changes) {
  const std::vector<std::size_t> before = ObjectParts(layouts.before, from.size());
  const std::vector<std::size_t> after = ObjectParts(layouts.after, to.size());
  if (before.empty() || before.size() != after.size()) {
    Diff(MapBytes::kObjects, from, to, 0, changes);
    return;
  }
  for (std::size_t i = 0; i + 1 < before.size(); ++i) {
    Diff(MapBytes::kObjects, from.subspan(before[i], before[i + 1] - before[i]),
         to.subspan(after[i], after[i + 1] - after[i]), after[i], changes);
  }
}

std::size_t MapHistory::MemoryOf(const Step& step) {
  std::size_t memory = sizeof(Step) + step.name.size();
  for (const Change& change : step.changes) {
    memory += sizeof(Change) + change.before.size() + change.after.size();
  }
  for (const CObjSet::Layout* layout : {&step.layouts.before, &step.layouts.after}) {
    memory += layout->selected.size() * 2 * sizeof(Record);
  }
  return memory;
}

bool MapHistory::Differs(const MapBytesView& now) const {
  for (int section = 0; section < MapBytes::kSections; ++section) {
    const std::vector<std::uint8_t>& copy = copy_.sections[section];
    if (!std::equal(copy.begin(), copy.end(), now[section].begin(), now[section].end())) return true;
  }
  return false;
}

bool MapHistory::Commit(const std::string& name, const MapBytesView& now, const StepLayouts& layouts) {
  Step step{name, {}, layouts, 0};
  for (int section = 0; section < MapBytes::kObjects; ++section) {
    Diff(section, copy_.sections[section], now[section], 0, step.changes);
  }
  DiffObjects(copy_.sections[MapBytes::kObjects], now[MapBytes::kObjects], layouts, step.changes);
  if (step.changes.empty()) return false;
  // A new step ends every step that could have been redone.
  while (dropped_ + steps_.size() > position_) {
    used_ -= steps_.back().memory;
    steps_.pop_back();
  }
  if (saved_ != kUnreachable && saved_ > position_) saved_ = kUnreachable;
  for (const Change& change : step.changes) {
    Replace(copy_.sections[change.section], change.at, change.before.size(), change.after);
  }
  step.memory = MemoryOf(step);
  used_ += step.memory;
  steps_.push_back(std::move(step));
  ++position_;
  while (used_ > limit_ && steps_.size() > 1) DropOldest();
  return true;
}

void MapHistory::DropOldest() {
  used_ -= steps_.front().memory;
  steps_.pop_front();
  ++dropped_;
  // The map as saved can no longer be reached by undoing.
  if (saved_ != kUnreachable && saved_ < dropped_) saved_ = kUnreachable;
}

std::string MapHistory::UndoName() const {
  return CanUndo() ? steps_[position_ - dropped_ - 1].name : std::string();
}

std::string MapHistory::RedoName() const {
  return CanRedo() ? steps_[position_ - dropped_].name : std::string();
}

bool MapHistory::Undo(const CObjSet::Layout*& layout) {
  if (!CanUndo()) return false;
  const Step& step = steps_[position_ - dropped_ - 1];
  for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
    Replace(copy_.sections[change->section], change->at, change->after.size(), change->before);
  }
  layout = &step.layouts.before;
  --position_;
  return true;
}

bool MapHistory::Redo(const CObjSet::Layout*& layout) {
  if (!CanRedo()) return false;
  const Step& step = steps_[position_ - dropped_];
  for (const Change& change : step.changes) {
    Replace(copy_.sections[change.section], change.at, change.before.size(), change.after);
  }
  layout = &step.layouts.after;
  ++position_;
  return true;
}

}  // namespace hexlor
