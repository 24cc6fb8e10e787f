/*
 * Windows answers for the environment: the user data folder comes from LOCALAPPDATA, and a console
 * check decides about standard error.
 */
#include "core/platform/environment.h"

#include <windows.h>

#include "core/platform/utf16.h"

namespace hexlor {

std::string UserDataFolder() {
  // With a null buffer, the call answers the length that is needed, counting the terminating zero.
  const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (length == 0) return {};
  std::wstring folder(length, L'\0');
  // The second call answers the characters copied without the zero, so the resize drops it.
  folder.resize(::GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), length));
  if (folder.empty()) return {};
  return Utf8(folder) + "\\Hexlor";
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  // Only a console handle passes, so a redirected pipe or file counts as no terminal.
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace hexlor
