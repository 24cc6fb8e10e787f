/*
 * Checks that QtSettingsStore keeps settings in ini files under the directory it is given, split
 * into a folder and a file per key, so that a second store on the same directory reads back what
 * the first wrote. It also checks that a key the store does not map is reported missing, and that
 * a write that cannot create its folder is an error whose message names the file.
 */
#include "qt/qt_settings_store.h"

#include <gtest/gtest.h>

#include "core/data/utilities.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

TEST(QtSettingsStoreTest, KeysBecomeOrganisationApplicationAndGroup) {
  test::TempDir dir;
  QtSettingsStore store(dir.Path().string());
  EXPECT_EQ(store.Read(kEditorKey, "GamePath").status, SettingsResult::Status::kMissing);
  EXPECT_EQ(store.Write(kEditorKey, "GamePath", "/games/ashvale").status,
            SettingsResult::Status::kOk);
  EXPECT_EQ(store.Write(kGameKey, "DestPath", "/opt/ashvale2").status,
            SettingsResult::Status::kOk);

  // A second store on the same directory must find the values, so they have reached disk rather
  // than staying only in the first store.
  QtSettingsStore reopened(dir.Path().string());
  EXPECT_EQ(reopened.Read(kEditorKey, "GamePath").value, "/games/ashvale");
  EXPECT_EQ(reopened.Read(kGameKey, "DestPath").value, "/opt/ashvale2");
  EXPECT_NE(test::ReadFileBytes(dir.File("Orrel/hexlor.ini")).find("GamePath=/games/ashvale"),
            std::string::npos);
  EXPECT_NE(test::ReadFileBytes(dir.File("Halvorn/Ashvale2.ini")).find("[1.0]"),
            std::string::npos);
  // A key outside the ones the store maps is refused as missing on write, not created.
  EXPECT_EQ(store.Write("HARDWARE\\x\\y", "v", "1").status, SettingsResult::Status::kMissing);
}

TEST(QtSettingsStoreTest, UnwritableSettingsAreAnError) {
  test::TempDir dir;
  // A plain file named like the organisation folder stops the folder from being created.
  dir.Write("Orrel", "a file where the folder should be");
  QtSettingsStore store(dir.Path().string());
  const SettingsResult result = store.Write(kEditorKey, "GamePath", "/x");
  EXPECT_EQ(result.status, SettingsResult::Status::kError);
  EXPECT_NE(result.message.find("hexlor.ini"), std::string::npos) << result.message;
}

}  // namespace
}  // namespace hexlor
