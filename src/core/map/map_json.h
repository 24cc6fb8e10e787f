#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/app/workspace.h"
#include "core/map/header_fields.h"
#include "core/map/map_document.h"
#include "core/map/object_set.h"

namespace hexlor {

// The text form of a map, for version control and for edits by hand: JSON with one object
// per line and named fields, keeping whatever the editor does not interpret as raw data, so
// that it turns back into exactly the bytes it was made from. docs/map-json.md describes it.
inline constexpr char kMapJsonFormat[] = "hexlor-map/2";
// The format versions the reader knows: 1 named only word 3 of every script entry (as
// "script"), 2 names each entry's words where its type keeps them (script_entry.h).
inline constexpr int kMapJsonVersion = 2;
inline constexpr char kMapJsonFormatPrefix[] = "hexlor-map/";

// The JSON text of a map file. The map must open as the editor opens it (the workspace's
// prototypes give the record sizes); false with the reason otherwise.
bool ExportMapJson(const std::string& mapBytes, Workspace& workspace, std::string& text,
                   std::string& problem);

// The map file a JSON text describes. Every value is checked (types, ranges, record sizes,
// inventories only where the game reads them); the first bad one is refused with its path,
// "objects[0].objects[12].pid: ...". The result is opened as the editor opens a map before
// it is answered, so no broken map comes out. False, mapBytes untouched, when refused.
bool ImportMapJson(const std::string& text, Workspace& workspace, std::string& mapBytes,
                   std::string& problem);
// The same, answering the map opened (in memory, unsaved, like a new map) beside its bytes;
// null when refused.
std::unique_ptr<MapDocument> ImportMapDocument(const std::string& text, Workspace& workspace,
                                               std::string& mapBytes, std::string& problem);

namespace map_json {

inline constexpr std::uint32_t kPositionOffset = 0x04;  // "hex"
inline constexpr std::uint32_t kPidOffset = 0x2C;
inline constexpr std::uint32_t kInventoryCountOffset = 0x48;

// A word of an object record that the text form names. A record's line leaves out the named
// words that are 0 (but the pid), as it leaves out the raw words that are 0.
struct NamedWord {
  std::uint32_t offset;
  const char* key;
  bool hex;  // written as "0x0000002a": ids and flags
};

// The named words every record has (the position is "hex"), then those of a kind's own part.
std::span<const NamedWord> CommonWords();
std::span<const NamedWord> KindWords(ObjectKind kind);
// Whether the word at offset of a record of the kind has a name.
bool IsNamed(ObjectKind kind, std::uint32_t offset);

// A word of a script entry that the text names, besides the id that every entry has. The
// spatial place is written as "hex" and "elevation" (and "placeBits" when any of its other bits
// is set); every word without a name goes in "words", in order.
struct ScriptWord {
  std::size_t offset;
  const char* key;     // null for the place
};
inline constexpr char kPlaceHexKey[] = "hex";
inline constexpr char kPlaceElevationKey[] = "elevation";
inline constexpr char kPlaceBitsKey[] = "placeBits";
// The named words of an entry of the type in a text of the format version: "script" first.
std::span<const ScriptWord> ScriptWords(int type, int formatVersion);

// The header words from this offset on have no names: the text keeps those that are not 0.
inline constexpr std::size_t kHeaderRestStart = header::kRestStart;

}  // namespace map_json
}  // namespace hexlor
