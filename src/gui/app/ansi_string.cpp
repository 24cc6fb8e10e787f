/*
 * Converts single-byte game text to a QString one byte at a time: bytes 0x80..0x9F are looked up
 * in the 32-entry table at byte - 0x80, and every other byte keeps its value as its code point.
 */
#include "gui/app/ansi_string.h"

namespace hexlor {

QString FromAnsi(const std::string& text) {
  // Windows-1252 is Latin-1 but for 0x80..0x9F.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) {
    // The cast keeps bytes above 0x7F from turning negative where char is signed.
    const auto byte = static_cast<unsigned char>(c);
    out.append(byte >= 0x80 && byte < 0xA0 ? QChar(kHigh[byte - 0x80]) : QChar(byte));
  }
  return out;
}

}  // namespace hexlor
