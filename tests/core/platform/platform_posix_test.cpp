// What the platform layer does on POSIX systems only: file modes, symbolic links, letter
// cases told apart, folder time stamps, the XDG folders.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/environment.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A map in a team's shared folder stays group-writable, a map opened through a link stays a
// link, and a new map gets the mode any new file of the user gets.
TEST(FileTest, AtomicWriteKeepsModeAndLinks) {
  test::TempDir dir;
  const std::string shared = dir.Write("shared.map", "old");
  ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
  ASSERT_TRUE(WriteFileAtomically(shared, "new", 3));
  EXPECT_EQ(ModeOf(shared), 0664u);

  const std::string target = dir.Write("maps/real.map", "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string link = dir.File("link.map");
  ASSERT_EQ(::symlink("maps/real.map", link.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(link, "through the link", 16));
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is still a link";
  EXPECT_EQ(test::ReadFileBytes(target), "through the link");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("maps")), {}), 1)
      << "no temporary file is left beside the target";

  const mode_t mask = ::umask(022);
  ::umask(mask);
  const std::string fresh = dir.File("fresh.map");
  ASSERT_TRUE(WriteFileAtomically(fresh, "x", 1));
  EXPECT_EQ(ModeOf(fresh), 0666u & ~mask);
}

TEST(PathLookupTest, AnswersTheNameOnDiskAndPrefersTheExactLetterCase) {
  test::TempDir dir;
  const std::string file = dir.Write("Art/Critters/HMJMPSAA.FRM", "frame");
  const std::string root = dir.Path().string();
  EXPECT_EQ(FindPathIgnoringCase(root + "\\Art\\Critters\\HMJMPSAA.FRM"), file);
  EXPECT_EQ(FindPathIgnoringCase(root + "\\art\\critters\\hmjmpsaa.frm"), file);
  EXPECT_EQ(NativePath("art\\items\\x.frm"), "art/items/x.frm");
  EXPECT_EQ(JoinNativePath("/games/ashvale", "data"), "/games/ashvale/data");
  // A name in its exact letter case wins over another that differs only in case.
  const std::string lower = dir.Write("Art/Critters/hmjmpsaa.frm", "other");
  EXPECT_EQ(FindPathIgnoringCase(root + "\\art\\critters\\hmjmpsaa.frm"), lower);
  EXPECT_EQ(FindPathIgnoringCase(root + "\\art\\critters\\HMJMPSAA.FRM"), file);
}

timespec ModificationTime(const std::string& folder) {
  struct stat info {};
  EXPECT_EQ(::stat(folder.c_str(), &info), 0);
  return info.st_mtim;
}

void SetModificationTime(const std::string& folder, timespec when) {
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

// A folder of a game installed long ago: its last change lies an hour back.
void Age(const std::string& folder) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  SetModificationTime(folder, {now.tv_sec - 3600, 0});
}

TEST(PathIndexTest, KeepsEachListingUntilTheFolderChanges) {
  test::TempDir dir;
  const std::string root = dir.Path().string();
  const std::string box = dir.Write("Art/Items/BOX.FRM", "box");
  Age(dir.File("Art/Items"));
  PathIndex index;
  std::string found;
  ASSERT_TRUE(index.Find(root + "\\art\\items\\box.frm", found));
  EXPECT_EQ(found, box);

  // A file added with the folder's time stamp put back: the kept listing does not show it.
  const std::string cup = dir.Write("Art/Items/Cup.frm", "cup");
  Age(dir.File("Art/Items"));
  EXPECT_FALSE(index.Find(root + "\\art\\items\\cup.frm", found));
  EXPECT_EQ(found, root + "/art/items/cup.frm");
  index.Forget(dir.File("Art/Items"));
  EXPECT_TRUE(index.Find(root + "\\art\\items\\cup.frm", found)) << "listed afresh";
  EXPECT_EQ(found, cup);

  // A change the time stamp shows: the miss lists the folder again.
  const std::string jug = dir.Write("Art/Items/Jug.frm", "jug");
  EXPECT_TRUE(index.Find(root + "\\ART\\ITEMS\\JUG.FRM", found));
  EXPECT_EQ(found, jug);
}

TEST(PathIndexTest, AFolderChangedJustBeforeItWasListedIsListedAgainOnAMiss) {
  test::TempDir dir;
  const std::string root = dir.Path().string();
  dir.Write("Maps/a.map", "a");
  const timespec changed = ModificationTime(dir.File("Maps"));
  PathIndex index;
  std::string found;
  ASSERT_TRUE(index.Find(root + "\\maps\\A.MAP", found));
  // Within one tick of the file system's clock a change may leave the time stamp as it was.
  const std::string b = dir.Write("Maps/B.map", "b");
  SetModificationTime(dir.File("Maps"), changed);
  EXPECT_TRUE(index.Find(root + "\\maps\\b.map", found));
  EXPECT_EQ(found, b);
}

TEST(EnvironmentTest, UserDataFolderFollowsTheXdgRules) {
  const test::ScopedEnvironment home("HOME", "/home/modder");
  {
    const test::ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(UserDataFolder(), "/srv/data/Hexlor");
  }
  {
    const test::ScopedEnvironment data("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(UserDataFolder(), "/home/modder/.local/share/Hexlor");
  }
}

}  // namespace
}  // namespace hexlor
