#pragma once

#include <string>
#include <string_view>

namespace hexlor {

// Game texts are single-byte texts: names and messages in the Windows-1252 ("ANSI") code
// page, some message files in code page 437 ("OEM").

// Upper-cases one Windows-1252 character (accented letters included).
char AnsiUpper(char c);
std::string AnsiUpper(std::string text);

// Compares two texts byte by byte as unsigned values, with ASCII letters folded to lower
// case: negative, zero or positive as a is before, equal to or after b.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);

// Converts a code page 437 text to Windows-1252 in place, up to its first zero byte.
// Characters that Windows-1252 lacks become their nearest look-alike.
void OemToAnsiInPlace(char* text);

}  // namespace hexlor
