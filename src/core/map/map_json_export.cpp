// The text form of a map, written: the map is opened as the editor opens it (which checks it
// and gives every record its kind), then each section is written from the file's own bytes.
#include <algorithm>
#include <charconv>
#include <memory>

#include "core/map/map_document.h"
#include "core/map/map_json.h"
#include "core/map/map_parts.h"
#include "core/map/script_entry.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

using map_json::NamedWord;

void AppendInt(std::string& out, std::int64_t value) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void AppendWord(std::string& out, std::uint32_t value, bool hex) {
  if (!hex) {
    AppendInt(out, static_cast<std::int32_t>(value));
    return;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  char text[12] = {'"', '0', 'x'};
  for (int i = 0; i < 8; ++i) text[3 + i] = kDigits[(value >> (28 - 4 * i)) & 0xF];
  text[11] = '"';
  out.append(text, sizeof text);
}

void AppendHexBytes(std::string& out, const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  out += '"';
}

// ", "key": " (or without the comma for the first member).
void AppendKey(std::string& out, const char* key, bool first = false) {
  if (!first) out += ", ";
  out += '"';
  out += key;
  out += "\": ";
}

// "0x3c": the key of a raw word.
std::string OffsetKey(std::size_t offset) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {'0', 'x', kDigits[(offset >> 4) & 0xF], kDigits[offset & 0xF]};
}

// ---- the header and the variables ----

// The name as text when the name field holds printable text and nothing after its end.
bool NameIsText(const std::uint8_t* field, std::string& name) {
  std::size_t length = 0;
  while (length < header::kNameSize && field[length] != 0) {
    if (field[length] < 0x20 || field[length] > 0x7E || field[length] == '"' ||
        field[length] == '\\') {
      return false;
    }
    ++length;
  }
  for (std::size_t i = length; i < header::kNameSize; ++i) {
    if (field[i] != 0) return false;
  }
  name.assign(reinterpret_cast<const char*>(field), length);
  return true;
}

void AppendHeader(std::string& out, const std::uint8_t* bytes) {
  out += "  \"header\": {";
  bool first = true;
  for (const HeaderWordInfo& word : HeaderWords()) {
    if (word.use == HeaderWordUse::kCounted) continue;  // the variables' lengths
    AppendKey(out, word.key, first);
    AppendWord(out, ReadBE32(bytes + word.offset), word.offset == header::kFlags);
    if (word.offset == header::kVersion) {
      std::string name;
      if (NameIsText(bytes + header::kName, name)) {
        AppendKey(out, "name");
        out += '"' + name + '"';
      } else {
        AppendKey(out, "nameBytes");
        AppendHexBytes(out, bytes + header::kName, header::kNameSize);
      }
    }
    first = false;
  }
  AppendKey(out, "rest");
  out += '{';
  first = true;
  for (std::size_t at = map_json::kHeaderRestStart; at < header::kSize; at += 4) {
    if (ReadBE32(bytes + at) == 0) continue;
    AppendKey(out, OffsetKey(at).c_str(), first);
    AppendWord(out, ReadBE32(bytes + at), false);
    first = false;
  }
  out += "}},\n";
}

void AppendWords(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  out += '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) out += ", ";
    AppendWord(out, ReadBE32(bytes + 4 * i), false);
  }
  out += ']';
}

// ---- the tiles: one line per row of floor fields, then of roof fields ----

void AppendTiles(std::string& out, const std::uint8_t* cells, const CMap& map) {
  out += "  \"tiles\": [\n";
  const std::vector<int>& present = map.PresentElevations();
  for (std::size_t slot = 0; slot < present.size(); ++slot) {
    const std::uint8_t* elevation = cells + slot * CMap::kRowsPerElevation * CMap::kWidth * 4;
    out += "    {\"elevation\": ";
    AppendInt(out, present[slot]);
    for (const std::size_t field : {std::size_t{2}, std::size_t{0}}) {  // floor, then roof
      out += field == 2 ? ", \"floor\": [\n" : ", \"roof\": [\n";
      for (int y = 0; y < CMap::kRowsPerElevation; ++y) {
        out += "      [";
        for (int x = 0; x < CMap::kWidth; ++x) {
          if (x != 0) out += ", ";
          AppendInt(out, ReadBE16(elevation + (y * CMap::kWidth + x) * 4 + field));
        }
        out += y + 1 < CMap::kRowsPerElevation ? "],\n" : "]\n";
      }
      out += "    ]";
    }
    out += slot + 1 < present.size() ? "},\n" : "}\n";
  }
  out += "  ],\n";
}

// ---- the scripts: entries by type, and whatever differs from the editor's own blocks ----

// An entry's line: its id, its named words, then the others in order.
void AppendEntry(std::string& out, const ScriptEntry& entry) {
  const std::span<const map_json::ScriptWord> named = map_json::ScriptWords(entry.Type(), kMapJsonVersion);
  out += "      {\"id\": ";
  AppendWord(out, entry.Id(), true);
  for (const map_json::ScriptWord& word : named) {
    if (word.key != nullptr) {
      AppendKey(out, word.key);
      AppendWord(out, entry.Word(word.offset), false);
      continue;
    }
    AppendKey(out, map_json::kPlaceHexKey);
    AppendInt(out, entry.Hex());
    AppendKey(out, map_json::kPlaceElevationKey);
    AppendInt(out, entry.Elevation());
    if (const std::uint32_t other = entry.Place() & script_entry::kPlaceOtherBits; other != 0) {
      AppendKey(out, map_json::kPlaceBitsKey);
      AppendWord(out, other, true);
    }
  }
  AppendKey(out, "words");
  out += '[';
  bool first = true;
  for (std::size_t offset = 4; offset < entry.Size(); offset += 4) {
    const bool isNamed = std::any_of(named.begin(), named.end(),
                                     [offset](const map_json::ScriptWord& word) { return word.offset == offset; });
    if (isNamed) continue;
    if (!first) out += ", ";
    AppendWord(out, entry.Word(offset), false);
    first = false;
  }
  out += "]}";
}

// The slots that are no entries and that the editor's blocks would not have there.
void AppendSlots(std::string& out, const ScriptTypeBlocks& type) {
  bool first = true;
  for (const auto& [place, bytes] : type.keptSlots) {
    out += first ? ", \"slots\": [\n" : ",\n";
    out += "      {\"block\": ";
    AppendInt(out, static_cast<std::int64_t>(place.first));
    AppendKey(out, "slot");
    AppendInt(out, place.second);
    AppendKey(out, "bytes");
    AppendHexBytes(out, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    out += '}';
    first = false;
  }
  if (!first) out += "\n    ]";
}

// The trailers other than the editor's: the block's entry count and 0.
void AppendTrailers(std::string& out, const ScriptTypeBlocks& type) {
  bool first = true;
  for (const auto& [block, trailer] : type.keptTrailers) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(trailer.data());
    out += first ? ", \"trailers\": [" : ", ";
    out += "{\"block\": ";
    AppendInt(out, static_cast<std::int64_t>(block));
    AppendKey(out, "used");
    AppendWord(out, ReadBE32(bytes), false);
    AppendKey(out, "check");
    AppendWord(out, ReadBE32(bytes + 4), false);
    out += '}';
    first = false;
  }
  if (!first) out += ']';
}

bool AppendScripts(std::string& out, const std::string& bytes, std::size_t start,
                   std::string& problem) {
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  reader.Take(start, "the sections before the scripts");
  out += "  \"scripts\": [\n";
  for (int t = 0; t < CScriptBuf::kTypes; ++t) {
    ScriptTypeBlocks type;
    if (!ReadScriptType(reader, t, type)) {
      problem = reader.Problem();
      return false;
    }
    out += "    {\"type\": ";
    AppendInt(out, t);
    if (type.StatedCount()) {
      AppendKey(out, "count");
      AppendInt(out, type.count);
    }
    out += ", \"entries\": [";
    bool first = true;
    for (const std::string& entry : type.entries) {
      out += first ? "\n" : ",\n";
      AppendEntry(out, ScriptEntry(reinterpret_cast<const std::uint8_t*>(entry.data()), t));
      first = false;
    }
    out += first ? "]" : "\n    ]";
    AppendSlots(out, type);
    AppendTrailers(out, type);
    out += t + 1 < CScriptBuf::kTypes ? "},\n" : "}\n";
  }
  out += "  ],\n";
  return true;
}

// ---- the objects: one line each, inventories nested as the game reads them ----

// A record's line, and how deep in inventories it stands (0: an object of the map).
struct Line {
  std::string fields;
  int depth;
};

std::string RecordFields(CObjSet& set, ObjectKind kind, std::uint32_t size, bool entry) {
  std::string out;
  if (entry) {
    AppendKey(out, "quantity", true);
    AppendInt(out, set.GetQuantity());
  }
  AppendKey(out, "kind", !entry);
  out += '"';
  out += ObjectKindName(kind);
  out += '"';
  AppendKey(out, "hex");
  AppendInt(out, set.GetPosition());
  if (!entry) {
    int x = 0, y = 0;
    set.GetHex(x, y);
    AppendKey(out, "x");
    AppendInt(out, x);
    AppendKey(out, "y");
    AppendInt(out, y);
  }
  // Named words that are 0 are left out, as raw ones are; the pid, which decides the kind, is
  // always there.
  for (const auto& words : {map_json::CommonWords(), map_json::KindWords(kind)}) {
    for (const NamedWord& word : words) {
      const std::uint32_t value = set.GetField(static_cast<int>(word.offset / 4));
      if (word.offset == map_json::kPositionOffset) continue;  // written first
      if (value == 0 && word.offset != map_json::kPidOffset) continue;
      AppendKey(out, word.key);
      AppendWord(out, value, word.hex);
    }
  }
  std::string raw;
  for (std::uint32_t offset = 0; offset < size; offset += 4) {
    const std::uint32_t value = set.GetField(static_cast<int>(offset / 4));
    if (value == 0 || map_json::IsNamed(kind, offset)) continue;
    AppendKey(raw, OffsetKey(offset).c_str(), raw.empty());
    AppendWord(raw, value, false);
  }
  if (!raw.empty()) out += ", \"raw\": {" + raw + "}";
  return out;
}

// The records of one elevation as the walk meets them, each with its depth.
std::vector<Line> ElevationLines(CObjSet& set, int elevation) {
  std::vector<Line> lines;
  WalkWithDepth(set, elevation, [&](Record, ObjectKind kind, int depth) {
    lines.push_back({RecordFields(set, kind, set.SizeOf(kind), depth > 0), depth});
  });
  return lines;
}

// One record a line, indented by its depth: a record whose next line stands deeper opens its
// "inventory" list, and the lists close where the lines come back up. No recursion: a map may
// nest inventories as deep as it likes (the indentation stops growing at some point).
void AppendLines(std::string& out, const std::vector<Line>& lines, int indent) {
  static constexpr int kDeepestIndent = 16;
  auto margin = [indent](int depth) {
    return std::string(static_cast<std::size_t>(indent + 2 * std::min(depth, kDeepestIndent)), ' ');
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int depth = lines[i].depth;
    const int next = i + 1 < lines.size() ? lines[i + 1].depth : 0;
    out += margin(depth) + '{' + lines[i].fields;
    if (next > depth) {
      out += ", \"inventory\": [\n";
      continue;
    }
    out += '}';
    for (int open = depth; open > next; --open) out += "\n" + margin(open - 1) + "]}";
    out += i + 1 < lines.size() ? ",\n" : "\n";
  }
}

void AppendObjects(std::string& out, MapDocument& document) {
  CObjSet& set = *document.objects;
  const std::vector<int>& present = document.header->PresentElevations();
  std::int32_t sum = 0;
  for (int elevation : present) sum += set.ElevationCount(elevation);
  if (sum != set.TotalCount()) {
    out += "  \"objectTotal\": ";
    AppendInt(out, set.TotalCount());
    out += ",\n";
  }
  out += "  \"objects\": [\n";
  for (std::size_t i = 0; i < present.size(); ++i) {
    out += "    {\"elevation\": ";
    AppendInt(out, present[i]);
    const std::vector<Line> lines = ElevationLines(set, present[i]);
    out += lines.empty() ? ", \"objects\": [" : ", \"objects\": [\n";
    AppendLines(out, lines, 6);
    out += lines.empty() ? "]" : "    ]";
    out += i + 1 < present.size() ? "},\n" : "}\n";
  }
  out += "  ]\n";
}

}  // namespace

bool ExportMapJson(const std::string& mapBytes, Workspace& workspace, std::string& text,
                   std::string& problem) {
  const std::unique_ptr<MapDocument> document =
      MapDocument::FromBytes(mapBytes, workspace, problem);
  if (!document) return false;
  const CMap& map = *document->header;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(mapBytes.data());
  const std::size_t tiles =
      header::kSize + 4 * static_cast<std::size_t>(map.globalVarCount + map.localVarCount);
  const std::size_t scripts = tiles + static_cast<std::size_t>(map.rows) * CMap::kWidth * 4;

  std::string out;
  out.reserve(mapBytes.size() * 3);
  out += "{\n  \"format\": \"";
  out += kMapJsonFormat;
  out += "\",\n";
  AppendHeader(out, bytes);
  out += "  \"globals\": ";
  AppendWords(out, bytes + header::kSize, static_cast<std::size_t>(map.globalVarCount));
  out += ",\n  \"locals\": ";
  AppendWords(out, bytes + header::kSize + 4 * static_cast<std::size_t>(map.globalVarCount),
              static_cast<std::size_t>(map.localVarCount));
  out += ",\n";
  AppendTiles(out, bytes + tiles, map);
  if (!AppendScripts(out, mapBytes, scripts, problem)) return false;
  AppendObjects(out, *document);
  out += "}\n";
  text = std::move(out);
  return true;
}

}  // namespace hexlor
