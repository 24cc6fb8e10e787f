#pragma once

#include <string>

namespace hexlor {

// Game texts are single-byte texts: names and messages in the Windows-1252 ("ANSI") code
// page, some message files in code page 437 ("OEM").

// Upper-cases one Windows-1252 character (accented letters included).
char AnsiUpper(char c);
std::string AnsiUpper(std::string text);

// Converts a code page 437 text to Windows-1252 in place, up to its first zero byte.
// Characters that Windows-1252 lacks become their nearest look-alike.
void OemToAnsiInPlace(char* text);

}  // namespace hexlor
