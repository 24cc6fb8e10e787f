/*
 * Keeps one lazily created CFrame per art type and list index, and loads images on demand for
 * tiles, objects and two markers. Object image ids are split into a type and an index. Critter ids
 * are further split into weapon, animation and direction, which choose a file suffix and a table
 * slot. Images that cannot be loaded are remembered under a key, so later requests only count a
 * use and repost any warning. Usage marks record which images the current map uses, and SaveUsage
 * and RestoreUsage carry them between maps in table order.
 */
#include "core/assets/frame_set.h"

#include <charconv>

#include <cstdio>

namespace hexlor {
namespace {

constexpr int kCritterType = 1;
constexpr int kTileType = 4;
constexpr std::uint32_t kTileIndexMask = 0xFFF;
// The keys of missing images: an object's image id as it is, a tile or a marker above it.
constexpr std::uint64_t kTileKey = 1ull << 32;
constexpr std::uint64_t kMarkerKey = 2ull << 32;

std::string ImageIdText(std::uint32_t fid) {
  char text[32];
  std::snprintf(text, sizeof text, "image id 0x%08x", fid);
  return text;
}

// The decimal number between the first comma of a critter list line and the next comma.
bool NumberAfterFirstComma(const std::string& path, int& number) {
  const std::size_t comma = path.find(',');
  if (comma == std::string::npos) return false;
  const std::size_t end = path.find(',', comma + 1);
  const std::string field =
      path.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
  const char* first = field.data();
  const char* last = field.data() + field.size();
  if (first != last && *first == '+') ++first;
  const auto [stop, error] = std::from_chars(first, last, number);
  return error == std::errc() && stop == last && first != last;
}

// For these animation codes, ResolveCritter takes the file name from the critter whose list index
// follows the line's first comma.
bool DrawnFromAnotherCritter(std::uint32_t animation) {
  switch (animation) {
    case 27: case 29: case 30: case 33: case 55: case 57: case 58: case 64: return true;
    default: return false;
  }
}

}  // namespace

CFrmSet::CFrmSet(CUtilites& gameLocation, const CLog& log, const CListFiles& lists,
                 const CPal& palette, WarningQueue& warnings)
    : gameLocation_(gameLocation),
      log_(log),
      lists_(lists),
      palette_(palette),
      warnings_(warnings) {
  failed = true;
  for (int type = 0; type < kArtTypes; ++type) {
    // Each table has one slot more than its list has lines. The critter table has kCritterSlots
    // slots per line, one for each suffix.
    std::size_t size = lists_.ArtList(type).size() + 1;
    if (type == kCritterType) size *= kCritterSlots;
    tables_[type].resize(size);
  }
  failed = false;
}

void CFrmSet::ResetUsage() {
  for (auto& table : tables_) {
    for (auto& image : table) {
      if (image) image->usedByMap = 0;
    }
  }
  // Clearing the missing-image records lets failed images be tried again for the next map, and the
  // per-type counts restart at zero.
  usage_.fill(0);
  missing_.clear();
  missingAt_.clear();
}

std::vector<std::uint8_t> CFrmSet::SaveUsage() const {
  std::vector<std::uint8_t> marks;
  // Marks are flattened in type order and then index order, one byte per slot, with 0 for a slot
  // that has no image object. RestoreUsage walks the same order, so saved marks line up only with
  // tables of the same sizes.
  for (const auto& table : tables_) {
    for (const auto& image : table) marks.push_back(image ? image->usedByMap : 0);
  }
  return marks;
}

void CFrmSet::RestoreUsage(const std::vector<std::uint8_t>& marks) {
  ResetUsage();
  std::size_t next = 0;
  for (int type = 0; type < kArtTypes; ++type) {
    for (auto& image : tables_[type]) {
      // When the marks are shorter than the tables, the remaining slots count as unmarked.
      const std::uint8_t mark = next < marks.size() ? marks[next] : 0;
      // Restoring goes through Mark so that the per-type counts are rebuilt.
      if (image && mark != 0) Mark(*image, type, mark);
      ++next;
    }
  }
}

CFrame* CFrmSet::Image(int type, std::uint32_t index) {
  if (type < 0 || type >= kArtTypes || index >= tables_[type].size()) return nullptr;
  std::unique_ptr<CFrame>& image = tables_[type][index];
  // Asking for an image creates its empty CFrame, so the slot holds an object even when the load
  // later fails.
  if (!image) image = std::make_unique<CFrame>(palette_);
  return image.get();
}

bool CFrmSet::LoadImage(const std::string& name, int type, std::uint32_t index, std::uint8_t mark) {
  std::string failure;
  return Load(name, type, index, mark, failure);
}

bool CFrmSet::Load(const std::string& name, int type, std::uint32_t index, std::uint8_t mark,
                   std::string& failure) {
  CFrame* image = Image(type, index);
  if (image == nullptr) {
    failure =
        "no image " + std::to_string(index) + " in the art list of type " + std::to_string(type);
    return false;
  }
  // The mark is set before loading, so an image whose file fails still counts as used.
  Mark(*image, type, mark);
  if (image->IsLoaded()) return true;
  const ResourceHandle handle = gameLocation_.OpenResource(name);
  if (handle == kInvalidResource) {
    failure = "Cannot open file \"" + name + "\"";
    log_.Write(failure);
    return false;
  }
  // Decode closes the handle itself.
  image->Decode(gameLocation_, handle, name, device_);
  if (image->IsLoaded()) {
    log_.Write("Load FRM file \"" + name + "\" directions: " +
                         std::to_string(image->Directions()) + " frames: " +
                         std::to_string(image->FramesPerDirection()));
    return true;
  }
  failure = "Failed to init FRM file \"" + name + "\"";
  log_.Write(failure);
  return false;
}

void CFrmSet::Warn(const DataWarning& warning) {
  warnings_.Post(warning.text, "Hexlor", warning.subject, warning.detail);
  raised_ = warning;
}

bool CFrmSet::KnownMissing(std::uint64_t key) {
  const auto known = missingAt_.find(key);
  if (known == missingAt_.end()) return false;
  MissingImage& missing = missing_[known->second];
  // Each repeated request counts one more use of the missing image.
  ++missing.uses;
  // The warning counts every object it touches; posted before, it is not logged again.
  if (!missing.warning.text.empty()) Warn(missing.warning);
  return true;
}

void CFrmSet::LoadOrRemember(std::uint64_t key, const MissingImage& image, const std::string& name,
                             int type, std::uint32_t index, std::uint8_t mark) {
  std::string failure;
  // Bad critter data is missing even where the table position it leaves holds an image, and
  // leaves no file name to try.
  if (!name.empty() && Load(name, type, index, mark, failure) && image.problem.empty()) return;
  missingAt_.emplace(key, missing_.size());
  missing_.push_back(image);
  // A problem the caller brought takes precedence over the failure text from Load.
  if (image.problem.empty()) missing_.back().problem = failure;
  missing_.back().uses = 1;
}

void CFrmSet::Mark(CFrame& image, int type, std::uint8_t mark) {
  // An image keeps its first non-zero mark, and only the step from unmarked to marked raises the
  // type's count. That count is therefore the number of distinct images of the type in use.
  if (mark != 0 && image.usedByMap == 0) {
    ++usage_[type];
    image.usedByMap = mark;
  }
}

std::string CFrmSet::ArtLine(int type, std::uint32_t index) const {
  const TextList& list = lists_.ArtList(type);
  // An index past the list gives an empty line.
  return index < list.size() ? list[index] : std::string();
}

// The two letters that name a critter animation file for a weapon code and an animation code.
bool CFrmSet::SuffixLetters(std::uint32_t w, std::uint32_t a, std::string& letters) const {
  const char weapon = static_cast<char>(99 + w);
  char first = 'a';
  char second = 'a';
  if (w >= 11) return false;
  // The branches are tested in order, so 64 is caught before the a >= 48 branch, and 36 and 37
  // before a >= 20. For example, animation 13 with weapon 0 gives "an", and animation 18 with
  // weapon 1 gives "dm".
  if (a >= 38 && a <= 47) {
    if (w == 0) return false;
    first = weapon;
    second = static_cast<char>(61 + a);
  } else if (a == 36 || a == 37) {
    first = 'c';
    second = a == 36 ? 'h' : 'j';
  } else if (a == 64) {
    first = 'n';
    second = 'a';
  } else if (a >= 48) {
    first = 'r';
    second = static_cast<char>(49 + a);
  } else if (a >= 20) {
    first = 'b';
    second = static_cast<char>(77 + a);
  } else if (a == 18) {
    first = w == 1 ? 'd' : w == 4 ? 'g' : 'a';
    second = w == 1 || w == 4 ? 'm' : 's';
  } else if (a == 13) {
    first = w > 0 ? weapon : 'a';
    second = w > 0 ? 'e' : 'n';
  } else {
    first = a <= 1 && w > 0 ? weapon : 'a';
    second = static_cast<char>(97 + a);
  }
  letters = {first, second};
  return true;
}

std::string CFrmSet::ResolveCritter(std::string& path, std::uint32_t fid, std::uint32_t& index) {
  // Warnings name the list line (numbered from 1) and the image id that led to it.
  const std::string line = "critters.lst line " + std::to_string(index + 1) + " \"" +
                           ArtLine(kCritterType, index) + "\"";
  int other = 0;
  if (!NumberAfterFirstComma(path, other)) {
    Warn({"Bad string in critters.lst\nObject will be ignored", line, ImageIdText(fid)});
    const std::string problem = "Bad string in critters.lst: \"" + path + "\"";
    path.clear();
    return problem;
  }
  // Bits 12..15 of the image id hold the weapon, bits 16..23 the animation and bits 28..30 the
  // direction.
  const std::uint32_t weapon = (fid >> 12) & 0xF;
  const std::uint32_t animation = (fid >> 16) & 0xFF;
  const std::uint32_t direction = (fid >> 28) & 0x7;
  // The file name comes from the other critter's list line, while the table slot still uses this
  // critter's index.
  if (DrawnFromAnotherCritter(animation)) {
    path = gameLocation_.ArtPath(kCritterType,
                                           ArtLine(kCritterType, static_cast<std::uint32_t>(other)));
  }
  // Only the part before the first comma is the base file name.
  path = path.substr(0, path.find(','));
  std::string ending;
  if (!SuffixLetters(weapon, animation, ending)) {
    Warn({"Bad FRM PID\nObject will be ignored", ImageIdText(fid), line});
    path.clear();
    return "Bad FRM PID";
  }
  ending += ".fr";
  // Direction 0 takes the ending ".frm"; a direction n above 0 takes ".fr" plus the digit n - 1,
  // so direction 3 gives ".fr2".
  ending += direction == 0 ? 'm' : static_cast<char>('0' + direction - 1);
  const int suffix = gameLocation_.CritterSuffixIndex(ending);
  std::string problem;
  // A suffix index of 0 is unknown. The path is still built, but the problem returned makes
  // LoadOrRemember record the image as missing.
  if (suffix == 0) {
    Warn({"Bad suffix\nObject will be ignored", ImageIdText(fid), line});
    problem = "Bad suffix \"" + ending + "\"";
  }
  // One table position per pair: the critter list index (0..255) times 216 plus the suffix.
  index = index * kCritterSlots + static_cast<std::uint32_t>(suffix);
  path += ending;
  return problem;
}

void CFrmSet::LoadMarkerImages() {
  const struct {
    const char* name;
    int type;
    std::uint32_t index;
  } markers[] = {{"art\\misc\\scrblk.frm", 5, 1}, {"art\\intrface\\msef002.frm", 2, 21}};
  for (const auto& marker : markers) {
    // For type 5 and index 1, the key is bit 33 combined with 0x50001.
    const std::uint64_t key =
        kMarkerKey | static_cast<std::uint64_t>(marker.type) << 16 | marker.index;
    LoadOrRemember(key, {"", std::string("marker ") + marker.name, MissingImage::AskedBy::kMarker},
                   marker.name, marker.type, marker.index, 1);
  }
}

void CFrmSet::LoadTileImage(std::uint32_t tileField, std::uint8_t mark) {
  // Only the low 12 bits of a tile field name the tile.
  const std::uint32_t index = tileField & kTileIndexMask;
  // A map open meets each tile on thousands of cells: a loaded one needs only its mark.
  CFrame* image = Image(kTileType, index);
  if (image != nullptr && image->IsLoaded()) {
    Mark(*image, kTileType, mark);
    return;
  }
  if (KnownMissing(kTileKey | index)) return;
  LoadOrRemember(
      kTileKey | index, {"", "tile " + std::to_string(index), MissingImage::AskedBy::kTileFields},
      gameLocation_.ArtPath(kTileType, ArtLine(kTileType, index)), kTileType, index, mark);
}

bool CFrmSet::ObjectImagePlace(std::uint32_t fid, int& type, std::uint32_t& index,
                               std::string& path, std::string& problem) {
  // Bits 28..30 of a critter's image id hold a direction, so the type is taken from 24..27.
  type = static_cast<int>((fid >> 24) & 0x0F);
  if (type >= kArtTypes - 1) return false;  // no art folder: not an object image id
  // Critter ids keep 8 bits of index; other types keep 16.
  index = fid & (type == kCritterType ? 0xFFu : 0xFFFFu);
  path = gameLocation_.ArtPath(type, ArtLine(type, index));
  if (type == kCritterType) problem = ResolveCritter(path, fid, index);
  return true;
}

void CFrmSet::LoadObjectImage(std::uint32_t fid) {
  if (KnownMissing(fid)) return;
  int type = 0;
  std::uint32_t index = 0;
  std::string path;
  std::string problem;
  // Clearing raised_ first means the missing record captures only a warning posted while resolving
  // this id, which KnownMissing reposts on later uses.
  raised_ = {};
  if (ObjectImagePlace(fid, type, index, path, problem)) {
    MissingImage missing{problem, ImageIdText(fid), MissingImage::AskedBy::kObjects};
    missing.warning = raised_;
    LoadOrRemember(fid, missing, path, type, index, 1);
  }
}

// A trial load. An image already loaded counts; otherwise a throwaway CFrame decodes the file and
// is discarded, so nothing is marked, stored or remembered as missing.
bool CFrmSet::Loads(int type, std::uint32_t index, const std::string& path) {
  const auto& table = tables_[type];
  if (index < table.size() && table[index] && table[index]->IsLoaded()) return true;
  const ResourceHandle handle = gameLocation_.OpenResource(path);
  if (handle == kInvalidResource) return false;
  CFrame image(palette_);
  image.Decode(gameLocation_, handle, path, device_);
  return image.IsLoaded();
}

bool CFrmSet::ObjectImageLoads(std::uint32_t fid) {
  int type = 0;
  std::uint32_t index = 0;
  std::string path;
  std::string problem;
  // An empty path, left by bad critter data, counts as not loading.
  return ObjectImagePlace(fid, type, index, path, problem) && !path.empty() &&
         Loads(type, index, path);
}

bool CFrmSet::TileImageLoads(std::uint32_t tileField) {
  const std::uint32_t index = tileField & kTileIndexMask;
  return Loads(kTileType, index, gameLocation_.ArtPath(kTileType, ArtLine(kTileType, index)));
}

}  // namespace hexlor
