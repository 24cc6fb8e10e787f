#pragma once

#include <string>

namespace hexlor {

// What the program learns from the system it runs on.

// The folder for this user's own data of the program, such as the log when the program's
// folder cannot be written: "$XDG_DATA_HOME/Hexlor" (by default "~/.local/share/Hexlor"), on
// Windows "%LOCALAPPDATA%\Hexlor". Empty when the system names no such place.
std::string UserDataFolder();

// Whether standard error goes to a terminal (a console on Windows), where a progress line
// that rewrites itself makes sense.
bool StandardErrorIsTerminal();

}  // namespace hexlor
