#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/assets/list_files.h"
#include "core/map/object_set.h"

namespace hexlor {

// The texts and conversions of the object properties window: the names of a record's
// fields, the captions of its kind and flags, the raw values as the window shows and reads
// them, and the script choices.

inline constexpr int kCommonFieldRows = 22;  // one per field 0x00 .. 0x54
inline constexpr int kFlagCount = 32;

// The row names of a record of the kind and size: the 22 common rows, then as many of the
// kind's rows as the record holds fields beyond 0x54, (recordSize - 88) / 4. So a ladder of
// a version-19 map (92 bytes) shows only its first kind row.
std::vector<std::string> FieldRowNames(ObjectKind kind, std::uint32_t recordSize);

// "Type: ITEMS; SubType: Weapon", "Type: CRITTERS" ...; "" for kNone.
const char* KindCaption(ObjectKind kind);

// The caption of the box of flag bit 0..31 ("Don't show", "Flag2" ...); "" outside.
const char* FlagCaption(int bit);

// Flags from the ticks of the 32 boxes (box n is bit n - 1), and back.
std::uint32_t FlagsFromTicks(const std::array<bool, kFlagCount>& ticks);
std::array<bool, kFlagCount> TicksFromFlags(std::uint32_t flags);

// "0x" and eight lower-case hexadecimal digits: the form of every raw value shown.
std::string HexValue(std::uint64_t value);
// The same word as a signed decimal number ("-1", "30"), when the user shows values so.
std::string DecimalValue(std::uint32_t value);

// What the word at a record offset is known to be, for its value, shown beside the Part's
// row name: "light radius: 3 hexes", "light intensity: 65536 (full light)", the names of the
// flags set ("flat, no-block"); "" for a word without a known meaning.
std::string WordMeaning(std::size_t offset, std::uint32_t value);
// The tip of flag box bit 0..31: the bit and its known name and meaning; "" without a name.
std::string FlagTip(int bit);
// How ParseInteger reads a typed text: "read as hexadecimal: 30", "read as decimal:
// 0x0000001e"; "not a number" when it reads none.
std::string HowTyped(const std::string& text);
// "Properties [0x000012a4]" for a record at file offset 4772.
std::string PropertiesCaption(std::size_t fileOffset);

// Reads a 32-bit integer as typed: leading blanks skipped; a signed decimal number in range,
// or one to eight hexadecimal digits after "$", "x", "X", "0x" or "0X", any 32-bit pattern
// ("0xffffffff" is -1). Nothing may follow the number. False, value untouched, otherwise.
bool ParseInteger(const std::string& text, std::int32_t& value);
// "'ten' is not a valid integer value".
std::string ConversionError(const std::string& text);

// The script choices: item 0 "None", item i >= 1 the name of line i - 1 of the scripts list,
// which stands for script number i - 1.
std::vector<std::string> ScriptItems(const TextList& scripts);
// The description of script item i: empty for item 0 and for an item without a line.
std::string ScriptItemDescription(const TextList& scripts, int item);
// The same of the workspace's scripts list (none before the lists are loaded), as UTF-8 texts
// in the code page in use.
std::vector<std::string> ScriptChoices(const Workspace& workspace);
std::string ScriptChoiceDescription(const Workspace& workspace, int item);

}  // namespace hexlor
