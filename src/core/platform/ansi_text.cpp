/*
 * Helpers for single-byte game texts: a Windows-1252 upper-case table built at compile time, a
 * comparison that folds only ASCII letters, and an in-place code page 437 to Windows-1252
 * conversion that maps each byte from 0x80 up through a 128-entry table.
 */
#include "core/platform/ansi_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace hexlor {
namespace {

constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
  std::array<std::uint8_t, 256> table{};
  // The table starts as the identity, so digits, punctuation and uncased high bytes map to
  // themselves.
  for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 32);
  // Accented lower-case letters lie 32 above their capitals, for example 0xE9 maps to 0xC9.
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) table[c] = static_cast<std::uint8_t>(c - 32);  // 0xF7 is the division sign
  }
  table[0x9A] = 0x8A;  // s caron
  table[0x9C] = 0x8C;  // oe ligature
  table[0x9E] = 0x8E;  // z caron
  table[0xFF] = 0x9F;  // y diaeresis
  return table;
}

constexpr std::array<std::uint8_t, 256> kUpper = MakeUpperTable();

// Code page 437 bytes 0x80..0xFF in Windows-1252. Box drawing, shades and Greek letters,
// which Windows-1252 lacks, become ASCII look-alikes.
constexpr std::uint8_t kOemHigh[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 'P',  0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAC, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    '#',  '#',  '#',  '|',  '+',  '+',  '+',  '+',  '+',  '+',  '|',  '+',  '+',  '+',  '+',  '+',
    '+',  '+',  '+',  '+',  '-',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '-',  '+',  '+',
    '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '#',  '#',  '#',  '#',  '#',
    'a',  0xDF, 'G',  'p',  'S',  's',  0xB5, 't',  'F',  'T',  'O',  'd',  '8',  'f',  'e',  'n',
    '=',  0xB1, '=',  '=',  '(',  ')',  0xF7, '~',  0xB0, 0xB7, 0xB7, 'v',  'n',  0xB2, '#',  0xA0,
};

}  // namespace

// The cast through uint8_t makes bytes from 0x80 up index 128..255 rather than a negative
// position.
char AnsiUpper(char c) { return static_cast<char>(kUpper[static_cast<std::uint8_t>(c)]); }

// The text is taken by value and its upper-cased copy is returned.
std::string AnsiUpper(std::string text) {
  for (char& c : text) c = AnsiUpper(c);
  return text;
}

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
  };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // The result is the difference of the folded unsigned bytes. "ab" against "aC" gives 98 - 99 =
    // -1. Letters outside ASCII are not folded, so two accented forms that differ only in case
    // still differ.
    if (lower(a[i]) != lower(b[i])) return lower(a[i]) - lower(b[i]);
  }
  // When one text is a prefix of the other, the shorter one comes first: "ab" before "abc" gives
  // -1.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// text must point to a zero-terminated string. Bytes below 0x80 are left as they are.
void OemToAnsiInPlace(char* text) {
  for (; *text != '\0'; ++text) {
    auto byte = static_cast<std::uint8_t>(*text);
    if (byte >= 0x80) *text = static_cast<char>(kOemHigh[byte - 0x80]);
  }
}

}  // namespace hexlor
