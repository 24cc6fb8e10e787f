#include "core/platform/machine_settings.h"

#include <windows.h>

#include "core/platform/system_message_windows.h"
#include "core/platform/utf16.h"

namespace hexlor {
namespace {

// One view of the registry: kMissing when the key or the value is not there (or the value is
// not a string).
SettingsResult ReadView(const std::wstring& key, const std::wstring& name, REGSAM view) {
  HKEY opened = nullptr;
  LONG code = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened);
  if (code == ERROR_FILE_NOT_FOUND) return {};
  if (code != ERROR_SUCCESS) return {SettingsResult::Status::kError, "", SystemMessage(code)};
  DWORD type = 0, bytes = 0;
  code = ::RegQueryValueExW(opened, name.c_str(), nullptr, &type, nullptr, &bytes);
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  if (code == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    code = ::RegQueryValueExW(opened, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(value.data()), &bytes);
  }
  ::RegCloseKey(opened);
  if (code == ERROR_FILE_NOT_FOUND) return {};
  if (code != ERROR_SUCCESS) return {SettingsResult::Status::kError, "", SystemMessage(code)};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  // The stored string may or may not end with its terminating zero.
  value.resize(bytes / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return {SettingsResult::Status::kOk, Utf8(value), ""};
}

}  // namespace

SettingsResult ReadMachineSetting(const std::string& key, const std::string& name) {
  const std::wstring wideKey = Utf16(key), wideName = Utf16(name);
  SettingsResult result = ReadView(wideKey, wideName, KEY_WOW64_64KEY);
  if (result.status != SettingsResult::Status::kMissing) return result;
  return ReadView(wideKey, wideName, KEY_WOW64_32KEY);
}

}  // namespace hexlor
