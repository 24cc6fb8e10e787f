/*
 * Tests how CUtilites finds the game and data folders from settings, reports settings failures,
 * and opens resources. ResourceLookupTest builds a game folder with three archives written by
 * DatWriter and a data folder with one loose file. It reads them through the OpenResource,
 * ResourceSize, ReadResource, ResourceSource and CloseResource handle calls. Lookup goes loose
 * file, patch archive, master, then critter archive, with names matched in any letter case.
 * Closing an archive entry leaves the archive usable, and archives are opened once from the first
 * game folder seen.
 */
#include "core/data/utilities.h"

#include <gtest/gtest.h>

#include "core/platform/utf8_path.h"
#include "support/test_support.h"
#include "writers/dat_writer.h"

namespace hexlor {
namespace {

void WriteArchive(const std::string& path, int generation,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
  // The archives are written with generation 2 or 1, so the lookups read archives of both
  // generations.
  DatWriter writer(generation);
  for (const auto& [name, data] : entries) writer.Add(name, data, true);
  std::string error;
  // An ASSERT failure inside a void helper only returns from the helper; the calling test goes on.
  ASSERT_TRUE(writer.WriteTo(path, error)) << error;
}

TEST(UtilitiesTest, ReadLocationsFallsBackToTheInstallerFolderAndItsDataFolder) {
  struct Case {
    std::map<std::string, std::string> editor;  // value name -> value
    std::string destPath;
    std::string gamePath;
    std::string dataPath;
  };
  const std::string separator = NativePath("\\");  // "/", or "\\" on Windows
  // Editor values win when present. Otherwise DestPath gives gamePath, and dataPath is DestPath
  // plus "data", with a separator added only if DestPath lacks one. Without DestPath, a missing
  // editor value stays empty.
  const Case cases[] = {
      {{{"GamePath", "/g"}, {"DataPath", "/d"}}, "/installed", "/g", "/d"},
      {{}, "/installed", "/installed", "/installed" + separator + "data"},
      {{}, "/installed" + separator, "/installed" + separator, "/installed" + separator + "data"},
      {{{"DataPath", "/d"}}, "", "", "/d"},
      {{{"DataPath", "C:\\Games\\data"}}, "", "", "C:\\Games\\data"},  // stored values as they are
      {{}, "", "", ""},  // no game: no data folder either
  };
  for (const Case& c : cases) {
    MemorySettingsStore settings;
    // Editor values are stored under kEditorKey and DestPath under kGameKey.
    for (const auto& [name, value] : c.editor) settings.values[{kEditorKey, name}] = value;
    // An empty destPath means no game entry is stored at all.
    if (!c.destPath.empty()) settings.values[{kGameKey, "DestPath"}] = c.destPath;
    test::RecordingPrompts prompts;
    CUtilites utilities(settings, prompts);
    utilities.ReadLocations();
    EXPECT_EQ(utilities.gamePath, c.gamePath);
    EXPECT_EQ(utilities.dataPath, c.dataPath);
    // No prompt is raised for any missing setting.
    EXPECT_TRUE(prompts.messages.empty());
  }
}

TEST(UtilitiesTest, SettingsErrorsAreShownCaptionedError) {
  MemorySettingsStore settings;
  test::RecordingPrompts prompts;
  CUtilites utilities(settings, prompts);
  EXPECT_TRUE(utilities.WriteRegistryString(kEditorKey, "GamePath", "/games/ashvale"));
  EXPECT_EQ(utilities.ReadRegistryString(kEditorKey, "GamePath"), "/games/ashvale");

  // From here every store call fails with this text: the read returns empty and the write false,
  // each raising one prompt.
  settings.failWith = "Access is denied.";
  EXPECT_EQ(utilities.ReadRegistryString(kEditorKey, "GamePath"), "");
  EXPECT_FALSE(utilities.WriteRegistryString(kEditorKey, "GamePath", "/x"));
  // Only the first prompt's text and caption are checked.
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].text, "Access is denied.");
  EXPECT_EQ(prompts.messages[0].caption, "Error");
}

class ResourceLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // color.pal exists in the patch, in master and as a loose file, so removing the loose file
    // shows which archive answers next.
    WriteArchive(game_.File("patch000.dat"), 2,
                 {{"color.pal", "from patch"}, {"scripts\\scripts.lst", "patched.int"}});
    WriteArchive(game_.File("master.dat"), 1,
                 {{"color.pal", "from master"}, {"proto\\items\\items.lst", "00000001.pro"}});
    WriteArchive(game_.File("critter.dat"), 2, {{"art\\critters\\hmjmpsaa.frm", "critter"}});
    data_.Write("color.pal", "loose");
    utilities_.gamePath = game_.Path().string();
    utilities_.dataPath = data_.Path().string();
  }

  std::string Read(const std::string& name, std::string* source = nullptr) {
    const ResourceHandle handle = utilities_.OpenResource(name);
    // The sentinel lets a test tell a failed open apart from an empty resource.
    if (handle == kInvalidResource) return "<nowhere>";
    std::string out(utilities_.ResourceSize(handle), '\0');
    std::uint32_t got = 0;
    EXPECT_TRUE(utilities_.ReadResource(handle, out.data(), static_cast<std::uint32_t>(out.size()), got));
    // Trimmed to the bytes actually delivered.
    out.resize(got);
    // The source is read before closing, while the handle is still valid.
    if (source != nullptr) *source = utilities_.ResourceSource(handle);
    EXPECT_TRUE(utilities_.CloseResource(handle));
    return out;
  }

  test::TempDir game_;
  test::TempDir data_;
  MemorySettingsStore settings_;
  test::RecordingPrompts prompts_;
  CUtilites utilities_{settings_, prompts_};
};

TEST_F(ResourceLookupTest, LooseFileThenPatchThenMasterThenCritter) {
  std::string source;
  EXPECT_EQ(Read("color.pal", &source), "loose");
  EXPECT_EQ(source, data_.File("color.pal"));
  std::filesystem::remove(data_.File("color.pal"));
  // With the loose copy gone, the patch archive answers before master.
  EXPECT_EQ(Read("color.pal", &source), "from patch");
  EXPECT_EQ(source, game_.File("patch000.dat"));
  // Found only in master, although requested in upper case.
  EXPECT_EQ(Read("PROTO\\ITEMS\\ITEMS.LST"), "00000001.pro");
  EXPECT_EQ(Read("art\\critters\\HMJMPSAA.frm", &source), "critter");
  EXPECT_EQ(source, game_.File("critter.dat"));
  // A name found nowhere gives the invalid handle.
  EXPECT_EQ(Read("art\\critters\\missing.frm"), "<nowhere>");
}

TEST_F(ResourceLookupTest, LooseFilesMatchInAnyLetterCase) {
  data_.Write("Art/Items/BOX.FRM", "box");
  EXPECT_EQ(Read("art\\items\\box.frm"), "box");
  // The data folder itself too, as a game folder copied from Windows names it.
  data_.Write("Game/DATA/Color.Pal", "copied");
  // Given in lower case, though the folders were written as Game/DATA.
  utilities_.dataPath = data_.File("game/data");
  EXPECT_EQ(Read("color.pal"), "copied");
}

TEST_F(ResourceLookupTest, ALooseFileRenamedToAnotherLetterCaseIsStillFound) {
  data_.Write("Art/Items/Box.frm", "box");
  EXPECT_EQ(Read("art\\items\\box.frm"), "box");
  std::filesystem::rename(data_.File("Art/Items/Box.frm"), data_.File("Art/Items/BOX.FRM"));
  std::string source;
  EXPECT_EQ(Read("art\\items\\box.frm", &source), "box");
  const std::filesystem::path renamed = data_.Path() / "Art" / "Items" / "BOX.FRM";
  std::error_code code;
  // After the rename, source names a path equivalent to the renamed file.
  EXPECT_TRUE(std::filesystem::equivalent(Utf8Path(source), renamed, code)) << source;
}

TEST_F(ResourceLookupTest, ClosingAnEntryKeepsTheArchiveOpenClosingALooseFileClosesIt) {
  const ResourceHandle entry = utilities_.OpenResource("scripts\\scripts.lst");
  ASSERT_NE(entry, kInvalidResource);
  EXPECT_TRUE(utilities_.CloseResource(entry));
  // The entry reads again after its handle was closed, so the patch archive stayed open.
  EXPECT_EQ(Read("scripts\\scripts.lst"), "patched.int") << "the archive still reads";

  const ResourceHandle loose = utilities_.OpenResource("color.pal");
  ASSERT_NE(loose, kInvalidResource);
  std::uint32_t high = 7;
  // The loose file holds the 5 bytes "loose", so the size is 5 and the high part is set to 0.
  EXPECT_EQ(utilities_.ResourceSize(loose, &high), 5u);
  EXPECT_EQ(high, 0u);
  // A seek to 2 from the start leaves "ose".
  utilities_.SeekResource(loose, 2, 0);
  char rest[3];
  std::uint32_t got = 0;
  EXPECT_TRUE(utilities_.ReadResource(loose, rest, 3, got));
  EXPECT_EQ(std::string(rest, got), "ose");
  EXPECT_TRUE(utilities_.CloseResource(loose));
  // A second close and a read on the closed handle both fail.
  EXPECT_FALSE(utilities_.CloseResource(loose)) << "already closed";
  EXPECT_FALSE(utilities_.ReadResource(loose, rest, 3, got));
}

TEST_F(ResourceLookupTest, ArchivesAreMadeOnceFromTheFirstGameFolder) {
  EXPECT_EQ(Read("scripts\\scripts.lst"), "patched.int");
  // The new gamePath is ignored: the archives opened on the first lookup stay in use.
  utilities_.gamePath = "/elsewhere";
  EXPECT_EQ(Read("scripts\\scripts.lst"), "patched.int");
}

TEST(UtilitiesTest, ArtPathJoinsTheTypesFolder) {
  MemorySettingsStore settings;
  test::RecordingPrompts prompts;
  CUtilites utilities(settings, prompts);
  EXPECT_EQ(utilities.ArtPath(0, "box.frm"), "art\\items\\box.frm");
  EXPECT_EQ(utilities.ArtPath(6, "ibox.frm"), "art\\inven\\ibox.frm");
  // Only the low 8 bits pick the folder: 0x104 becomes 4, the tiles folder; type 7 has no folder
  // and gives an empty path.
  EXPECT_EQ(utilities.ArtPath(0x104, "grass.frm"), "art\\tiles\\grass.frm") << "low 8 bits";
  EXPECT_EQ(utilities.ArtPath(7, "x.frm"), "");
}

}  // namespace
}  // namespace hexlor
