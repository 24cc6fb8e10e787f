#pragma once

#include <string>

namespace hexlor {

// Windows only. The program keeps paths and texts in UTF-8; the Windows calls take them as
// UTF-16, so that names outside the ANSI code page work. Bytes that are not UTF-8 become
// U+FFFD (and name no file).
std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

}  // namespace hexlor
