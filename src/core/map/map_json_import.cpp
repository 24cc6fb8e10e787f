// The text form of a map, read back: every value is checked where it stands, so that a
// refusal names the path of the first bad one, and the map it makes is opened as the editor
// opens a map before it is answered.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/map/map_document.h"
#include "core/map/map_json.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

using json = nlohmann::ordered_json;
using map_json::NamedWord;

// Where a value stands in the document, built on the stack as the reader descends and made
// into text only for a refusal: "objects[0].objects[12].pid". A path refers to its parent:
// one kept in a variable must have its parent in a variable too.
struct Path {
  const Path* parent = nullptr;
  const char* key = nullptr;
  std::size_t index = 0;

  Path Key(const char* name) const { return {this, name, 0}; }
  Path At(std::size_t i) const { return {this, nullptr, i}; }
  std::string Text() const {
    if (parent == nullptr) return key != nullptr ? key : "";
    std::string text = parent->Text();
    if (key == nullptr) return text + "[" + std::to_string(index) + "]";
    return text.empty() ? key : text + "." + key;
  }
};

// The reader of one document: its checks keep the first refusal.
class Importer {
 public:
  Importer(Workspace& workspace, std::string& problem)
      : prototypes_(*workspace.prototypes), problem_(problem) {}

  // The map file's bytes; false (and problem says why) at the first bad value.
  bool Read(const json& root, std::string& bytes);

 private:
  bool Fail(const Path& path, const std::string& why) {
    problem_ = path.Text() + ": " + why;
    return false;
  }

  // ---- values ----
  const json* Member(const json& object, const Path& path, const char* key);
  template <typename Allowed>
  bool OnlyKeys(const json& object, const Path& path, Allowed allowed);
  bool Object(const json& value, const Path& path);
  bool Integer(const json& value, const Path& path, std::int64_t low, std::int64_t high,
               std::int64_t& number);
  bool IntegerMember(const json& object, const Path& path, const char* key, std::int64_t low,
                     std::int64_t high, std::int64_t& number);
  bool Word(const json& value, const Path& path, std::uint32_t& word);
  bool WordMember(const json& object, const Path& path, const char* key, std::uint32_t& word);
  bool Array(const json& value, const Path& path);
  bool Array(const json& value, const Path& path, std::size_t size);
  bool HexBytes(const json& value, const Path& path, std::string& bytes);

  // ---- sections ----
  bool ReadHeader(const json& root, std::string& header);
  bool ReadName(const json& object, const Path& path, std::string& header);
  bool ReadHeaderRest(const json& object, const Path& path, std::string& header);
  bool ReadVariables(const json& root, const char* key, std::string& out, std::uint32_t& count);
  bool ReadTiles(const json& root, std::string& out);
  bool ReadRows(const json& layer, const Path& path, const char* key,
                std::vector<std::uint16_t>& fields);
  bool ReadScripts(const json& root, std::string& out);
  bool ReadScriptEntries(const json& type, const Path& path, int number,
                         std::vector<std::string>& entries);
  bool ReadScriptSlots(const json& type, const Path& path, std::uint64_t blocks,
                       std::map<std::pair<std::uint64_t, std::uint32_t>, std::string>& slots);
  bool ReadScriptTrailers(const json& type, const Path& path, std::uint64_t blocks,
                          std::map<std::uint64_t, std::string>& trailers);
  bool WriteScriptType(const json& type, const Path& path, int number, std::string& out);
  bool ReadObjects(const json& root, std::string& out);
  bool ReadElevation(const json& list, const Path& path, std::string& out, std::int32_t& count);
  bool ReadRecord(const json& object, const Path& path, bool entry, std::string& out,
                  ObjectKind& kind, std::int32_t& inventoryCount);
  bool ReadRecordWords(const json& object, const Path& path, ObjectKind kind,
                       std::vector<std::uint32_t>& words);
  bool ReadInventory(const json& owner, const Path& ownerPath, std::int32_t& pending,
                     std::string& out);

  CProSet& prototypes_;
  std::string& problem_;
  std::int32_t version_ = 0;
  ElevationSet present_;
};

// ---- values ----

const json* Importer::Member(const json& object, const Path& path, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) {
    Fail(path, std::string("\"") + key + "\" is missing");
    return nullptr;
  }
  return &*it;
}

template <typename Allowed>
bool Importer::OnlyKeys(const json& object, const Path& path, Allowed allowed) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!allowed(it.key())) return Fail(path, "\"" + it.key() + "\" is not a field here");
  }
  return true;
}

bool Importer::Object(const json& value, const Path& path) {
  return value.is_object() || Fail(path, "an object is needed, not " + value.dump());
}

bool Importer::Integer(const json& value, const Path& path, std::int64_t low, std::int64_t high,
                       std::int64_t& number) {
  if (!value.is_number_integer()) return Fail(path, "an integer is needed, not " + value.dump());
  const bool huge = value.is_number_unsigned() &&
                    value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
  if (huge || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high) {
    return Fail(path, value.dump() + " is not in the range " + std::to_string(low) + " to " +
                          std::to_string(high));
  }
  number = value.get<std::int64_t>();
  return true;
}

bool Importer::IntegerMember(const json& object, const Path& path, const char* key,
                             std::int64_t low, std::int64_t high, std::int64_t& number) {
  const json* value = Member(object, path, key);
  return value != nullptr && Integer(*value, path.Key(key), low, high, number);
}

// A 32-bit word: an integer (-2147483648 to 4294967295) or "0x" and one to eight hex digits.
bool Importer::Word(const json& value, const Path& path, std::uint32_t& word) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    const bool prefixed = text.size() >= 3 && text.size() <= 10 && text[0] == '0' &&
                          (text[1] == 'x' || text[1] == 'X');
    const char* last = text.data() + text.size();
    if (prefixed) {
      const auto [stop, error] = std::from_chars(text.data() + 2, last, word, 16);
      if (error == std::errc() && stop == last) return true;
    }
    return Fail(path, "\"" + text + "\" is not a word (\"0x\" and one to eight hex digits)");
  }
  std::int64_t number = 0;
  if (!Integer(value, path, INT32_MIN, UINT32_MAX, number)) return false;
  word = static_cast<std::uint32_t>(number);
  return true;
}

bool Importer::WordMember(const json& object, const Path& path, const char* key,
                          std::uint32_t& word) {
  const json* value = Member(object, path, key);
  return value != nullptr && Word(*value, path.Key(key), word);
}

bool Importer::Array(const json& value, const Path& path) {
  return value.is_array() || Fail(path, "an array is needed, not " + value.dump());
}

bool Importer::Array(const json& value, const Path& path, std::size_t size) {
  if (!Array(value, path)) return false;
  if (value.size() == size) return true;
  return Fail(path, "holds " + std::to_string(value.size()) + " values, not " +
                        std::to_string(size));
}

bool Importer::HexBytes(const json& value, const Path& path, std::string& bytes) {
  if (!value.is_string()) return Fail(path, "a string of hex digits is needed");
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty() || text.size() % 2 != 0) {
    return Fail(path, "an even number of hex digits is needed");
  }
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::uint8_t byte = 0;
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    if (error != std::errc() || stop != text.data() + i + 2) {
      return Fail(path, "\"" + text.substr(i, 2) + "\" at digit " + std::to_string(i) +
                            " is not a hex byte");
    }
    bytes += static_cast<char>(byte);
  }
  return true;
}

// A raw word's offset: "0x3c".
bool RawOffset(const std::string& key, std::uint32_t& offset) {
  if (key.size() < 3 || key[0] != '0' || key[1] != 'x') return false;
  const char* last = key.data() + key.size();
  const auto [stop, error] = std::from_chars(key.data() + 2, last, offset, 16);
  return error == std::errc() && stop == last && offset % 4 == 0;
}

// ---- the header and the variables ----

bool Importer::ReadName(const json& object, const Path& path, std::string& header) {
  const bool text = object.contains("name");
  if (text == object.contains("nameBytes")) {
    return Fail(path, "one of \"name\" and \"nameBytes\" is needed, not both");
  }
  if (!text) {
    std::string bytes;
    if (!HexBytes(object["nameBytes"], path.Key("nameBytes"), bytes)) return false;
    if (bytes.size() != header::kNameSize) {
      return Fail(path.Key("nameBytes"), "the name field is 16 bytes");
    }
    header.replace(header::kName, header::kNameSize, bytes);
    return true;
  }
  const json& name = object["name"];
  const bool printable = name.is_string() && std::all_of(name.get_ref<const std::string&>().begin(),
                                                         name.get_ref<const std::string&>().end(),
                                                         [](char c) { return c >= 0x20 && c <= 0x7E; });
  if (!printable || name.get_ref<const std::string&>().size() > header::kNameSize) {
    return Fail(path.Key("name"), "a text of at most 16 printable ASCII characters is needed");
  }
  const std::string& value = name.get_ref<const std::string&>();
  header.replace(header::kName, value.size(), value);
  return true;
}

bool Importer::ReadHeaderRest(const json& object, const Path& path, std::string& header) {
  const json* rest = Member(object, path, "rest");
  const Path restPath = path.Key("rest");
  if (rest == nullptr || !Object(*rest, restPath)) return false;
  for (auto it = rest->begin(); it != rest->end(); ++it) {
    const Path at = restPath.Key(it.key().c_str());
    std::uint32_t offset = 0;
    std::uint32_t word = 0;
    if (!RawOffset(it.key(), offset) || offset < map_json::kHeaderRestStart ||
        offset >= header::kSize) {
      return Fail(at, "not the offset of an unnamed header word (\"0x3c\" to \"0xe8\")");
    }
    if (!Word(it.value(), at, word)) return false;
    WriteBE32(header.data() + offset, word);
  }
  return true;
}

bool Importer::ReadHeader(const json& root, std::string& header) {
  const Path path{nullptr, "header", 0};
  const json* object = Member(root, {}, "header");
  if (object == nullptr || !Object(*object, path)) return false;
  header.assign(header::kSize, '\0');
  for (const HeaderWordInfo& word : HeaderWords()) {
    if (word.use == HeaderWordUse::kCounted) continue;  // the variables' lengths
    std::uint32_t value = 0;
    if (!WordMember(*object, path, word.key, value)) return false;
    WriteBE32(header.data() + word.offset, value);
  }
  const bool fieldsOk = OnlyKeys(*object, path, [](const std::string& key) {
    const auto words = HeaderWords();
    return key == "name" || key == "nameBytes" || key == "rest" ||
           std::any_of(words.begin(), words.end(), [&](const HeaderWordInfo& word) {
             return word.use != HeaderWordUse::kCounted && key == word.key;
           });
  });
  if (!fieldsOk || !ReadName(*object, path, header) || !ReadHeaderRest(*object, path, header)) {
    return false;
  }
  version_ = static_cast<std::int32_t>(ReadBE32(header.data() + header::kVersion));
  present_ = ElevationSet::FromFlags(ReadBE32(header.data() + header::kFlags));
  if (present_.Empty()) {
    return Fail(path.Key("flags"), "bits 0x02, 0x04 and 0x08 all set leave the map no elevation");
  }
  return true;
}

bool Importer::ReadVariables(const json& root, const char* key, std::string& out,
                             std::uint32_t& count) {
  const Path path{nullptr, key, 0};
  const json* list = Member(root, {}, key);
  if (list == nullptr || !Array(*list, path)) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::uint32_t word = 0;
    if (!Word((*list)[i], path.At(i), word)) return false;
    AppendBE32(out, word);
  }
  count = static_cast<std::uint32_t>(list->size());
  return true;
}

// ---- the tiles: 100 rows of 100 fields, floor and roof, for each present elevation ----

bool Importer::ReadRows(const json& layer, const Path& path, const char* key,
                        std::vector<std::uint16_t>& fields) {
  const json* rows = Member(layer, path, key);
  const Path at = path.Key(key);
  if (rows == nullptr || !Array(*rows, at, CMap::kRowsPerElevation)) return false;
  fields.clear();
  for (std::size_t y = 0; y < rows->size(); ++y) {
    const json& row = (*rows)[y];
    if (!Array(row, at.At(y), CMap::kWidth)) return false;
    for (std::size_t x = 0; x < row.size(); ++x) {
      std::int64_t field = 0;
      if (!Integer(row[x], at.At(y).At(x), 0, 0xFFFF, field)) return false;
      fields.push_back(static_cast<std::uint16_t>(field));
    }
  }
  return true;
}

bool Importer::ReadTiles(const json& root, std::string& out) {
  const Path path{nullptr, "tiles", 0};
  const json* layers = Member(root, {}, "tiles");
  const std::vector<int> present = present_.List();
  if (layers == nullptr || !Array(*layers, path)) return false;
  if (layers->size() != present.size()) {
    return Fail(path, "the header's flags give the map " + std::to_string(present.size()) +
                          " elevation(s), not " + std::to_string(layers->size()));
  }
  std::vector<std::uint16_t> floor;
  std::vector<std::uint16_t> roof;
  for (std::size_t i = 0; i < layers->size(); ++i) {
    const json& layer = (*layers)[i];
    const Path at = path.At(i);
    std::int64_t elevation = 0;
    if (!Object(layer, at) || !IntegerMember(layer, at, "elevation", 0, 2, elevation)) {
      return false;
    }
    if (elevation != present[i]) {
      return Fail(at.Key("elevation"), "the header's flags make elevation " +
                                           std::to_string(present[i]) + " the next one present");
    }
    const bool fieldsOk = OnlyKeys(layer, at, [](const std::string& key) {
      return key == "elevation" || key == "floor" || key == "roof";
    });
    if (!fieldsOk || !ReadRows(layer, at, "floor", floor) || !ReadRows(layer, at, "roof", roof)) {
      return false;
    }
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

bool Importer::ReadScriptEntries(const json& type, const Path& path, int number,
                                 std::vector<std::string>& entries) {
  const json* list = Member(type, path, "entries");
  const Path at = path.Key("entries");
  if (list == nullptr || !Array(*list, at)) return false;
  const std::size_t words = CScriptBuf::EntrySize(number) / 4;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    const Path place = at.At(i);
    std::uint32_t id = 0;
    std::uint32_t script = 0;
    if (!Object(entry, place) || !WordMember(entry, place, "id", id) ||
        !WordMember(entry, place, "script", script)) {
      return false;
    }
    const json* rest = Member(entry, place, "words");
    const bool fieldsOk = OnlyKeys(entry, place, [](const std::string& key) {
      return key == "id" || key == "script" || key == "words";
    });
    if (rest == nullptr || !fieldsOk || !Array(*rest, place.Key("words"), words - 2)) return false;
    if (id >> 24 != static_cast<std::uint32_t>(number)) {
      return Fail(place.Key("id"), "an entry of type " + std::to_string(number) +
                                       " has the type in its id's top byte");
    }
    std::string bytes;
    AppendBE32(bytes, id);
    for (std::size_t w = 0; w < rest->size(); ++w) {
      if (bytes.size() == 4 * map_json::kScriptNumberWord) AppendBE32(bytes, script);
      std::uint32_t word = 0;
      if (!Word((*rest)[w], place.Key("words").At(w), word)) return false;
      AppendBE32(bytes, word);
    }
    entries.push_back(std::move(bytes));
  }
  return true;
}

bool Importer::ReadScriptSlots(
    const json& type, const Path& path, std::uint64_t blocks,
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::string>& slots) {
  if (!type.contains("slots")) return true;
  const json& list = type["slots"];
  const Path at = path.Key("slots");
  if (!Array(list, at)) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Path place = at.At(i);
    std::int64_t block = 0;
    std::int64_t slot = 0;
    std::string bytes;
    const json* hex = list[i].is_object() ? Member(list[i], place, "bytes") : nullptr;
    if (!Object(list[i], place) || hex == nullptr ||
        !IntegerMember(list[i], place, "block", 0, static_cast<std::int64_t>(blocks) - 1, block) ||
        !IntegerMember(list[i], place, "slot", 0, CScriptBuf::kSlotsPerBlock - 1, slot) ||
        !HexBytes(*hex, place.Key("bytes"), bytes)) {
      return false;
    }
    if (!OnlyKeys(list[i], place, [](const std::string& key) {
          return key == "block" || key == "slot" || key == "bytes";
        })) {
      return false;
    }
    const std::size_t size = CScriptBuf::SlotSize(static_cast<std::uint8_t>(bytes[0]));
    if (bytes.size() != size) {
      return Fail(place.Key("bytes"), "a slot whose first byte is " +
                                          std::to_string(static_cast<std::uint8_t>(bytes[0])) +
                                          " holds " + std::to_string(size) + " bytes");
    }
    const auto key = std::make_pair(static_cast<std::uint64_t>(block), static_cast<std::uint32_t>(slot));
    if (!slots.emplace(key, std::move(bytes)).second) return Fail(place, "the slot is given twice");
  }
  return true;
}

bool Importer::ReadScriptTrailers(const json& type, const Path& path, std::uint64_t blocks,
                                  std::map<std::uint64_t, std::string>& trailers) {
  if (!type.contains("trailers")) return true;
  const json& list = type["trailers"];
  const Path at = path.Key("trailers");
  if (!Array(list, at)) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Path place = at.At(i);
    std::int64_t block = 0;
    std::uint32_t used = 0;
    std::uint32_t check = 0;
    if (!Object(list[i], place) ||
        !IntegerMember(list[i], place, "block", 0, static_cast<std::int64_t>(blocks) - 1, block) ||
        !WordMember(list[i], place, "used", used) || !WordMember(list[i], place, "check", check) ||
        !OnlyKeys(list[i], place, [](const std::string& key) {
          return key == "block" || key == "used" || key == "check";
        })) {
      return false;
    }
    std::string bytes;
    AppendBE32(bytes, used);
    AppendBE32(bytes, check);
    if (!trailers.emplace(static_cast<std::uint64_t>(block), bytes).second) {
      return Fail(place, "the block's trailer is given twice");
    }
  }
  return true;
}

// The type's count and blocks: the entries fill the slots in order except where "slots" puts
// other bytes; free slots are the 0xCC filler; each block ends with its entry count and 0
// unless "trailers" says otherwise. The blocks must read back as exactly these entries.
bool Importer::WriteScriptType(const json& type, const Path& path, int number, std::string& out) {
  std::vector<std::string> entries;
  std::int64_t typeNumber = 0;
  if (!Object(type, path) ||
      !IntegerMember(type, path, "type", number, number, typeNumber) ||
      !OnlyKeys(type, path, [](const std::string& key) {
        return key == "type" || key == "count" || key == "entries" || key == "slots" ||
               key == "trailers";
      }) ||
      !ReadScriptEntries(type, path, number, entries)) {
    return false;
  }
  auto count = static_cast<std::int64_t>(entries.size());
  if (type.contains("count") &&
      !Integer(type["count"], path.Key("count"), count, kMaxScriptCount, count)) {
    return false;
  }
  const std::uint64_t blocks = (static_cast<std::uint64_t>(count) + 15) / 16;
  std::map<std::pair<std::uint64_t, std::uint32_t>, std::string> slots;
  std::map<std::uint64_t, std::string> trailers;
  if (!ReadScriptSlots(type, path, blocks, slots) ||
      !ReadScriptTrailers(type, path, blocks, trailers)) {
    return false;
  }
  std::string bytes;
  AppendBE32(bytes, static_cast<std::uint32_t>(count));
  std::size_t placed = 0;
  for (std::uint64_t block = 0; block < blocks; ++block) {
    std::uint32_t inBlock = 0;
    for (std::uint32_t slot = 0; slot < CScriptBuf::kSlotsPerBlock; ++slot) {
      const auto given = slots.find({block, slot});
      if (given != slots.end()) {
        bytes += given->second;
      } else if (placed < entries.size()) {
        bytes += entries[placed++];
        ++inBlock;
      } else {
        bytes.append(CScriptBuf::kEmptySlotSize, CScriptBuf::kFiller);
      }
    }
    const auto trailer = trailers.find(block);
    if (trailer != trailers.end()) {
      bytes += trailer->second;
    } else {
      AppendBE32(bytes, inBlock);
      AppendBE32(bytes, 0);
    }
  }
  if (placed < entries.size()) {
    return Fail(path.Key("entries"), std::to_string(entries.size() - placed) +
                                         " entries find no free slot in the blocks of count " +
                                         std::to_string(count));
  }
  // Read back as the editor reads: a given slot whose first byte is the type would be taken
  // for an entry while the count is not reached.
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::uint32_t readCount = 0;
  std::vector<std::string> read;
  ReadScriptBlocks(reader, number, readCount, [&](const ScriptSlotView& slot) {
    if (slot.entry) read.emplace_back(reinterpret_cast<const char*>(slot.bytes), slot.size);
  }, {});
  if (read != entries) {
    return Fail(path.Key("slots"), "a slot whose first byte is " + std::to_string(number) +
                                       " would be read as an entry of the type");
  }
  out += bytes;
  return true;
}

bool Importer::ReadScripts(const json& root, std::string& out) {
  const Path path{nullptr, "scripts", 0};
  const json* types = Member(root, {}, "scripts");
  if (types == nullptr || !Array(*types, path, CScriptBuf::kTypes)) return false;
  for (int type = 0; type < CScriptBuf::kTypes; ++type) {
    const auto index = static_cast<std::size_t>(type);
    if (!WriteScriptType((*types)[index], path.At(index), type, out)) return false;
  }
  return true;
}

// ---- the objects ----

// Whether a key may stand in a record of the kind: its named words, and the rest of a line.
bool RecordKey(const std::string& key, ObjectKind kind, bool entry) {
  for (const auto& words : {map_json::CommonWords(), map_json::KindWords(kind)}) {
    for (const NamedWord& word : words) {
      if (key == word.key) return true;
    }
  }
  if (key == "kind" || key == "raw" || key == "inventory") return true;
  return entry ? key == "quantity" : key == "x" || key == "y";
}

bool Importer::ReadRecordWords(const json& object, const Path& path, ObjectKind kind,
                               std::vector<std::uint32_t>& words) {
  for (const auto& named : {map_json::CommonWords(), map_json::KindWords(kind)}) {
    for (const NamedWord& word : named) {
      if (!WordMember(object, path, word.key, words[word.offset / 4])) return false;
    }
  }
  const auto raw = object.find("raw");
  const Path rawPath = path.Key("raw");
  if (raw == object.end()) return true;
  if (!Object(*raw, rawPath)) return false;
  for (auto it = raw->begin(); it != raw->end(); ++it) {
    const Path at = rawPath.Key(it.key().c_str());
    std::uint32_t offset = 0;
    if (!RawOffset(it.key(), offset) || offset >= 4 * words.size() ||
        map_json::IsNamed(kind, offset)) {
      return Fail(at, std::string("not the offset of an unnamed word of a ") +
                          ObjectKindName(kind) + " record (" + std::to_string(4 * words.size()) +
                          " bytes)");
    }
    if (!Word(it.value(), at, words[offset / 4])) return false;
  }
  return true;
}

// One record, and its quantity word in front when it is an inventory entry.
bool Importer::ReadRecord(const json& object, const Path& path, bool entry, std::string& out,
                          ObjectKind& kind, std::int32_t& inventoryCount) {
  std::uint32_t pid = 0;
  if (!Object(object, path) || !WordMember(object, path, "pid", pid)) return false;
  kind = CObjSet::KindOfPrototype(prototypes_, static_cast<int>(pid >> 24),
                                  static_cast<int>(pid & 0xFFFF));
  if (kind == ObjectKind::kNone) {
    return Fail(path.Key("pid"), "no object of the game has it: a type without map objects, a "
                                 "subtype without a kind, or a prototype that cannot be loaded");
  }
  const auto kindName = object.find("kind");
  if (kindName != object.end() && *kindName != ObjectKindName(kind)) {
    return Fail(path.Key("kind"), "the pid makes it a " + std::string(ObjectKindName(kind)));
  }
  if (!OnlyKeys(object, path, [&](const std::string& key) { return RecordKey(key, kind, entry); })) {
    return false;
  }
  std::vector<std::uint32_t> words(CObjSet::SizeOfKind(kind, version_) / 4);
  std::uint32_t quantity = 0;
  if (!ReadRecordWords(object, path, kind, words) ||
      (entry && !WordMember(object, path, "quantity", quantity))) {
    return false;
  }
  const auto position = static_cast<std::int32_t>(words[1]);
  if (entry != (position == -1 || position == 0)) {
    return Fail(path.Key("hex"), entry ? "an inventory entry has hex -1 (or 0)"
                                       : "hex -1 and 0 mark inventory entries: no object of "
                                         "the map stands there");
  }
  for (const auto& [key, expected] : {std::pair{"x", position % CObjSet::kHexGrid},
                                      std::pair{"y", position / CObjSet::kHexGrid}}) {
    std::int64_t value = 0;
    if (entry || !object.contains(key)) continue;
    if (!Integer(object[key], path.Key(key), INT32_MIN, INT32_MAX, value)) return false;
    if (value != expected) {
      return Fail(path.Key(key), "hex " + std::to_string(position) + " is at x " +
                                     std::to_string(position % CObjSet::kHexGrid) + ", y " +
                                     std::to_string(position / CObjSet::kHexGrid) +
                                     ": the import takes hex; give x and y to match or leave them out");
    }
  }
  if (entry) AppendBE32(out, quantity);
  for (std::uint32_t word : words) AppendBE32(out, word);
  inventoryCount = static_cast<std::int32_t>(words[0x48 / 4]);
  return true;
}

// The entries the walk reads after an owner that opens an inventory: pending of them, each
// counted off as it comes. An entry that opens an inventory of its own (a critter; a container
// that is the last one) makes the walk read the next ones as its own, so it must end its list.
bool Importer::ReadInventory(const json& owner, const Path& ownerPath, std::int32_t& pending,
                             std::string& out) {
  const auto list = owner.find("inventory");
  const Path path = ownerPath.Key("inventory");
  const std::size_t size = list == owner.end() ? 0 : list->size();
  if (list != owner.end() && !Array(*list, path)) return false;
  for (std::size_t i = 0; i < size; ++i) {
    const json& entry = (*list)[i];
    if (pending == 0) {
      return Fail(path.At(i), "the inventoryCount before it is reached: the game would read this "
                              "entry as an object of the map");
    }
    ObjectKind kind = ObjectKind::kNone;
    std::int32_t count = 0;
    if (!ReadRecord(entry, path.At(i), true, out, kind, count)) return false;
    const bool opens = CObjSet::OpensInventory(kind, ObjectWalk{0, pending});
    --pending;
    if (!opens) {
      if (entry.contains("inventory")) {
        return Fail(path.At(i).Key("inventory"),
                    std::string("the game reads no inventory of a ") + ObjectKindName(kind) +
                        " here: only of critters, and of a container that is the last entry "
                        "its owner's inventoryCount counts");
      }
      continue;
    }
    if (i + 1 < size) {
      return Fail(path.At(i), std::string("the game reads the entries after this ") +
                                  ObjectKindName(kind) +
                                  " as its own inventory: it must be the last entry of the list");
    }
    if (count < 0) return Fail(path.At(i).Key("inventoryCount"), "a count is not negative");
    pending = count;
    return ReadInventory(entry, path.At(i), pending, out);
  }
  if (pending > 0) {
    return Fail(ownerPath.Key("inventoryCount"), "the inventory lacks " + std::to_string(pending) +
                                                     " of the entries counted here");
  }
  return true;
}

bool Importer::ReadElevation(const json& list, const Path& path, std::string& out,
                             std::int32_t& count) {
  if (!Array(list, path)) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& object = list[i];
    ObjectKind kind = ObjectKind::kNone;
    std::int32_t pending = 0;
    if (!ReadRecord(object, path.At(i), false, out, kind, pending)) return false;
    const bool opens = CObjSet::OpensInventory(kind, ObjectWalk{1, 0});
    if (!opens && object.contains("inventory")) {
      return Fail(path.At(i).Key("inventory"), std::string("the game reads no inventory of a ") +
                                                   ObjectKindName(kind));
    }
    if (!opens) continue;
    if (pending < 0) return Fail(path.At(i).Key("inventoryCount"), "a count is not negative");
    if (!ReadInventory(object, path.At(i), pending, out)) return false;
  }
  count = static_cast<std::int32_t>(list.size());
  return true;
}

bool Importer::ReadObjects(const json& root, std::string& out) {
  const Path path{nullptr, "objects", 0};
  const json* elevations = Member(root, {}, "objects");
  const std::vector<int> present = present_.List();
  if (elevations == nullptr || !Array(*elevations, path, present.size())) return false;
  std::string blocks;
  std::int32_t total = 0;
  std::size_t next = 0;
  for (int elevation = 0; elevation < ElevationSet::kMax; ++elevation) {
    if (!present_.Has(elevation)) {
      AppendBE32(blocks, 0);  // an absent elevation's block is its count 0
      continue;
    }
    const json& block = (*elevations)[next];
    const Path at = path.At(next++);
    std::int64_t number = 0;
    const json* objects = block.is_object() ? Member(block, at, "objects") : nullptr;
    if (!Object(block, at) || objects == nullptr ||
        !IntegerMember(block, at, "elevation", elevation, elevation, number) ||
        !OnlyKeys(block, at, [](const std::string& key) {
          return key == "elevation" || key == "objects";
        })) {
      return false;
    }
    std::string records;
    std::int32_t count = 0;
    if (!ReadElevation(*objects, at.Key("objects"), records, count)) return false;
    AppendBE32(blocks, static_cast<std::uint32_t>(count));
    blocks += records;
    total += count;
  }
  std::uint32_t stated = static_cast<std::uint32_t>(total);
  if (root.contains("objectTotal") && !Word(root["objectTotal"], {nullptr, "objectTotal", 0}, stated)) {
    return false;
  }
  AppendBE32(out, stated);
  out += blocks;
  return true;
}

bool Importer::Read(const json& root, std::string& bytes) {
  const Path top;
  if (!Object(root, top)) return false;
  const json* format = Member(root, top, "format");
  if (format == nullptr) return false;
  if (*format != kMapJsonFormat) {
    return Fail({nullptr, "format", 0}, "this reader knows \"" + std::string(kMapJsonFormat) +
                                            "\", not " + format->dump());
  }
  const bool fieldsOk = OnlyKeys(root, top, [](const std::string& key) {
    return key == "format" || key == "header" || key == "globals" || key == "locals" ||
           key == "tiles" || key == "scripts" || key == "objectTotal" || key == "objects";
  });
  std::string header;
  std::string variables;
  std::uint32_t globals = 0;
  std::uint32_t locals = 0;
  if (!fieldsOk || !ReadHeader(root, header) ||
      !ReadVariables(root, "globals", variables, globals) ||
      !ReadVariables(root, "locals", variables, locals)) {
    return false;
  }
  WriteBE32(header.data() + header::kGlobalVarCount, globals);
  WriteBE32(header.data() + header::kLocalVarCount, locals);
  std::string out = header + variables;
  if (!ReadTiles(root, out) || !ReadScripts(root, out) || !ReadObjects(root, out)) return false;
  bytes = std::move(out);
  return true;
}

}  // namespace

bool ImportMapJson(const std::string& text, Workspace& workspace, std::string& mapBytes,
                   std::string& problem) {
  if (!workspace.prototypes) {
    problem = "the game's prototypes are not loaded";
    return false;
  }
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& error) {
    problem = "not JSON: " + std::string(error.what());
    return false;
  }
  std::string bytes;
  if (!Importer(workspace, problem).Read(root, bytes)) return false;
  // The walk the editor runs at every open checks what the reader cannot see alone.
  if (!MapDocument::FromBytes(bytes, workspace, problem)) {
    problem = "the map it describes does not open: " + problem;
    return false;
  }
  mapBytes = std::move(bytes);
  return true;
}

}  // namespace hexlor
