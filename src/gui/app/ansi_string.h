#pragma once

#include <QString>
#include <string>

namespace hexlor {

// The game's texts are single-byte Windows-1252; widgets show them as Unicode.
QString FromAnsi(const std::string& text);

}  // namespace hexlor
