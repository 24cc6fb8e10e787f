/*
 * Turns a Windows error code into the system's own message text in UTF-8, with trailing line
 * breaks removed, or into a numbered "System error" text when the system has no message for it.
 */
#include "core/platform/system_message_windows.h"

#include <windows.h>

#include "core/platform/utf16.h"

namespace hexlor {

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length == 0 ? L"System error " + std::to_wstring(code) + L"."
                                     : std::wstring(text, length);
  ::LocalFree(text);
  // System messages end in a CR LF pair; both characters are stripped from the back.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  return Utf8(message);
}

}  // namespace hexlor
