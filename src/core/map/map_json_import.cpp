// The text form of a map, read back: every value is checked where it stands, so that a
// refusal names the path of the first bad one, and the map it makes is opened as the editor
// opens a map before it is answered.
#include <algorithm>
#include <charconv>
#include <climits>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

#include "core/data/json_tape.h"
#include "core/map/map_document.h"
#include "core/map/map_json.h"
#include "core/map/script_blocks.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

using map_json::NamedWord;

// Where a value stands in the document, made into text only for a refusal:
// "objects[0].objects[12].pid". A path refers to its parent, so a path kept in a variable
// needs its parent kept as long.
struct Path {
  // The step above this one, or null at the top; Text follows these pointers, so a parent must
  // outlive every child made from it.
  const Path* parent = nullptr;
  // A member name; left empty on the top step, which Text then writes as nothing.
  std::string_view key;
  std::size_t index = 0;
  // Chooses between the two: an index step prints as "[i]" and its key is ignored.
  bool isIndex = false;

  // Key and At return a child that points at this object, so a child made from a temporary, as in
  // Fail(path.Key("x"), ...), can be used only within that same full expression.
  Path Key(std::string_view name) const { return {this, name, 0, false}; }
  Path At(std::size_t i) const { return {this, {}, i, true}; }
  // Text collects the chain from this step up to the top, then writes it from the top down: an
  // index adds "[12]" with no dot, a key adds a dot only when text already holds something, so
  // objects, [0], objects, [12], pid give "objects[0].objects[12].pid".
  std::string Text() const {
    std::vector<const Path*> steps;
    for (const Path* step = this; step != nullptr; step = step->parent) steps.push_back(step);
    std::string text;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
      if ((*step)->isIndex) {
        text += "[" + std::to_string((*step)->index) + "]";
      } else if (!(*step)->key.empty()) {
        text += (text.empty() ? "" : ".") + std::string((*step)->key);
      }
    }
    return text;
  }
};

// The keys a record line may hold: its named words by their offsets, and the others.
enum RecordKeyId : int { kKind = -1, kX = -2, kY = -3, kQuantity = -4, kRaw = -5, kInventory = -6 };
// Built once, on first use, by the static's initializer: the six fixed keys get negative ids, and
// each key of the common words and of the five kinds listed gets its byte offset, so an id above 0
// is always an offset into a record; emplace leaves an entry already present in place.
const std::unordered_map<std::string_view, int>& RecordKeys() {
  static const std::unordered_map<std::string_view, int> keys = [] {
    std::unordered_map<std::string_view, int> all = {{"kind", kKind}, {"x", kX},
                                                     {"y", kY},       {"quantity", kQuantity},
                                                     {"raw", kRaw},   {"inventory", kInventory}};
    for (ObjectKind kind : {ObjectKind::kArmor, ObjectKind::kWeapon, ObjectKind::kAmmunition,
                            ObjectKind::kCritter, ObjectKind::kExitGrid}) {
      for (const auto& words : {map_json::CommonWords(), map_json::KindWords(kind)}) {
        for (const NamedWord& word : words) all.emplace(word.key, static_cast<int>(word.offset));
      }
    }
    return all;
  }();
  return keys;
}

// The reader of one document: its checks keep the first refusal.
class Importer {
 public:
  // Keeps references to the workspace's prototype set and to the caller's problem string, so both
  // must outlive the importer; ImportMapDocument makes it a temporary within one call.
  Importer(Workspace& workspace, std::string& problem)
      : prototypes_(*workspace.prototypes), problem_(problem) {}

  // The map file's bytes; false (and problem says why) at the first bad value.
  bool Read(JsonValue root, std::string& bytes);

 private:
  // Fail always returns false, so a check can end with "return Fail(...)" or stand after "||";
  // each refusal overwrites problem_, and since every caller stops at the first false, the text
  // left names the first bad value.
  bool Fail(const Path& path, const std::string& why) {
    problem_ = path.Text() + ": " + why;
    return false;
  }

  // ---- values ----
  JsonValue Member(JsonValue object, const Path& path, std::string_view key);
  bool Distinct(JsonValue object, const Path& path);
  bool RawOffset(JsonValue word, const Path& path, std::uint32_t& offset);
  template <typename Allowed>
  bool OnlyKeys(JsonValue object, const Path& path, Allowed allowed);
  bool Object(JsonValue value, const Path& path);
  bool Array(JsonValue value, const Path& path);
  bool Array(JsonValue value, const Path& path, std::size_t size);
  bool Integer(JsonValue value, const Path& path, std::int64_t low, std::int64_t high,
               std::int64_t& number);
  bool IntegerMember(JsonValue object, const Path& path, std::string_view key, std::int64_t low,
                     std::int64_t high, std::int64_t& number);
  bool Word(JsonValue value, const Path& path, std::uint32_t& word);
  bool WordMember(JsonValue object, const Path& path, std::string_view key, std::uint32_t& word);
  bool HexBytes(JsonValue value, const Path& path, std::string& bytes);

  // ---- sections ----
  bool ReadHeader(JsonValue root, std::string& header);
  bool ReadName(JsonValue object, const Path& path, std::string& header);
  bool ReadHeaderRest(JsonValue object, const Path& path, std::string& header);
  bool ReadVariables(JsonValue root, std::string_view key, std::string& out, std::uint32_t& count);
  bool ReadTiles(JsonValue root, std::string& out);
  bool ReadRows(JsonValue layer, const Path& path, std::string_view key,
                std::vector<std::uint16_t>& fields);
  bool ReadScripts(JsonValue root, std::string& out);
  bool ReadScriptEntries(JsonValue type, const Path& path, int number,
                         std::vector<std::string>& entries);
  bool ReadScriptEntry(JsonValue entry, const Path& path, int type, std::string& bytes);
  bool ReadPlace(JsonValue entry, const Path& path, std::uint32_t& place);
  bool ReadScriptSlots(JsonValue type, const Path& path, std::uint64_t blocks,
                       std::map<std::pair<std::uint64_t, std::uint32_t>, std::string>& slots);
  bool ReadScriptTrailers(JsonValue type, const Path& path, std::uint64_t blocks,
                          std::map<std::uint64_t, std::string>& trailers);
  bool ReadScriptType(JsonValue type, const Path& path, int number, std::string& out);
  bool ReadObjects(JsonValue root, std::string& out);
  bool ReadElevation(JsonValue list, const Path& path, std::string& out, std::int32_t& count);
  bool ReadRecord(JsonValue object, const Path& path, bool entry, std::string& out,
                  ObjectKind& kind, std::int32_t& inventoryCount);
  bool ReadRaw(JsonValue raw, const Path& path, ObjectKind kind, std::vector<std::uint32_t>& words);
  bool CheckPosition(JsonValue object, const Path& path, bool entry, std::int32_t position);
  bool ReadInventory(JsonValue owner, const Path& ownerPath, std::int32_t pending,
                     std::string& out);

  CProSet& prototypes_;
  std::string& problem_;
  // The map-JSON version the document declares; Read sets it from "format" before any script entry
  // is read, and ReadScriptEntry picks the named words by it.
  int formatVersion_ = kMapJsonVersion;
  // The header's version word, set by ReadHeader; ReadRecord sizes every record by it, so the
  // header must be read before the objects.
  std::int32_t version_ = 0;
  // The elevations the header's flags mark present, set by ReadHeader; ReadTiles and ReadObjects
  // take their number and order from it.
  ElevationSet present_;
};

// ---- values ----

JsonValue Importer::Member(JsonValue object, const Path& path, std::string_view key) {
  // Returns the member, or an empty value after recording a refusal; callers test the value and
  // stop, which leaves this message in place.
  const JsonValue value = object.Find(key);
  if (!value) Fail(path, "\"" + std::string(key) + "\" is missing");
  return value;
}

// No member given twice: which copy a reader takes is not for the text to leave open.
bool Importer::Distinct(JsonValue object, const Path& path) {
  // Sorting brings equal keys side by side, so adjacent_find finds a repeat in one pass; the key
  // it names is the lowest repeated one in sort order, not necessarily the first repeat in the
  // text.
  std::vector<std::string_view> keys;
  keys.reserve(object.Size());
  for (JsonValue member : object) keys.push_back(member.Key());
  std::sort(keys.begin(), keys.end());
  const auto twice = std::adjacent_find(keys.begin(), keys.end());
  if (twice == keys.end()) return true;
  return Fail(path.Key(*twice), "the member is given twice");
}

// Repeats are checked before names, so a key given twice is reported as a repeat even when it is
// also unknown; allowed is any callable that takes the key as a string_view.
template <typename Allowed>
bool Importer::OnlyKeys(JsonValue object, const Path& path, Allowed allowed) {
  if (!Distinct(object, path)) return false;
  for (JsonValue member : object) {
    if (!allowed(member.Key())) {
      return Fail(path, "\"" + std::string(member.Key()) + "\" is not a field here");
    }
  }
  return true;
}

bool Importer::Object(JsonValue value, const Path& path) {
  // The "||" runs the refusal only when the value is not an object; Describe supplies the text of
  // what was found instead.
  return value.IsObject() || Fail(path, "an object is needed, not " + value.Describe());
}

bool Importer::Array(JsonValue value, const Path& path) {
  return value.IsArray() || Fail(path, "an array is needed, not " + value.Describe());
}

// With a size, the array must hold exactly that many values, as the rows of a tile layer or the
// list of script types.
bool Importer::Array(JsonValue value, const Path& path, std::size_t size) {
  if (!Array(value, path)) return false;
  if (value.Size() == size) return true;
  return Fail(path, "holds " + std::to_string(value.Size()) + " values, not " +
                        std::to_string(size));
}

bool Importer::Integer(JsonValue value, const Path& path, std::int64_t low, std::int64_t high,
                       std::int64_t& number) {
  if (!value.IsInteger()) return Fail(path, "an integer is needed, not " + value.Describe());
  // An unsigned value above INT64_MAX is refused outright; the "||" after huge keeps Integer()
  // from being consulted for such a value.
  const bool huge = value.IsUnsigned() && value.Unsigned() > static_cast<std::uint64_t>(INT64_MAX);
  if (huge || value.Integer() < low || value.Integer() > high) {
    return Fail(path, value.Describe() + " is not in the range " + std::to_string(low) + " to " +
                          std::to_string(high));
  }
  // number is written only on success, so on a refusal the caller's variable keeps its value;
  // ReadScriptType relies on this when one variable is both the lower bound and the result.
  number = value.Integer();
  return true;
}

bool Importer::IntegerMember(JsonValue object, const Path& path, std::string_view key,
                             std::int64_t low, std::int64_t high, std::int64_t& number) {
  // A missing key is refused at the object's path; a bad value is refused at the member's own
  // path, one step deeper.
  const JsonValue value = Member(object, path, key);
  return value && Integer(value, path.Key(key), low, high, number);
}

// A 32-bit word: an integer (-2147483648 to 4294967295) or "0x" and one to eight hex digits.
bool Importer::Word(JsonValue value, const Path& path, std::uint32_t& word) {
  if (value.IsString()) {
    const std::string_view text = value.Text();
    // A string is taken only as hex: a size of 3 to 10 means "0x" and one to eight digits, so "0x"
    // alone and "0x123456789" are refused, and eight digits always fit in 32 bits.
    const bool prefixed = text.size() >= 3 && text.size() <= 10 && text[0] == '0' &&
                          (text[1] == 'x' || text[1] == 'X');
    const char* last = text.data() + text.size();
    if (prefixed) {
      // from_chars with base 16 accepts no "0x" of its own and no sign, so "0x-1" or "0x0x1" fails
      // the error or the stop == last test.
      const auto [stop, error] = std::from_chars(text.data() + 2, last, word, 16);
      if (error == std::errc() && stop == last) return true;
    }
    return Fail(path, value.Describe() + " is not a word (\"0x\" and one to eight hex digits)");
  }
  std::int64_t number = 0;
  // A number from INT32_MIN to UINT32_MAX is cast to 32 bits, so a negative one keeps its
  // two's-complement bits: -1 becomes 0xFFFFFFFF, the same word as 4294967295.
  if (!Integer(value, path, INT32_MIN, UINT32_MAX, number)) return false;
  word = static_cast<std::uint32_t>(number);
  return true;
}

bool Importer::WordMember(JsonValue object, const Path& path, std::string_view key,
                          std::uint32_t& word) {
  const JsonValue value = Member(object, path, key);
  return value && Word(value, path.Key(key), word);
}

bool Importer::HexBytes(JsonValue value, const Path& path, std::string& bytes) {
  if (!value.IsString()) return Fail(path, "a string of hex digits is needed");
  const std::string_view text = value.Text();
  // Empty or odd-length text is refused at once, so a success always yields at least one byte;
  // ReadScriptSlots relies on this when it reads bytes[0].
  if (text.empty() || text.size() % 2 != 0) {
    return Fail(path, "an even number of hex digits is needed");
  }
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::uint8_t byte = 0;
    // Each pair is parsed on its own; a pair such as "g1" or "+1" fails, and the refusal gives its
    // position counted in digits, so the third pair is "at digit 4".
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    if (error != std::errc() || stop != text.data() + i + 2) {
      return Fail(path, "\"" + std::string(text.substr(i, 2)) + "\" at digit " +
                            std::to_string(i) + " is not a hex byte");
    }
    bytes += static_cast<char>(byte);
  }
  return true;
}

// "hexlor-map/1" or "hexlor-map/2", and which.
bool KnownFormat(std::string_view text, int& version) {
  const std::string_view prefix = kMapJsonFormatPrefix;
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  // After the prefix exactly one character must remain and parse as a number from 1 to
  // kMapJsonVersion; the size test refuses "02" and "10" even though from_chars parses them.
  return error == std::errc() && stop == text.data() + text.size() && text.size() == 1 &&
         version >= 1 && version <= kMapJsonVersion;
}

// A raw word's offset, spelled as the export spells it: "0x" and two lower-case hex digits
// ("0x3c"), so that one word has one key.
bool Importer::RawOffset(JsonValue word, const Path& path, std::uint32_t& offset) {
  const std::string_view key = word.Key();
  const auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  // Lower-case digits only, so "0x3C" and "0x3c" cannot name one word twice and slip past
  // Distinct; two digits bound the offset to 0 to 255.
  if (key.size() != 4 || key.substr(0, 2) != "0x" || !digit(key[2]) || !digit(key[3])) {
    return Fail(path, "an offset is written \"0x\" and two lower-case hex digits, as \"0x3c\"");
  }
  // The key was checked to be two hex digits, so this parse cannot fail and its result is not
  // needed.
  std::from_chars(key.data() + 2, key.data() + key.size(), offset, 16);
  return true;
}

// ---- the header and the variables ----

bool Importer::ReadName(JsonValue object, const Path& path, std::string& header) {
  const JsonValue name = object.Find("name");
  const JsonValue bytes = object.Find("nameBytes");
  // Comparing the two presences as bools refuses both the case where neither is given and the case
  // where both are.
  if (static_cast<bool>(name) == static_cast<bool>(bytes)) {
    return Fail(path, "one of \"name\" and \"nameBytes\" is needed, not both");
  }
  if (bytes) {
    std::string field;
    if (!HexBytes(bytes, path.Key("nameBytes"), field)) return false;
    // nameBytes must fill the whole field exactly, and its bytes, zeros included, are copied as
    // they are.
    if (field.size() != header::kNameSize) {
      return Fail(path.Key("nameBytes"), "the name field is 16 bytes");
    }
    header.replace(header::kName, header::kNameSize, field);
    return true;
  }
  // A non-string name gives empty text here only so the test below can run; it is refused there,
  // along with any text holding a character outside 0x20 to 0x7E or longer than the field.
  const std::string_view text = name.IsString() ? name.Text() : std::string_view();
  const bool printable =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
  if (!name.IsString() || !printable || text.size() > header::kNameSize) {
    return Fail(path.Key("name"), "a text of at most 16 printable ASCII characters is needed");
  }
  // Only the name's own characters are written; the rest of the field is left untouched, so "abc"
  // sets three bytes and the others keep ReadHeader's zero fill.
  header.replace(header::kName, text.size(), text);
  return true;
}

bool Importer::ReadHeaderRest(JsonValue object, const Path& path, std::string& header) {
  const JsonValue rest = Member(object, path, "rest");
  const Path restPath = path.Key("rest");
  // "rest" is required, though it may be an empty object; an unnamed word it leaves out stays 0.
  if (!rest || !Object(rest, restPath) || !Distinct(rest, restPath)) return false;
  for (JsonValue word : rest) {
    const Path at = restPath.Key(word.Key());
    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    if (!RawOffset(word, at, offset)) return false;
    // An offset is taken only if it is a multiple of 4, at or past kHeaderRestStart and inside the
    // header; the word is then written big-endian there.
    if (offset % 4 != 0 || offset < map_json::kHeaderRestStart || offset >= header::kSize) {
      return Fail(at, "not the offset of an unnamed header word (\"0x3c\" to \"0xe8\")");
    }
    if (!Word(word, at, value)) return false;
    WriteBE32(header.data() + offset, value);
  }
  return true;
}

bool Importer::ReadHeader(JsonValue root, std::string& header) {
  const Path path{nullptr, "header"};
  // The root's path is empty, so a refusal here carries no path before its colon.
  const JsonValue object = Member(root, {}, "header");
  if (!object || !Object(object, path)) return false;
  // The whole header starts as zeros, so any word or byte the text does not set reads as 0.
  header.assign(header::kSize, '\0');
  for (const HeaderWordInfo& word : HeaderWords()) {
    // Read writes these counts after the variable lists are read, so the text gives no such key,
    // and OnlyKeys below refuses one like any unknown key.
    if (word.use == HeaderWordUse::kCounted) continue;  // the variables' lengths
    std::uint32_t value = 0;
    if (!WordMember(object, path, word.key, value)) return false;
    WriteBE32(header.data() + word.offset, value);
  }
  // The allowed keys are "name", "nameBytes", "rest" and the keys of the uncounted header words.
  const bool fieldsOk = OnlyKeys(object, path, [](std::string_view key) {
    const auto words = HeaderWords();
    return key == "name" || key == "nameBytes" || key == "rest" ||
           std::any_of(words.begin(), words.end(), [&](const HeaderWordInfo& word) {
             return word.use != HeaderWordUse::kCounted && key == word.key;
           });
  });
  if (!fieldsOk || !ReadName(object, path, header) || !ReadHeaderRest(object, path, header)) {
    return false;
  }
  // Read back from the header just built; tiles, scripts and objects all depend on these two,
  // which is why Read reads the header before them.
  version_ = static_cast<std::int32_t>(ReadBE32(header.data() + header::kVersion));
  present_ = ElevationSet::FromFlags(ReadBE32(header.data() + header::kFlags));
  if (present_.Empty()) {
    return Fail(path.Key("flags"), "bits 0x02, 0x04 and 0x08 all set leave the map no elevation");
  }
  return true;
}

bool Importer::ReadVariables(JsonValue root, std::string_view key, std::string& out,
                             std::uint32_t& count) {
  // key names the list both in the root and in the path, so a bad value is reported as
  // "globals[3]" or "locals[3]".
  const Path path{nullptr, key};
  const JsonValue list = Member(root, {}, key);
  if (!list || !Array(list, path)) return false;
  std::size_t i = 0;
  for (JsonValue value : list) {
    std::uint32_t word = 0;
    if (!Word(value, path.At(i++), word)) return false;
    // Both lists append to the same out string, globals first since Read calls them in that order;
    // each value becomes four big-endian bytes.
    AppendBE32(out, word);
  }
  // The count is the list's length; an empty list gives 0 and appends nothing.
  count = static_cast<std::uint32_t>(list.Size());
  return true;
}

// ---- the tiles: 100 rows of 100 fields, floor and roof, for each present elevation ----

bool Importer::ReadRows(JsonValue layer, const Path& path, std::string_view key,
                        std::vector<std::uint16_t>& fields) {
  const JsonValue rows = Member(layer, path, key);
  const Path at = path.Key(key);
  if (!rows || !Array(rows, at, CMap::kRowsPerElevation)) return false;
  // fields is cleared first, since ReadTiles passes the same two vectors for every elevation;
  // after success it holds the rows one after another, cell (x, y) at y times the row width plus
  // x.
  fields.clear();
  std::size_t y = 0;
  for (JsonValue row : rows) {
    const Path rowPath = at.At(y++);
    if (!Array(row, rowPath, CMap::kWidth)) return false;
    std::size_t x = 0;
    for (JsonValue cell : row) {
      std::int64_t field = 0;
      // A field is 16 bits, so -1 or 65536 is refused at the cell's path, as
      // "tiles[0].floor[3][7]".
      if (!Integer(cell, rowPath.At(x++), 0, 0xFFFF, field)) return false;
      fields.push_back(static_cast<std::uint16_t>(field));
    }
  }
  return true;
}

bool Importer::ReadTiles(JsonValue root, std::string& out) {
  const Path path{nullptr, "tiles"};
  const JsonValue layers = Member(root, {}, "tiles");
  // The present elevations in listed order, which fixes how many layers there must be and which
  // elevation each must name.
  const std::vector<int> present = present_.List();
  if (!layers || !Array(layers, path)) return false;
  if (layers.Size() != present.size()) {
    return Fail(path, "the header's flags give the map " + std::to_string(present.size()) +
                          " elevation(s), not " + std::to_string(layers.Size()));
  }
  std::vector<std::uint16_t> floor;
  std::vector<std::uint16_t> roof;
  std::size_t i = 0;
  for (JsonValue layer : layers) {
    const Path at = path.At(i);
    std::int64_t elevation = 0;
    if (!Object(layer, at) || !IntegerMember(layer, at, "elevation", 0, 2, elevation)) {
      return false;
    }
    // i advances here, so the refusal names present[i - 1], the elevation this layer was expected
    // to be.
    if (elevation != present[i++]) {
      return Fail(at.Key("elevation"), "the header's flags make elevation " +
                                           std::to_string(present[i - 1]) + " the next one present");
    }
    const bool fieldsOk = OnlyKeys(layer, at, [](std::string_view key) {
      return key == "elevation" || key == "floor" || key == "roof";
    });
    if (!fieldsOk || !ReadRows(layer, at, "floor", floor) || !ReadRows(layer, at, "roof", roof)) {
      return false;
    }
    // Cells are written in reading order, roof field before floor field, each as two big-endian
    // bytes; both vectors hold exactly the cells ReadRows checked, so indexing roof by floor's
    // size stays in range.
    for (std::size_t cell = 0; cell < floor.size(); ++cell) {
      AppendBE16(out, roof[cell]);
      AppendBE16(out, floor[cell]);
    }
  }
  return true;
}

// ---- the scripts: entries by type, and the slots and trailers that differ from the editor's
// own blocks ----

// The most entries a script type's count may promise: the script numbers are 16 bits wide.
constexpr std::int64_t kMaxScriptCount = 0x10000;

// A spatial entry's place word: "hex" and "elevation", and "placeBits" for its other bits.
bool Importer::ReadPlace(JsonValue entry, const Path& path, std::uint32_t& place) {
  std::int64_t hex = 0;
  std::int64_t elevation = 0;
  std::uint32_t other = 0;
  // placeBits is optional and defaults to 0; hex and elevation are required, hex up to
  // kPlaceHexMask and elevation 0 to 7.
  const JsonValue bits = entry.Find(map_json::kPlaceBitsKey);
  if (!IntegerMember(entry, path, map_json::kPlaceHexKey, 0, script_entry::kPlaceHexMask, hex) ||
      !IntegerMember(entry, path, map_json::kPlaceElevationKey, 0, 7, elevation) ||
      (bits && !Word(bits, path.Key(map_json::kPlaceBitsKey), other))) {
    return false;
  }
  // placeBits may carry only the bits kPlaceOtherBits allows; MakePlace then joins the hex, the
  // elevation and these bits into one word.
  if ((other & ~script_entry::kPlaceOtherBits) != 0) {
    return Fail(path.Key(map_json::kPlaceBitsKey),
                "only bits 16 to 28 of the place are neither its hex nor its elevation");
  }
  place = script_entry::MakePlace(static_cast<std::uint32_t>(hex),
                                  static_cast<std::uint32_t>(elevation), other);
  return true;
}

// One entry: its id, the words its type names, the others in "words".
bool Importer::ReadScriptEntry(JsonValue entry, const Path& path, int type, std::string& bytes) {
  // The words a type names also depend on the document's format version, so a document is read
  // with the names of the version it declares.
  const std::span<const map_json::ScriptWord> named = map_json::ScriptWords(type, formatVersion_);
  const bool fieldsOk = Object(entry, path) && OnlyKeys(entry, path, [&](std::string_view key) {
    if (key == "id" || key == "words") return true;
    return std::any_of(named.begin(), named.end(), [&](const map_json::ScriptWord& word) {
      // A named word with no key is the place word, which the text spells with the hex, elevation
      // and bits keys; allowing those three here lets ReadPlace read them.
      return word.key != nullptr ? key == word.key
                                 : key == map_json::kPlaceHexKey || key == map_json::kPlaceElevationKey ||
                                       key == map_json::kPlaceBitsKey;
    });
  });
  // Sized from the type's entry size in bytes; word 0 is always the id, and every other word is
  // found at its byte offset divided by 4.
  std::vector<std::uint32_t> words(CScriptBuf::EntrySize(type) / 4);
  if (!fieldsOk || !WordMember(entry, path, "id", words[0])) return false;
  // The type in the id must match the list that holds the entry, so an entry cannot stand in
  // another type's list.
  if (script_entry::TypeOfId(words[0]) != type) {
    return Fail(path.Key("id"), "an entry of type " + std::to_string(type) +
                                    " has the type in its id's top byte");
  }
  for (const map_json::ScriptWord& word : named) {
    const bool read = word.key != nullptr ? WordMember(entry, path, word.key, words[word.offset / 4])
                                          : ReadPlace(entry, path, words[word.offset / 4]);
    if (!read) return false;
  }
  const JsonValue rest = Member(entry, path, "words");
  const Path restPath = path.Key("words");
  // "words" must hold exactly the words that are neither the id nor named: an entry of 16 words
  // with 3 named needs 12 values, in offset order.
  if (!rest || !Array(rest, restPath, words.size() - 1 - named.size())) return false;
  auto value = rest.begin();
  std::size_t w = 0;
  // Walks the offsets from 4 upward, skips the named ones, and pairs each remaining offset with
  // the next value of "words".
  for (std::size_t i = 1; i < words.size(); ++i) {
    const bool isNamed = std::any_of(named.begin(), named.end(),
                                     [i](const map_json::ScriptWord& word) { return word.offset == 4 * i; });
    if (isNamed) continue;
    if (!Word(*value, restPath.At(w++), words[i])) return false;
    ++value;
  }
  bytes.clear();
  // The entry's bytes are its words in offset order, each big-endian.
  for (std::uint32_t word : words) AppendBE32(bytes, word);
  return true;
}

bool Importer::ReadScriptEntries(JsonValue type, const Path& path, int number,
                                 std::vector<std::string>& entries) {
  // "entries" is required but may be empty; the entries' bytes are kept in list order for
  // WriteScriptType.
  const JsonValue list = Member(type, path, "entries");
  const Path at = path.Key("entries");
  if (!list || !Array(list, at)) return false;
  std::size_t i = 0;
  for (JsonValue entry : list) {
    std::string bytes;
    if (!ReadScriptEntry(entry, at.At(i++), number, bytes)) return false;
    entries.push_back(std::move(bytes));
  }
  return true;
}

bool Importer::ReadScriptSlots(
    JsonValue type, const Path& path, std::uint64_t blocks,
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::string>& slots) {
  const JsonValue list = type.Find("slots");
  const Path at = path.Key("slots");
  // No "slots" member means no kept slots; a present one must be an array.
  if (!list) return true;
  if (!Array(list, at)) return false;
  std::size_t i = 0;
  for (JsonValue given : list) {
    const Path place = at.At(i++);
    std::int64_t block = 0;
    std::int64_t slot = 0;
    std::string bytes;
    const bool fieldsOk =
        Object(given, place) &&
        IntegerMember(given, place, "block", 0, static_cast<std::int64_t>(blocks) - 1, block) &&
        IntegerMember(given, place, "slot", 0, CScriptBuf::kSlotsPerBlock - 1, slot) &&
        Member(given, place, "bytes") && HexBytes(given.Find("bytes"), place.Key("bytes"), bytes) &&
        OnlyKeys(given, place, [](std::string_view key) {
          return key == "block" || key == "slot" || key == "bytes";
        });
    if (!fieldsOk) return false;
    // HexBytes has given at least one byte, so the first byte is there; it alone decides the
    // slot's size, and the hex must give exactly that many bytes.
    const std::size_t size = CScriptBuf::SlotSize(static_cast<std::uint8_t>(bytes[0]));
    if (bytes.size() != size) {
      return Fail(place.Key("bytes"), "a slot whose first byte is " +
                                          std::to_string(static_cast<std::uint8_t>(bytes[0])) +
                                          " holds " + std::to_string(size) + " bytes");
    }
    const std::pair<std::uint64_t, std::uint32_t> key{static_cast<std::uint64_t>(block),
                                                      static_cast<std::uint32_t>(slot)};
    // Keyed by block and slot, so a second slot at the same pair fails emplace and is refused; the
    // map keeps the slots sorted by block, then slot.
    if (!slots.emplace(key, std::move(bytes)).second) return Fail(place, "the slot is given twice");
  }
  return true;
}

bool Importer::ReadScriptTrailers(JsonValue type, const Path& path, std::uint64_t blocks,
                                  std::map<std::uint64_t, std::string>& trailers) {
  const JsonValue list = type.Find("trailers");
  const Path at = path.Key("trailers");
  if (!list) return true;
  if (!Array(list, at)) return false;
  std::size_t i = 0;
  for (JsonValue given : list) {
    const Path place = at.At(i++);
    std::int64_t block = 0;
    std::uint32_t used = 0;
    std::uint32_t check = 0;
    if (!Object(given, place) ||
        !IntegerMember(given, place, "block", 0, static_cast<std::int64_t>(blocks) - 1, block) ||
        !WordMember(given, place, "used", used) || !WordMember(given, place, "check", check) ||
        !OnlyKeys(given, place, [](std::string_view key) {
          return key == "block" || key == "used" || key == "check";
        })) {
      return false;
    }
    std::string bytes;
    // A trailer is eight bytes: used, then check, each big-endian.
    AppendBE32(bytes, used);
    AppendBE32(bytes, check);
    // One trailer per block: a second one for the same block fails emplace and is refused.
    if (!trailers.emplace(static_cast<std::uint64_t>(block), bytes).second) {
      return Fail(place, "the block's trailer is given twice");
    }
  }
  return true;
}

// The type's count and blocks (script_blocks.h puts them together): they must read back as
// exactly these entries.
bool Importer::ReadScriptType(JsonValue type, const Path& path, int number, std::string& out) {
  // Gathers the entries, the count and the kept slots and trailers, the four parts WriteScriptType
  // builds the type's bytes from.
  ScriptTypeBlocks blocks;
  std::int64_t typeNumber = 0;
  // low and high are both number, so "type" must equal the element's index: the third element must
  // say 2.
  if (!Object(type, path) || !IntegerMember(type, path, "type", number, number, typeNumber) ||
      !OnlyKeys(type, path, [](std::string_view key) {
        return key == "type" || key == "count" || key == "entries" || key == "slots" ||
               key == "trailers";
      }) ||
      !ReadScriptEntries(type, path, number, blocks.entries)) {
    return false;
  }
  auto count = static_cast<std::int64_t>(blocks.entries.size());
  const JsonValue stated = type.Find("count");
  // count defaults to the number of entries; a stated count may be larger, up to kMaxScriptCount,
  // but never smaller, because count itself is the lower bound, and Integer writes it only on
  // success.
  if (stated && !Integer(stated, path.Key("count"), count, kMaxScriptCount, count)) return false;
  // Sixteen entries to a block, rounded up: count 16 is one block, count 17 two, count 0 none.
  const std::uint64_t blockCount = (static_cast<std::uint64_t>(count) + 15) / 16;
  if (!ReadScriptSlots(type, path, blockCount, blocks.keptSlots) ||
      !ReadScriptTrailers(type, path, blockCount, blocks.keptTrailers)) {
    return false;
  }
  blocks.count = static_cast<std::uint32_t>(count);
  // Each fault WriteScriptType can report becomes a refusal at the member that can change it: the
  // entries for no room, the slots for a slot read as an entry.
  switch (WriteScriptType(blocks, number, out)) {
    case ScriptBlocksFault::kNone: return true;
    case ScriptBlocksFault::kNoRoom:
      return Fail(path.Key("entries"), "the entries find no free slot in the blocks of count " +
                                           std::to_string(count));
    case ScriptBlocksFault::kReadAsEntry:
      return Fail(path.Key("slots"), "a slot whose first byte is " + std::to_string(number) +
                                         " would be read as an entry of the type");
  }
  // Reached only for a fault value the switch does not list; problem is then left as it was.
  return false;
}

bool Importer::ReadScripts(JsonValue root, std::string& out) {
  const Path path{nullptr, "scripts"};
  const JsonValue types = Member(root, {}, "scripts");
  // Exactly one element per script type; an element's index is its type number.
  if (!types || !Array(types, path, CScriptBuf::kTypes)) return false;
  int number = 0;
  for (JsonValue type : types) {
    // Each type's bytes are appended to out in type order, after the tiles.
    if (!ReadScriptType(type, path.At(static_cast<std::size_t>(number)), number, out)) return false;
    ++number;
  }
  return true;
}

// ---- the objects ----

bool Importer::ReadRaw(JsonValue raw, const Path& path, ObjectKind kind,
                       std::vector<std::uint32_t>& words) {
  if (!Object(raw, path) || !Distinct(raw, path)) return false;
  for (JsonValue word : raw) {
    const Path at = path.Key(word.Key());
    std::uint32_t offset = 0;
    if (!RawOffset(word, at, offset)) return false;
    // An offset is taken only if it is a multiple of 4, lies inside this kind's record and is not
    // a named word of the kind, which must be given by its name instead.
    if (offset % 4 != 0 || offset >= 4 * words.size() || map_json::IsNamed(kind, offset)) {
      return Fail(at, std::string("not the offset of an unnamed word of a ") +
                          ObjectKindName(kind) + " record (" + std::to_string(4 * words.size()) +
                          " bytes)");
    }
    // A raw word overwrites the 0 the record started with; named offsets are refused above, so no
    // word set by name is overwritten here.
    if (!Word(word, at, words[offset / 4])) return false;
  }
  return true;
}

// Hex -1 and 0 mark inventory entries; x and y, when given, must say what hex says.
bool Importer::CheckPosition(JsonValue object, const Path& path, bool entry,
                             std::int32_t position) {
  // The two marks must agree: an inventory entry needs hex -1 or 0, a map object any other hex.
  if (entry != (position == -1 || position == 0)) {
    return Fail(path.Key("hex"), entry ? "an inventory entry has hex -1 (or 0)"
                                       : "hex -1 and 0 mark inventory entries: no object of the "
                                         "map stands there");
  }
  // For a map object, x and y are optional; when given they must equal hex modulo and divided by
  // kHexGrid, so with a grid width W, hex 2W + 5 is x 5, y 2.
  for (const auto& [key, expected] : {std::pair{"x", position % CObjSet::kHexGrid},
                                      std::pair{"y", position / CObjSet::kHexGrid}}) {
    const JsonValue given = object.Find(key);
    std::int64_t value = 0;
    // Inventory entries are passed over, since ReadRecord has already refused x and y on them.
    if (entry || !given) continue;
    if (!Integer(given, path.Key(key), INT32_MIN, INT32_MAX, value)) return false;
    if (value != expected) {
      return Fail(path.Key(key), "hex " + std::to_string(position) + " is at x " +
                                     std::to_string(position % CObjSet::kHexGrid) + ", y " +
                                     std::to_string(position / CObjSet::kHexGrid) +
                                     ": the import takes hex; give x and y to match or leave "
                                     "them out");
    }
  }
  return true;
}

// One record, and its quantity word in front when it is an inventory entry. Its members are
// read in one pass: the pid first, whose kind tells which names the record has; a named word
// left out is 0.
bool Importer::ReadRecord(JsonValue object, const Path& path, bool entry, std::string& out,
                          ObjectKind& kind, std::int32_t& inventoryCount) {
  std::uint32_t pid = 0;
  // pid is read before the other members, since its kind decides how many words the record has and
  // which names it may use.
  if (!Object(object, path) || !Distinct(object, path) || !WordMember(object, path, "pid", pid)) {
    return false;
  }
  // The prototype's type comes from the pid's top byte and its number from the low 16 bits: pid
  // 0x01000010 asks for type 1, number 16.
  kind = CObjSet::KindOfPrototype(prototypes_, static_cast<int>(pid >> 24),
                                  static_cast<int>(pid & 0xFFFF));
  if (kind == ObjectKind::kNone) {
    return Fail(path.Key("pid"), "no object of the game has it: a type without map objects, a "
                                 "subtype without a kind, or a prototype that cannot be loaded");
  }
  // The size depends on both the kind and the header's version, so version_ must be set before any
  // record is read; every word starts at 0.
  std::vector<std::uint32_t> words(CObjSet::SizeOfKind(kind, version_) / 4);
  std::uint32_t quantity = 0;
  // Kept aside while the members are scanned: "kind", "raw" and "quantity" are checked only once
  // the whole record has been seen.
  JsonValue kindName, raw, quantityValue;
  for (JsonValue member : object) {
    const auto known = RecordKeys().find(member.Key());
    // An unknown key gets id 0, which no branch below takes, so the last branch refuses it.
    const int id = known == RecordKeys().end() ? 0 : known->second;
    const Path at = path.Key(member.Key());
    // A positive id is a byte offset and is taken only if this kind names that offset; a key whose
    // offset the kind does not name falls through and is refused.
    if (id > 0 && map_json::IsNamed(kind, static_cast<std::uint32_t>(id))) {
      if (!Word(member, at, words[static_cast<std::size_t>(id) / 4])) return false;
    } else if (id == kKind) {
      kindName = member;
    } else if (id == kRaw) {
      raw = member;
    } else if (id == kQuantity && entry) {
      quantityValue = member;
    } else if (id != kInventory && ((id != kX && id != kY) || entry)) {
      return Fail(path, "\"" + std::string(member.Key()) + "\" is not a field here");
    }
  }
  // kind is optional; when given it must be exactly the name of the kind the pid gives.
  if (kindName && (!kindName.IsString() || kindName.Text() != ObjectKindName(kind))) {
    return Fail(path.Key("kind"), "the pid makes it a " + std::string(ObjectKindName(kind)));
  }
  if (entry && !quantityValue) return Fail(path, "\"quantity\" is missing");
  // raw is read after the named words, so the word array is complete before CheckPosition reads
  // the hex from it.
  if ((quantityValue && !Word(quantityValue, path.Key("quantity"), quantity)) ||
      (raw && !ReadRaw(raw, path.Key("raw"), kind, words)) ||
      !CheckPosition(object, path, entry, static_cast<std::int32_t>(words[map_json::kPositionOffset / 4]))) {
    return false;
  }
  // An inventory entry is its quantity word followed by the record; a map object is the record
  // alone.
  if (entry) AppendBE32(out, quantity);
  for (std::uint32_t word : words) AppendBE32(out, word);
  // Handed back so the caller learns how many entries follow when this record opens an inventory;
  // it is whatever the record's word holds, which may be negative.
  inventoryCount = static_cast<std::int32_t>(words[map_json::kInventoryCountOffset / 4]);
  return true;
}

// The entries the walk reads after an owner that opens an inventory: pending of them, each
// counted off as it comes. An entry that opens an inventory of its own (a critter; a container
// that is the last one) makes the walk read the next ones as its own, so it must end its list,
// and the walk goes on in its inventory.
bool Importer::ReadInventory(JsonValue owner, const Path& ownerPath, std::int32_t pending,
                             std::string& out) {
  // A deque keeps references to its elements valid as more are added, where a vector may move
  // them, so the parent pointers inside later paths keep pointing at live paths.
  std::deque<Path> paths;  // the paths of the lists and entries met: a path needs its parent
  // The path of the owner whose list is being read; it ends at the last opener, where a shortfall
  // is reported.
  const Path* currentPath = &ownerPath;
  // Each turn reads one inventory list; when that list ends in an entry that opens its own
  // inventory, the next turn reads that entry's list with pending reset to its count.
  for (JsonValue current = owner;;) {
    const JsonValue list = current.Find("inventory");
    const Path& listPath = paths.emplace_back(currentPath->Key("inventory"));
    if (list && !Array(list, listPath)) return false;
    JsonValue opener;
    std::size_t i = 0;
    for (JsonValue entry : list) {
      const Path& at = paths.emplace_back(listPath.At(i++));
      // pending at 0 while entries remain means this one lies beyond the owner's count.
      if (pending == 0) {
        return Fail(at, "the inventoryCount before it is reached: the game would read this "
                        "entry as an object of the map");
      }
      ObjectKind kind = ObjectKind::kNone;
      std::int32_t count = 0;
      if (!ReadRecord(entry, at, true, out, kind, count)) return false;
      // OpensInventory is asked before pending is counted down, so the count it sees still
      // includes this entry.
      const bool opens = CObjSet::OpensInventory(kind, ObjectWalk{0, pending});
      --pending;
      if (!opens && entry.Find("inventory")) {
        return Fail(at.Key("inventory"),
                    std::string("the game reads no inventory of a ") + ObjectKindName(kind) +
                        " here: only of critters, and of a container that is the last entry "
                        "its owner's inventoryCount counts");
      }
      if (!opens) continue;
      // i has already moved past this entry, so i < Size means another entry follows it.
      if (i < list.Size()) {
        return Fail(at, std::string("the game reads the entries after this ") +
                            ObjectKindName(kind) +
                            " as its own inventory: it must be the last entry of the list");
      }
      if (count < 0) return Fail(at.Key("inventoryCount"), "a count is not negative");
      // The opener's own count replaces pending, and its list is read on the next turn of the
      // outer loop.
      pending = count;
      opener = entry;
      currentPath = &at;
    }
    // A list that ends without an opener ends the walk.
    if (!opener) break;
    current = opener;
  }
  // Entries still owed are reported at the inventoryCount of the last owner read: a count of 3
  // with two plain entries leaves pending 1 and "lacks 1".
  if (pending > 0) {
    return Fail(currentPath->Key("inventoryCount"), "the inventory lacks " +
                                                        std::to_string(pending) +
                                                        " of the entries counted here");
  }
  return true;
}

bool Importer::ReadElevation(JsonValue list, const Path& path, std::string& out,
                             std::int32_t& count) {
  if (!Array(list, path)) return false;
  std::size_t i = 0;
  for (JsonValue object : list) {
    const Path at = path.At(i++);
    ObjectKind kind = ObjectKind::kNone;
    std::int32_t pending = 0;
    // Map objects are read with entry false, so they carry no quantity and must not stand at hex
    // -1 or 0.
    if (!ReadRecord(object, at, false, out, kind, pending)) return false;
    // A map object is asked with a fixed walk state, not with a count of pending entries.
    const bool opens = CObjSet::OpensInventory(kind, ObjectWalk{1, 0});
    if (!opens && object.Find("inventory")) {
      return Fail(at.Key("inventory"),
                  std::string("the game reads no inventory of a ") + ObjectKindName(kind));
    }
    if (!opens) continue;
    // A count of 0 still goes through ReadInventory, which then refuses any entry listed.
    if (pending < 0) return Fail(at.Key("inventoryCount"), "a count is not negative");
    if (!ReadInventory(object, at, pending, out)) return false;
  }
  // The count is the number of map objects in the list; their inventory entries are in records but
  // not counted here.
  count = static_cast<std::int32_t>(list.Size());
  return true;
}

bool Importer::ReadObjects(JsonValue root, std::string& out) {
  const Path path{nullptr, "objects"};
  const JsonValue elevations = Member(root, {}, "objects");
  const std::vector<int> present = present_.List();
  // One element per present elevation, in the order present_ lists them.
  if (!elevations || !Array(elevations, path, present.size())) return false;
  std::string blocks;
  std::int32_t total = 0;
  auto block = elevations.begin();
  // Every elevation up to kMax gets a block in the bytes, present or not; only a present one takes
  // an element of the array.
  for (int elevation = 0; elevation < ElevationSet::kMax; ++elevation) {
    if (!present_.Has(elevation)) {
      AppendBE32(blocks, 0);  // an absent elevation's block is its count 0
      continue;
    }
    // Slot gives the element's index among the present elevations, so refusals name the array
    // position, not the elevation number.
    const Path at = path.At(static_cast<std::size_t>(present_.Slot(elevation)));
    const JsonValue given = *block;
    ++block;
    std::int64_t number = 0;
    std::string records;
    std::int32_t count = 0;
    // low and high both set to elevation make "elevation" name exactly the elevation this element
    // stands for.
    if (!Object(given, at) || !IntegerMember(given, at, "elevation", elevation, elevation, number) ||
        !OnlyKeys(given, at, [](std::string_view key) { return key == "elevation" || key == "objects"; }) ||
        !Member(given, at, "objects") ||
        !ReadElevation(given.Find("objects"), at.Key("objects"), records, count)) {
      return false;
    }
    AppendBE32(blocks, static_cast<std::uint32_t>(count));
    blocks += records;
    total += count;
  }
  // The total defaults to the sum of the map objects over all elevations; an "objectTotal" given
  // as a word replaces it as it is, with no check against that sum.
  auto stated = static_cast<std::uint32_t>(total);
  const JsonValue objectTotal = root.Find("objectTotal");
  if (objectTotal && !Word(objectTotal, {nullptr, "objectTotal"}, stated)) return false;
  // out gets the total, then each elevation's count and records in elevation order.
  AppendBE32(out, stated);
  out += blocks;
  return true;
}

bool Importer::Read(JsonValue root, std::string& bytes) {
  // An empty path: refusals about the root's own members carry no prefix.
  const Path top;
  const JsonValue format = root.Find("format");
  // format is checked before the other sections, since the version it gives is needed before any
  // script entry is read.
  if (!Object(root, top) || !Member(root, top, "format")) return false;
  // A non-string format, an unknown prefix or a version outside 1 to kMapJsonVersion are all
  // refused at "format".
  if (!format.IsString() || !KnownFormat(format.Text(), formatVersion_)) {
    return Fail({nullptr, "format"}, "this reader knows \"" + std::string(kMapJsonFormat) +
                                         "\" and the versions before it, not " +
                                         format.Describe());
  }
  // objectTotal is the only optional key; each of the others is required by the reader of its
  // section.
  const bool fieldsOk = OnlyKeys(root, top, [](std::string_view key) {
    return key == "format" || key == "header" || key == "globals" || key == "locals" ||
           key == "tiles" || key == "scripts" || key == "objectTotal" || key == "objects";
  });
  std::string header;
  std::string variables;
  std::uint32_t globals = 0;
  std::uint32_t locals = 0;
  // Sections are read in the order their bytes follow one another: header, globals, locals, then
  // tiles, scripts and objects, each appended to what came before.
  if (!fieldsOk || !ReadHeader(root, header) ||
      !ReadVariables(root, "globals", variables, globals) ||
      !ReadVariables(root, "locals", variables, locals)) {
    return false;
  }
  // The variable counts go into the header only now that both lists have been read.
  WriteBE32(header.data() + header::kGlobalVarCount, globals);
  WriteBE32(header.data() + header::kLocalVarCount, locals);
  // header is complete here, so concatenating it first keeps its bytes ahead of the variables.
  std::string out = header + variables;
  if (!ReadTiles(root, out) || !ReadScripts(root, out) || !ReadObjects(root, out)) return false;
  // bytes is replaced only when every section succeeded; on a refusal the caller's string keeps
  // its contents.
  bytes = std::move(out);
  return true;
}

}  // namespace

std::unique_ptr<MapDocument> ImportMapDocument(const std::string& text, Workspace& workspace,
                                               std::string& mapBytes, std::string& problem) {
  // ReadRecord needs the prototypes to give each pid its kind, so without them nothing can be
  // read.
  if (!workspace.prototypes) {
    problem = "the game's prototypes are not loaded";
    return nullptr;
  }
  JsonTape tape;
  // Parse leaves its own message in problem on failure; the prefix tells a JSON parse failure from
  // a value refusal.
  if (!tape.Parse(text, problem)) {
    problem = "not JSON: " + problem;
    return nullptr;
  }
  std::string bytes;
  // The importer writes its refusal into problem through its reference.
  if (!Importer(workspace, problem).Read(tape.Root(), bytes)) return nullptr;
  // The walk the editor runs at every open checks what the reader cannot see alone.
  std::unique_ptr<MapDocument> document = MapDocument::FromBytes(bytes, workspace, problem);
  if (!document) {
    // FromBytes' own message gets a prefix, so the caller can tell it from a refusal of the
    // reader.
    problem = "the map it describes does not open: " + problem;
    return nullptr;
  }
  // mapBytes is set only when both the reader and the open succeed; on any failure it keeps its
  // former contents.
  mapBytes = std::move(bytes);
  return document;
}

bool ImportMapJson(const std::string& text, Workspace& workspace, std::string& mapBytes,
                   std::string& problem) {
  // Runs the whole import and keeps only whether it succeeded; the opened document is dropped, and
  // mapBytes and problem carry the result.
  return ImportMapDocument(text, workspace, mapBytes, problem) != nullptr;
}

}  // namespace hexlor
