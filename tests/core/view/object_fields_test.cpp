// The texts and conversions of the object properties window.
#include "core/view/object_fields.h"

#include <gtest/gtest.h>

#include <climits>

namespace hexlor {
namespace {

// Tests the free functions that turn an object record into the properties window's texts and back:
// row captions per object kind and record size, kind and flag captions, the flag tick boxes,
// eight-digit hexadecimal values, parsing of typed integers, and the script drop-down items. Each
// function is called directly with literal inputs, so the tests share no state and may run in any
// order.
TEST(ObjectFieldsTest, RowsAreTheCommonOnesThenAsManyKindRowsAsTheRecordHolds) {
  // One table row: a kind, its record size in bytes, the row count that size should yield and the
  // caption of the final row.
  struct Case {
    ObjectKind kind;
    std::uint32_t recordSize;
    std::size_t rows;
    const char* last;
  };
  // Each caption carries its field's byte offset, four bytes a row: 96 bytes give 24 rows, the
  // last at 23 × 4 = 0x5C. kNone with a zero size still yields 22 rows, ending like the armor's.
  const Case cases[] = {
      {ObjectKind::kWeapon, 96, 24, "[0x5C] Ammo proto ID"},
      {ObjectKind::kArmor, 88, 22, "[0x54] Unknown12"},
      {ObjectKind::kAmmunition, 92, 23, "[0x58] Amount of ammo"},
      {ObjectKind::kCritter, 128, 32, "[0x7C] Unknown7"},
      {ObjectKind::kExitGrid, 104, 26, "[0x64] Player direction"},
      {ObjectKind::kLadderUp, 96, 24, "[0x5C] Unknown2"},
      {ObjectKind::kLadderDown, 92, 23, "[0x58] Unknown1"},  // the older game's ladder
      {ObjectKind::kNone, 0, 22, "[0x54] Unknown12"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names = FieldRowNames(c.kind, c.recordSize);
    // ASSERT stops the test on a wrong count, so the index reads below never run past a short
    // vector.
    ASSERT_EQ(names.size(), c.rows) << ObjectKindName(c.kind);
    EXPECT_EQ(names.back(), c.last) << ObjectKindName(c.kind);
    // Offsets follow the row index whatever the kind: row 9 sits at 9 × 4 = 0x24 and row 17 at 17
    // × 4 = 0x44.
    EXPECT_EQ(names[0], "[0x00] Unknown1");
    EXPECT_EQ(names[9], "[0x24] Unknown Flags");
    EXPECT_EQ(names[17], "[0x44] Map script ID");
  }
  // The kind rows differ at the same offset: 0x58 is the weapon's ammo count but the ammunition's
  // amount of ammo.
  EXPECT_EQ(FieldRowNames(ObjectKind::kWeapon, 96)[22], "[0x58] Ammo count");
  EXPECT_EQ(FieldRowNames(ObjectKind::kCritter, 128)[29], "[0x74] Hit points");
}

TEST(ObjectFieldsTest, KindAndFlagCaptions) {
  // Items and scenery add a subtype after the type; critters have none, and kNone gives the empty
  // string.
  EXPECT_STREQ(KindCaption(ObjectKind::kWeapon), "Type: ITEMS; SubType: Weapon");
  EXPECT_STREQ(KindCaption(ObjectKind::kCritter), "Type: CRITTERS");
  EXPECT_STREQ(KindCaption(ObjectKind::kLadderDown), "Type: SCENERY; SubType: Ladder Down");
  EXPECT_STREQ(KindCaption(ObjectKind::kGenericMisc), "Type: MISC; SubType: Generic");
  EXPECT_STREQ(KindCaption(ObjectKind::kNone), "");
  // Bits 0 to 31 each have a caption; -1 and 32 lie outside and yield an empty string instead of
  // failing.
  const std::pair<int, const char*> flags[] = {{0, "Don't show"},
                                               {1, "Flag2"},
                                               {4, "Haven't block"},
                                               {5, "Obj is light"},
                                               {12, "Hide border"},
                                               {15, "Solid object"},
                                               {19, "Yellow pallete"},
                                               {31, "Flag32"},
                                               {-1, ""},
                                               {32, ""}};
  for (const auto& [bit, caption] : flags) EXPECT_STREQ(FlagCaption(bit), caption) << bit;
}

TEST(ObjectFieldsTest, FlagsAndTicksConvertBothWays) {
  // 0x20 is bit 5 alone, so only tick 5 is set.
  std::array<bool, kFlagCount> ticks = TicksFromFlags(0x20);
  for (int bit = 0; bit < kFlagCount; ++bit) EXPECT_EQ(ticks[bit], bit == 5) << bit;
  ticks[15] = true;  // "Solid object"
  // Ticking bit 15 adds 0x8000 to the original 0x20, giving 0x8020.
  EXPECT_EQ(FlagsFromTicks(ticks), 0x8020u);
  // Round trips with no bits, the lowest, the highest, all of them and a mixed pattern show no bit
  // is lost or shifted either way.
  for (std::uint32_t flags : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
    EXPECT_EQ(FlagsFromTicks(TicksFromFlags(flags)), flags);
  }
}

TEST(ObjectFieldsTest, ValuesAndCaptionsShowEightLowerCaseDigits) {
  // Values are padded to eight digits after 0x, and upper-case digits come out lower case.
  EXPECT_EQ(HexValue(static_cast<std::uint32_t>(-1)), "0xffffffff");
  EXPECT_EQ(HexValue(10), "0x0000000a");
  EXPECT_EQ(HexValue(0xABCDEF01u), "0xabcdef01");
  // 4772 is 0x12A4, shown padded inside the caption.
  EXPECT_EQ(PropertiesCaption(4772), "Properties [0x000012a4]");
}

TEST(ObjectFieldsTest, ParseIntegerReadsDecimalAndPrefixedHexadecimal) {
  // Hexadecimal takes a $, x or 0x prefix in either case; eight hex digits are read as the 32-bit
  // pattern, so 0xffffffff becomes -1 and $80000000 becomes INT_MIN.
  const std::pair<const char*, std::int32_t> accepted[] = {
      {"10", 10},
      {"$A", 10},
      {"xa", 10},
      {"0XA", 10},
      {"X0a", 10},
      {"0x0000000a", 10},
      {"  -5", -5},
      {"\t+7", 7},
      {"0", 0},
      {"007", 7},
      {"0xffffffff", -1},
      {"$80000000", INT_MIN},
      {"-2147483648", INT_MIN},
      {"2147483647", INT_MAX},
      {"40000", 40000},
  };
  for (const auto& [text, expected] : accepted) {
    std::int32_t value = 99;
    EXPECT_TRUE(ParseInteger(text, value)) << text;
    EXPECT_EQ(value, expected) << text;
  }
  // Refused: trailing or inner blanks, a prefix or sign with no digits, a sign before a prefix,
  // nine hex digits, decimals outside 32 bits and exponents.
  const char* refused[] = {"ten",        "",
                           "   ",        "10 ",
                           "1 0",        "0x",
                           "$",          "-",
                           "-$A",        "0x123456789",
                           "2147483648", "-2147483649",
                           "1e3",        "0x1g",
                           "x-1",        "99999999999999999999"};
  for (const char* text : refused) {
    std::int32_t value = 99;
    EXPECT_FALSE(ParseInteger(text, value)) << '"' << text << '"';
    // A refused text must leave the output untouched, so the sentinel 99 survives.
    EXPECT_EQ(value, 99) << text;
  }
  EXPECT_EQ(ConversionError("ten"), "'ten' is not a valid integer value");
}

TEST(ObjectFieldsTest, ScriptItemsStartWithNoneAndStandForScriptNumberMinusOne) {
  const TextList scripts = {"gate.int ; Town gate # local_vars=2", "  bell.int;Bell tower",
                            "lamp.int", "odd.int # vars ; late"};
  // Each item is the line's text before ';', trimmed; a '#' ahead of the ';' stays in, and a line
  // without ';' is kept whole.
  EXPECT_EQ(ScriptItems(scripts), (std::vector<std::string>{"None", "gate.int", "bell.int",
                                                            "lamp.int", "odd.int # vars"}));
  EXPECT_EQ(ScriptItems({}), std::vector<std::string>{"None"});
  // Item k describes line k − 1; item 0 and indices past either end give "". Only the first line
  // yields its part after ';' with the '#' remark dropped; the others come back whole, leading
  // blanks trimmed.
  const std::pair<int, const char*> descriptions[] = {{0, ""},
                                                      {1, "Town gate"},
                                                      {2, "bell.int;Bell tower"},
                                                      {3, "lamp.int"},
                                                      {4, "odd.int # vars ; late"},
                                                      {5, ""},
                                                      {-1, ""}};
  for (const auto& [item, description] : descriptions) {
    EXPECT_EQ(ScriptItemDescription(scripts, item), description) << item;
  }
}

}  // namespace
}  // namespace hexlor
