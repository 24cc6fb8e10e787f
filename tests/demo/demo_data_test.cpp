#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/dat_archive.h"
#include "core/platform/byte_order.h"
#include "demo/catalog.h"
#include "demo/installation.h"
#include "demo/maps.h"
#include "support/game_fixture.h"
#include "writers/map_writer.h"
#include "writers/pro_writer.h"

namespace hexlor {
namespace {

namespace fs = std::filesystem;

// The demo data is generated once for all tests of this file.
class DemoDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(Root(), error)) << error;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Root() { return dir_->File("demo"); }
  static std::string Game(int generation) {
    return Root() + (generation == 2 ? "/ashvale2" : "/ashvale1");
  }

  static test::TempDir* dir_;
};

test::TempDir* DemoDataTest::dir_ = nullptr;

// A workspace over one of the generated installations.
struct Installed : test::WorkspaceFixture {
  explicit Installed(const std::string& game) {
    utilities.gamePath = game;
    utilities.dataPath = game + "/data";
  }
};

TEST_F(DemoDataTest, RefusesTargetsThatAreNotNewOrEmptyFolders) {
  std::string error;
  EXPECT_FALSE(demo::WriteDemoData(Root(), error));
  EXPECT_NE(error.find("is not empty"), std::string::npos) << error;
  const std::string file = dir_->Write("plain.txt", "x");
  EXPECT_FALSE(demo::WriteDemoData(file, error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  fs::create_directories(dir_->Path() / "empty");
  EXPECT_TRUE(demo::WriteDemoData(dir_->File("empty"), error)) << error;
  EXPECT_EQ(ReadFileBytes(dir_->File("empty/ashvale2/master.dat")),
            ReadFileBytes(Game(2) + "/master.dat"))
      << "the same archive every time";
}

TEST_F(DemoDataTest, ArchivesAreReadyInTheirGeneration) {
  const struct {
    std::string path;
    bool firstGeneration;
    std::string entry;  // in any letter case
  } cases[] = {
      {Game(2) + "/master.dat", false, "PROTO\\ITEMS\\ITEMS.LST"},
      {Game(2) + "/critter.dat", false, "art\\critters\\GUARDAA.FRM"},
      {Game(2) + "/patch000.dat", false, "art\\tiles\\roof02.frm"},
      {Game(1) + "/master.dat", true, "Color.pal"},
      {Game(1) + "/critter.dat", true, "proto\\critters\\critters.lst"},
  };
  for (const auto& c : cases) {
    TDatFile archive(c.path);
    EXPECT_TRUE(archive.IsReady()) << c.path << ": " << archive.Problem();
    EXPECT_EQ(archive.IsFirstGeneration(), c.firstGeneration) << c.path;
    EXPECT_EQ(archive.OpenEntry(c.entry), archive.FileHandle()) << c.path << " " << c.entry;
  }
}
