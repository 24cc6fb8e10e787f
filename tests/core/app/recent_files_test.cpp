/*
 * Tests the recent-files list against an in-memory settings store: its order, its length limit,
 * removal, and how a second instance reads back what the first stored. Entries are stored under
 * kKey as numbered values such as RecentFile1 and RecentGame2. A fresh RecentFiles followed by
 * Load therefore sees the same paths and game folders.
 */
#include "core/app/recent_files.h"

#include <gtest/gtest.h>

namespace hexlor {
namespace {

constexpr char kKey[] = "SOFTWARE\\Orrel\\hexlor";

TEST(RecentFilesTest, NewestFirstWithoutDuplicatesAtMostTen) {
  MemorySettingsStore store;
  RecentFiles recent(store, kKey);
  for (int i = 0; i < 12; ++i) recent.Add("/maps/m" + std::to_string(i) + ".map");
  // Re-adding m5 moves it to the front. Of m0 to m11 only the ten newest remain, so the last entry
  // is m2.
  recent.Add("/maps/m5.map");
  ASSERT_EQ(recent.Paths().size(), RecentFiles::kMaxCount);
  EXPECT_EQ(recent.Paths()[0], "/maps/m5.map");
  EXPECT_EQ(recent.Paths()[1], "/maps/m11.map");
  EXPECT_EQ(recent.Paths()[9], "/maps/m2.map");

  RecentFiles again(store, kKey);
  again.Load();
  EXPECT_EQ(again.Paths(), recent.Paths());
  // Stored slots are numbered from 1.
  EXPECT_EQ((store.values[{kKey, "RecentFile1"}]), "/maps/m5.map");
}

TEST(RecentFilesTest, RemoveShortensTheStoredList) {
  MemorySettingsStore store;
  RecentFiles recent(store, kKey);
  recent.Add("/a.map");
  recent.Add("/b.map");
  recent.Remove("/a.map");
  recent.Remove("/not-there.map");
  RecentFiles again(store, kKey);
  again.Load();
  EXPECT_EQ(again.Paths(), std::vector<std::string>{"/b.map"});
}

TEST(RecentFilesTest, AFailingStoreReadsAsEmpty) {
  MemorySettingsStore store;
  store.values[{kKey, "RecentFile1"}] = "/a.map";
  store.failWith = "broken";
  RecentFiles recent(store, kKey);
  // The store holds a value but fails to read, and Load leaves the list empty.
  recent.Load();
  EXPECT_TRUE(recent.Paths().empty());
}

// Each map keeps the game it was opened with, so that the editor can offer to switch back.
TEST(RecentFilesTest, EachMapKeepsTheGameItWasOpenedWith) {
  MemorySettingsStore store;
  RecentFiles recent(store, kKey);
  recent.Add("/maps/a.map", {"/games/one", "/games/one/data"});
  recent.Add("/maps/b.map", {"/games/two", ""});
  recent.Add("/maps/a.map", {"/games/three", "/mods/three"});
  RecentFiles again(store, kKey);
  again.Load();
  EXPECT_EQ(again.GameOf("/maps/a.map"), (GameFolders{"/games/three", "/mods/three"}));
  EXPECT_EQ(again.GameOf("/maps/b.map"), (GameFolders{"/games/two", ""}));
  EXPECT_EQ(again.GameOf("/maps/c.map"), GameFolders{});
  EXPECT_EQ((store.values[{kKey, "RecentGame2"}]), "/games/two");
  again.Remove("/maps/a.map");
  EXPECT_EQ(again.GameOf("/maps/b.map"), (GameFolders{"/games/two", ""}));
  // Once a is removed, b moves up to slot 1 and its game moves with it.
  EXPECT_EQ((store.values[{kKey, "RecentGame1"}]), "/games/two");
}

}  // namespace
}  // namespace hexlor
