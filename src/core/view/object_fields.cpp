/*
 * Supplies the texts and conversions of the object properties window. Fixed tables give the names
 * of a record's 4-byte words, one caption per object kind and one caption per flag bit.
 * FieldRowNames joins the common rows with as many of the kind's rows as the record size allows.
 * Raw words are shown through HexValue, DecimalValue and WordMeaning, and typed text is read back
 * by ParseInteger, which picks hexadecimal or decimal from the prefix. The script choices put
 * "None" before the workspace's script list, so item i stands for line i - 1.
 */
#include "core/view/object_fields.h"

#include <algorithm>
#include <cstdio>

#include "core/data/utilities.h"
#include "core/map/object_flags.h"

namespace hexlor {
namespace {

// The number of entries in kTexts; a kind whose value lies outside 0..16 gets the empty texts
// instead.
constexpr int kKinds = 17;
// Words of every record whose meaning is known.
constexpr std::size_t kFlagsOffset = 0x24;
constexpr std::size_t kLightRadiusOffset = 0x34;
constexpr std::size_t kLightIntensityOffset = 0x38;
// These are the upper ends that WordMeaning names as the ranges of the light words; a larger value
// is only reported as beyond the range, never changed.
constexpr std::uint32_t kMaxLightRadius = 8;
constexpr std::uint32_t kFullLight = 65536;

// There is one caption per 4-byte word from 0x00 to 0x54, in offset order, and FieldRowNames
// always starts with all 22 of them.
constexpr const char* kCommonRows[kCommonFieldRows] = {"[0x00] Unknown1",
                                                       "[0x04] Object Position",
                                                       "[0x08] X offset",
                                                       "[0x0C] Y offset",
                                                       "[0x10] Unknown4",
                                                       "[0x14] Unknown5",
                                                       "[0x18] Frame Number",
                                                       "[0x1C] Object direction",
                                                       "[0x20] Object FRM ID",
                                                       "[0x24] Unknown Flags",
                                                       "[0x28] Level",
                                                       "[0x2C] Proto ID",
                                                       "[0x30] Unknown6",
                                                       "[0x34] Unknown7",
                                                       "[0x38] Unknown8",
                                                       "[0x3C] Unknown9",
                                                       "[0x40] PID of Map Scripts",
                                                       "[0x44] Map script ID",
                                                       "[0x48] Sub Items",
                                                       "[0x4C] Unknown10",
                                                       "[0x50] Unknown11",
                                                       "[0x54] Unknown12"};

// The caption of a kind and the row names of its words after the common ones, starting at 0x58.
struct KindTexts {
  const char* caption;
  std::vector<const char*> rows;
};

// Entry i of kTexts belongs to the ObjectKind of value i, so the table's order must follow the
// enumeration. The tables are built once, on the first call. A value outside 0..16, such as kNone,
// gets kNoKind: an empty caption and no rows.
const KindTexts& TextsOf(ObjectKind kind) {
  static const std::vector<const char*> kUnknown1 = {"[0x58] Unknown1"};
  static const std::vector<const char*> kTwoUnknown = {"[0x58] Unknown1", "[0x5C] Unknown2"};
  static const KindTexts kTexts[kKinds] = {
      {"Type: ITEMS; SubType: Armor", {}},
      {"Type: ITEMS; SubType: Container", {}},
      {"Type: ITEMS; SubType: Drug", {}},
      {"Type: ITEMS; SubType: Weapon", {"[0x58] Ammo count", "[0x5C] Ammo proto ID"}},
      {"Type: ITEMS; SubType: Ammo", {"[0x58] Amount of ammo"}},
      {"Type: ITEMS; SubType: Misc", kUnknown1},
      {"Type: ITEMS; SubType: Key", kUnknown1},
      {"Type: CRITTERS",
       {"[0x58] Unknown1", "[0x5C] Unknown2", "[0x60] Unknown3", "[0x64] Unknown4",
        "[0x68] Critter AI", "[0x6C] Group ID", "[0x70] Unknown5", "[0x74] Hit points",
        "[0x78] Unknown6", "[0x7C] Unknown7"}},
      {"Type: SCENERY; SubType: Portal", kUnknown1},
      {"Type: SCENERY; SubType: Stairs", kTwoUnknown},
      {"Type: SCENERY; SubType: Elevator", kTwoUnknown},
      {"Type: SCENERY; SubType: Ladder Down", kTwoUnknown},
      {"Type: SCENERY; SubType: Ladder Up", kTwoUnknown},
      {"Type: SCENERY; SubType: Generic", {}},
      {"Type: WALLS", {}},
      {"Type: MISC; SubType: Exit Grid",
       {"[0x58] Map ID", "[0x5C] Player position", "[0x60] Map elevation",
        "[0x64] Player direction"}},
      {"Type: MISC; SubType: Generic", {}},
  };
  static const KindTexts kNoKind = {"", {}};
  const int index = static_cast<int>(kind);
  return index >= 0 && index < kKinds ? kTexts[index] : kNoKind;
}

// Indexed by bit number: entry n is the caption of bit n.
constexpr const char* kFlagCaptions[kFlagCount] = {
    "Don't show",  "Flag2",          "Show 1 time", "Send to back", "Haven't block", "Obj is light",
    "Flag7",       "Flag8",          "Flag9",       "Flag10",       "Flag11",        "Flag12",
    "Hide border", "Flag14",         "Red pallete", "Solid object", "Night light",   "Transp 25%",
    "Transp 50%",  "Yellow pallete", "Flag21",      "Flag22",       "Flag23",        "Flag24",
    "Flag25",      "Flag26",         "Flag27",      "Flag28",       "Flag29",        "Flag30",
    "Flag31",      "Flag32"};

// Gives the digit's value 0..15, or -1 for any character that is not a hexadecimal digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the hexadecimal prefix at position i, 0 when there is none.
std::size_t HexPrefix(const std::string& text, std::size_t i) {
  if (i >= text.size()) return 0;
  // "$12", "x12" and "X12" have a 1-character prefix and "0x12" a 2-character one; a lone "0" or
  // "012" has none and is read as decimal.
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') return 1;
  if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    return 2;
  }
  return 0;
}

bool ParseHex(const std::string& text, std::size_t i, std::int32_t& value) {
  // Every character from i to the end must be a digit, so trailing text fails, and at most eight
  // digits are taken so the number fits 32 bits. Example: "ffffffff" builds 0xFFFFFFFF, which is
  // stored as -1.
  const std::size_t digits = text.size() - i;
  if (digits == 0 || digits > 8) return false;
  std::uint32_t number = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    number = number << 4 | static_cast<std::uint32_t>(digit);
  }
  value = static_cast<std::int32_t>(number);
  return true;
}

bool ParseDecimal(const std::string& text, std::size_t i, std::int32_t& value) {
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i == text.size()) return false;
  // After the sign is skipped, the limit allows 2147483648 only for a negative number, so
  // "-2147483648" fits while "2147483648" fails.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
    // The limit is checked after each digit, so the 64-bit sum cannot overflow however many digits
    // are typed.
    if (number > limit) return false;
  }
  // The value is written only on success; every failing path returns before this line.
  value = static_cast<std::int32_t>(negative ? -number : number);
  return true;
}

}  // namespace

// Example: a weapon record of 96 bytes has (96 - 88) / 4 = 2 extra words, so both ammo rows are
// added. A record at or under the common size adds none, and a size with more words than the kind
// has rows is capped at its row count.
std::vector<std::string> FieldRowNames(ObjectKind kind, std::uint32_t recordSize) {
  std::vector<std::string> names(std::begin(kCommonRows), std::end(kCommonRows));
  const std::vector<const char*>& rows = TextsOf(kind).rows;
  const std::size_t extra =
      recordSize > CObjSet::kCommonSize ? (recordSize - CObjSet::kCommonSize) / 4 : 0;
  names.insert(names.end(), rows.begin(), rows.begin() + std::min(extra, rows.size()));
  return names;
}

const char* KindCaption(ObjectKind kind) {
  return TextsOf(kind).caption;
}

const char* FlagCaption(int bit) {
  return bit >= 0 && bit < kFlagCount ? kFlagCaptions[bit] : "";
}

// Tick n sets bit n. Example: ticks 0 and 5 give 0x21.
std::uint32_t FlagsFromTicks(const std::array<bool, kFlagCount>& ticks) {
  std::uint32_t flags = 0;
  for (int bit = 0; bit < kFlagCount; ++bit) {
    if (ticks[bit]) flags |= 1u << bit;
  }
  return flags;
}

std::array<bool, kFlagCount> TicksFromFlags(std::uint32_t flags) {
  std::array<bool, kFlagCount> ticks{};
  for (int bit = 0; bit < kFlagCount; ++bit) ticks[bit] = (flags >> bit & 1u) != 0;
  return ticks;
}

std::string HexValue(std::uint64_t value) {
  char text[24];
  // The .8 precision pads to at least eight digits, so 4772 gives 0x000012a4; values beyond 32
  // bits print more digits.
  std::snprintf(text, sizeof text, "0x%.8llx", static_cast<unsigned long long>(value));
  return text;
}

std::string DecimalValue(std::uint32_t value) {
  // The word is reinterpreted as signed, so 0xFFFFFFFF shows as -1.
  return std::to_string(static_cast<std::int32_t>(value));
}

std::string WordMeaning(std::size_t offset, std::uint32_t value) {
  switch (offset) {
    // Example: 1 gives "light radius: 1 hex", and 9 gives "light radius: 9 hexes (beyond 0 to 8)".
    case kLightRadiusOffset:
      return "light radius: " + std::to_string(value) + (value == 1 ? " hex" : " hexes") +
             (value > kMaxLightRadius ? " (beyond 0 to 8)" : "");
    case kLightIntensityOffset:
      return "light intensity: " + std::to_string(value) +
             (value == kFullLight ? " (full light)" : value > kFullLight ? " (beyond 0 to 65536)" : "");
    // Joins, with ", " and in table order, the names of every kObjectFlagNames entry whose bits
    // meet the value; the result is empty when none match.
    case kFlagsOffset: {
      std::string names;
      for (const ObjectFlagName& flag : kObjectFlagNames) {
        if ((value & flag.bit) != 0) names += (names.empty() ? "" : ", ") + std::string(flag.name);
      }
      return names;
    }
    default: return {};
  }
}

std::string FlagTip(int bit) {
  if (bit < 0 || bit >= kFlagCount) return {};
  // Takes the first table entry whose bit is exactly this single bit; the meaning is added in
  // parentheses only when it is not empty.
  for (const ObjectFlagName& flag : kObjectFlagNames) {
    if (flag.bit != 1u << bit) continue;
    const std::string meaning = *flag.meaning != '\0' ? std::string(" (") + flag.meaning + ")" : "";
    return HexValue(flag.bit) + " " + flag.name + meaning;
  }
  return {};
}

std::string HowTyped(const std::string& text) {
  std::int32_t value = 0;
  // A text that ParseInteger rejects is reported as such; otherwise the value is echoed in the
  // other base. "0x1e" gives "read as hexadecimal: 30", and "30" gives "read as decimal:
  // 0x0000001e".
  if (!ParseInteger(text, value)) return "not a number";
  // ParseInteger succeeded, so a non-blank character exists and first is a valid position.
  const std::size_t first = text.find_first_not_of(" \t");
  return HexPrefix(text, first) != 0 ? "read as hexadecimal: " + DecimalValue(static_cast<std::uint32_t>(value))
                                     : "read as decimal: " + HexValue(static_cast<std::uint32_t>(value));
}

std::string PropertiesCaption(std::size_t fileOffset) {
  return "Properties [" + HexValue(fileOffset) + "]";
}

bool ParseInteger(const std::string& text, std::int32_t& value) {
  std::size_t i = text.find_first_not_of(" \t");
  // Empty or all-blank text reads no number.
  if (i == std::string::npos) return false;
  const std::size_t prefix = HexPrefix(text, i);
  // The prefix decides the base. A prefix sends the rest to ParseHex; otherwise ParseDecimal reads
  // from the first non-blank character, sign included.
  return prefix != 0 ? ParseHex(text, i + prefix, value) : ParseDecimal(text, i, value);
}

std::string ConversionError(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}

std::vector<std::string> ScriptItems(const TextList& scripts) {
  // Item 0 "None" shifts every script by one, so item i names line i - 1.
  std::vector<std::string> items{"None"};
  for (const std::string& line : scripts) items.push_back(CUtilites::ScriptName(line));
  return items;
}

std::string ScriptItemDescription(const TextList& scripts, int item) {
  // Item 0, negative items and items past the end of the list give empty text.
  if (item < 1 || static_cast<std::size_t>(item) > scripts.size()) return {};
  return CUtilites::ScriptDescription(scripts[static_cast<std::size_t>(item) - 1]);
}

namespace {

// Until the workspace has its lists, the empty static list is used, so the choices are only
// "None".
const TextList& ScriptsOf(const Workspace& workspace) {
  static const TextList kNoScripts;
  return workspace.lists ? workspace.lists->ScriptList() : kNoScripts;
}

}  // namespace

std::vector<std::string> ScriptChoices(const Workspace& workspace) {
  std::vector<std::string> items = ScriptItems(ScriptsOf(workspace));
  // Each item, "None" included, is converted through the workspace's GameText.
  for (std::string& item : items) item = workspace.GameText(item);
  return items;
}

std::string ScriptChoiceDescription(const Workspace& workspace, int item) {
  return workspace.GameText(ScriptItemDescription(ScriptsOf(workspace), item));
}

}  // namespace hexlor
