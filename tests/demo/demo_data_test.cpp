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

TEST_F(DemoDataTest, EveryListedResourceLoadsInBothInstallations) {
  for (int generation : {2, 1}) {
    SCOPED_TRACE("generation " + std::to_string(generation));
    Installed game(Game(generation));
    ASSERT_TRUE(game.workspace.InitWorkspace());
    Workspace& w = game.workspace;
    for (int type : {0, 2, 3, 4, 5, 6, 7}) {
      const TextList& art = w.lists->ArtList(type);
      EXPECT_FALSE(art.empty()) << "art type " << type;
      for (std::uint32_t i = 0; i < art.size(); ++i) {
        const std::string name = type == 7 ? "art\\intrface\\" + art[i]
                                           : game.utilities.ArtPath(type, art[i]);
        w.frames->LoadImage(name, type, i, 0);
        EXPECT_TRUE(w.frames->Image(type, i)->IsLoaded()) << name;
      }
    }
    for (int type = 0; type < kObjectTypes; ++type) {
      const std::size_t count = w.lists->ProtoList(type).size();
      EXPECT_EQ(count, demo::Prototypes(type).size());
      for (std::uint16_t n = 1; n <= count; ++n) {
        w.prototypes->LoadPro(type, n, 0);
        const CPro* pro = w.prototypes->Slot(type, n);
        ASSERT_TRUE(pro != nullptr && pro->IsLoaded()) << type << "/" << n;
        EXPECT_EQ(pro->Size(), ProFileLength(type, pro->Subtype())) << type << "/" << n;
        EXPECT_FALSE(w.messages->Text(type, pro->TextId()).empty()) << type << "/" << n;
        EXPECT_FALSE(w.messages->Text(type, pro->TextId() + 1).empty()) << type << "/" << n;
        if (type == 0) {
          const auto inven = static_cast<std::uint32_t>(pro->InvenArtIndex());
          EXPECT_LT(inven, w.lists->ArtList(6).size()) << "inventory picture of item " << n;
        }
      }
    }
    EXPECT_GE(w.lists->ScriptList().size(), 13u);
    EXPECT_EQ(CUtilites::ScriptName(w.lists->ScriptList()[0]), "door.int");
  }
}

TEST_F(DemoDataTest, CrittersResolveToAnimationsOfSixDirections) {
  Installed game(Game(2));
  ASSERT_TRUE(game.workspace.InitWorkspace());
  Workspace& w = game.workspace;
  const TextList& critters = w.lists->ArtList(1);
  ASSERT_EQ(critters.size(), demo::Prototypes(demo::kCritters).size());
  for (std::uint32_t i = 0; i < critters.size(); ++i) {
    // Standing (animation 0) and walking (animation 1), weapon 0, direction 0.
    for (const auto& [animation, suffix, frames] :
         {std::tuple{0u, "aa.frm", 1}, std::tuple{1u, "ab.frm", 4}}) {
      std::string path = game.utilities.ArtPath(1, critters[i]);
      std::uint32_t index = i;
      w.frames->ResolveCritter(path, 1u << 24 | animation << 16 | i, index);
      EXPECT_EQ(path, "art\\critters\\" + critters[i].substr(0, critters[i].find(',')) + suffix);
      w.frames->LoadImage(path, 1, index, 0);
      const CFrame* image = w.frames->Image(1, index);
      ASSERT_TRUE(image != nullptr && image->IsLoaded()) << path;
      EXPECT_EQ(image->Directions(), 6) << path;
      EXPECT_EQ(image->FramesPerDirection(), frames) << path;
    }
  }
  EXPECT_TRUE(game.prompts.messages.empty());
}

TEST_F(DemoDataTest, PatchAndLooseFilesWinOverTheMasterArchive) {
  Installed newer(Game(2));
  Installed older(Game(1));
  ASSERT_TRUE(newer.workspace.InitWorkspace());
  ASSERT_TRUE(older.workspace.InitWorkspace());
  const std::uint32_t oak = 100 * demo::pro::kOak, trader = 100 * demo::pro::kTrader;
  EXPECT_EQ(newer.workspace.messages->Text(2, oak), "Old oak") << "from patch000.dat";
  EXPECT_EQ(older.workspace.messages->Text(2, oak), "Oak tree") << "no patch in the older game";
  EXPECT_EQ(newer.workspace.messages->Text(1, trader), "Trader Hollis") << "from data/";
  EXPECT_EQ(older.workspace.messages->Text(1, trader), "Trader");

  const ResourceHandle roof = newer.utilities.OpenResource("art\\tiles\\roof02.frm");
  ASSERT_NE(roof, kInvalidResource);
  EXPECT_EQ(fs::path(newer.utilities.ResourceSource(roof)).filename(), "patch000.dat");
  std::string patched(newer.utilities.ResourceSize(roof), '\0');
  std::uint32_t got = 0;
  newer.utilities.ReadResource(roof, patched.data(), static_cast<std::uint32_t>(patched.size()), got);
  newer.utilities.CloseResource(roof);
  TDatFile master(Game(2) + "/master.dat");
  ASSERT_NE(master.OpenEntry("art\\tiles\\roof02.frm"), -1);
  std::string original(master.EntrySize(), '\0');
  master.ReadEntry(original.data(), static_cast<std::uint32_t>(original.size()), got);
  EXPECT_EQ(patched.size(), original.size()) << "the same tile, recoloured";
  EXPECT_NE(patched, original);
}
