// What the platform layer does on Windows only: file attributes, the system's own letter
// case rules, the registry and the user's local application data folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>

#include "core/platform/environment.h"
#include "core/platform/file.h"
#include "core/platform/machine_settings.h"
#include "core/platform/path_lookup.h"
#include "core/platform/utf16.h"
#include "core/platform/utf8_path.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

// Paths are UTF-8, so they pass through Utf16 to the wide API. A missing file yields
// INVALID_FILE_ATTRIBUTES.
DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(Utf16(path).c_str()); }

TEST(FileTest, AtomicWriteKeepsAttributesAndLeavesReadOnlyFilesAlone) {
  test::TempDir dir;
  const std::string hidden = dir.Write("hidden.map", "old");
  ASSERT_TRUE(::SetFileAttributesW(Utf16(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
  // The replacement must carry the hidden bit over to the new contents.
  ASSERT_TRUE(WriteFileAtomically(hidden, "new", 3));
  EXPECT_EQ(test::ReadFileBytes(hidden), "new");
  EXPECT_NE(AttributesOf(hidden) & FILE_ATTRIBUTE_HIDDEN, 0u);

  const std::string locked = dir.Write("locked.map", "old");
  ASSERT_TRUE(::SetFileAttributesW(Utf16(locked).c_str(), FILE_ATTRIBUTE_READONLY));
  // A read-only target makes the write fail and keeps the old bytes.
  EXPECT_FALSE(WriteFileAtomically(locked, "new", 3));
  EXPECT_EQ(test::ReadFileBytes(locked), "old");
  // Only hidden.map and locked.map may remain; a temporary file from either write would make
  // three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
      << "no temporary file is left beside the targets";
  ::SetFileAttributesW(Utf16(locked).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The file system matches letter case itself, accented letters included.
TEST(PathLookupTest, LeavesLetterCaseToTheFileSystem) {
  test::TempDir dir;
  dir.Write("Art/\xC3\x89" "cran.FRM", "frame");
  std::string bytes;
  // The lower-case request finds the file written with a capital accented letter, because the
  // system folds the case.
  EXPECT_TRUE(ReadWholeFile(FindPathIgnoringCase(dir.File("art\\\xC3\xA9" "cran.frm")), bytes));
  EXPECT_EQ(bytes, "frame");
  EXPECT_EQ(NativePath("C:/Games/Ashvale\\data"), "C:\\Games\\Ashvale\\data");
  EXPECT_EQ(JoinNativePath("C:\\Games\\Ashvale", "data"), "C:\\Games\\Ashvale\\data");
  // A separator already ending the folder is not doubled, and the forward slashes stay as given.
  EXPECT_EQ(JoinNativePath("C:/Games/", "data"), "C:/Games/data");
}

// A key of HKEY_LOCAL_MACHINE made for one test in one view of the registry, removed after it.
class MachineKey {
 public:
  // The view flag is added to the access mask so the key is made in the 64-bit or the 32-bit
  // registry. created_ records whether cleanup is owed.
  MachineKey(const std::wstring& key, REGSAM view) : key_(key), view_(view) {
    created_ = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                 KEY_SET_VALUE | view, nullptr, &handle_, nullptr) == ERROR_SUCCESS;
  }
  ~MachineKey() {
    // A key that was never made has no handle to close and nothing to delete.
    if (!created_) return;
    ::RegCloseKey(handle_);
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str());
    ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), view_, 0);
  }
  bool Created() const { return created_; }
  // The size counts the terminating null, in bytes: a 5-character value takes (5 + 1) * 2 = 12
  // bytes.
  void Set(const std::wstring& name, const std::wstring& value, DWORD type = REG_SZ) {
    ::RegSetValueExW(handle_, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }

 private:
  std::wstring key_;
  REGSAM view_;
  HKEY handle_ = nullptr;
  bool created_ = false;
};

// Installers record their folder under HKEY_LOCAL_MACHINE; a 32-bit installer's value lies in
// the registry's 32-bit view.
TEST(MachineSettingsTest, ReadsStringsOfEitherRegistryView) {
  // A random number in the key name keeps separate runs from meeting each other's keys.
  const std::string key = "SOFTWARE\\Hexlor tests " + std::to_string(std::random_device{}());
  for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
    MachineKey machine(Utf16(key + "\\1.0"), view);
    // Writing HKEY_LOCAL_MACHINE needs administrator rights; when the key cannot be made, the test
    // is skipped rather than failed.
    if (!machine.Created()) GTEST_SKIP() << "HKEY_LOCAL_MACHINE cannot be written here";
    machine.Set(L"DestPath", L"C:\\Spiele\\Ashvale \u00C4\u5730");
    // A value of binary type, which the reader must not hand back as a string.
    machine.Set(L"Count", L"", REG_BINARY);
    const SettingsResult path = ReadMachineSetting(key + "\\1.0", "DestPath");
    EXPECT_EQ(path.status, SettingsResult::Status::kOk);
    // The wide value read back arrives as UTF-8.
    EXPECT_EQ(path.value, "C:\\Spiele\\Ashvale \xC3\x84\xE5\x9C\xB0");
    EXPECT_EQ(ReadMachineSetting(key + "\\1.0", "Missing").status, SettingsResult::Status::kMissing);
    // A value that exists but is not a string counts as missing.
    EXPECT_EQ(ReadMachineSetting(key + "\\1.0", "Count").status, SettingsResult::Status::kMissing);
    // A subkey that was never made is reported missing in either view.
    EXPECT_EQ(ReadMachineSetting(key + "\\2.0", "DestPath").status,
              SettingsResult::Status::kMissing);
  }
}

TEST(EnvironmentTest, UserDataFolderIsInLocalAppData) {
  const test::ScopedEnvironment local("LOCALAPPDATA", "C:\\Users\\modder\\AppData\\Local");
  // UserDataFolder appends the Hexlor folder to LOCALAPPDATA.
  EXPECT_EQ(UserDataFolder(), "C:\\Users\\modder\\AppData\\Local\\Hexlor");
}

}  // namespace
}  // namespace hexlor
