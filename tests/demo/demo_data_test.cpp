/*
 * Tests the demo installation that demo::WriteDemoData writes into a temporary folder: two game
 * folders, ashvale2 and ashvale1, each with archives, loose data files and maps. The tree is
 * written once in SetUpTestSuite and deleted in TearDownTestSuite, and every test reads that one
 * tree through Root and Game. Tests open archives directly with TDatFile, load the listed art,
 * prototypes and texts through an Installed workspace, compare map files byte for byte with
 * WriteMap output, and check each map record against its game's prototypes with RecordChecker. The
 * last test opens each map as MapDocument and serializes it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "core/data/dat_archive.h"
#include "core/map/map_document.h"
#include "core/platform/file.h"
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
  // Writes the whole demo tree once before the first test of the suite; if WriteDemoData returns
  // false, the error text it filled in is printed with the failure.
  static void SetUpTestSuite() {
    // dir_ is a static pointer, so every test instance of the suite shares this one folder.
    dir_ = new test::TempDir;
    std::string error;
    ASSERT_TRUE(demo::WriteDemoData(Root(), error)) << error;
  }
  static void TearDownTestSuite() {
    // dir_ is reset to null after the delete, so it never points at a freed TempDir.
    delete dir_;
    dir_ = nullptr;
  }
  // The demo root is the "demo" entry of the temp dir; once written it is not empty, which the
  // first test relies on.
  static std::string Root() { return dir_->File("demo"); }
  // Any generation other than 2 maps to ashvale1, so Game(1) and Game(0) both give Root() +
  // "/ashvale1".
  static std::string Game(int generation) {
    return Root() + (generation == 2 ? "/ashvale2" : "/ashvale1");
  }

  static test::TempDir* dir_;
};

// Null until SetUpTestSuite runs; Root and Game dereference it, so they work only inside tests of
// this suite.
test::TempDir* DemoDataTest::dir_ = nullptr;

// A workspace over one of the generated installations.
struct Installed : test::WorkspaceFixture {
  // Both paths are set here, before each test calls InitWorkspace on the workspace.
  explicit Installed(const std::string& game) {
    utilities.gamePath = game;
    utilities.dataPath = game + "/data";
  }
};

// Tries three targets: the root just written, which is not empty, a plain file, and a freshly made
// empty folder. Only the last write may succeed, and its ashvale2/master.dat must equal the
// suite's copy byte for byte.
TEST_F(DemoDataTest, RefusesTargetsThatAreNotNewOrEmptyFolders) {
  std::string error;
  EXPECT_FALSE(demo::WriteDemoData(Root(), error));
  EXPECT_NE(error.find("is not empty"), std::string::npos) << error;
  const std::string file = dir_->Write("plain.txt", "x");
  EXPECT_FALSE(demo::WriteDemoData(file, error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  // create_directories leaves a folder that exists but is empty, the one target here that
  // WriteDemoData must accept.
  fs::create_directories(dir_->Path() / "empty");
  EXPECT_TRUE(demo::WriteDemoData(dir_->File("empty"), error)) << error;
  EXPECT_EQ(test::ReadFileBytes(dir_->File("empty/ashvale2/master.dat")),
            test::ReadFileBytes(Game(2) + "/master.dat"))
      << "the same archive every time";
}

// Each case names an archive, whether TDatFile must report it as first generation, and an entry
// that must open; both ashvale2 archives plus its patch and both ashvale1 archives are covered.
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
    // A successful OpenEntry returns the archive's file handle, so equality with FileHandle()
    // means the entry was found; a failed lookup gives -1, as checked against master.dat further
    // down.
    EXPECT_EQ(archive.OpenEntry(c.entry), archive.FileHandle()) << c.path << " " << c.entry;
  }
}

// Runs for ashvale2 first, then ashvale1; SCOPED_TRACE tags every failure with the generation.
TEST_F(DemoDataTest, EveryListedResourceLoadsInBothInstallations) {
  for (int generation : {2, 1}) {
    SCOPED_TRACE("generation " + std::to_string(generation));
    Installed game(Game(generation));
    ASSERT_TRUE(game.workspace.InitWorkspace());
    Workspace& w = game.workspace;
    // Type 1 (critters) is left to CrittersResolveToAnimationsOfSixDirections, which turns list
    // entries into file names with ResolveCritter first.
    for (int type : {0, 2, 3, 4, 5, 6, 7}) {
      const TextList& art = w.lists->ArtList(type);
      EXPECT_FALSE(art.empty()) << "art type " << type;
      for (std::uint32_t i = 0; i < art.size(); ++i) {
        const std::string name =
            type == 7 ? "art\\intrface\\" + art[i] : game.utilities.ArtPath(type, art[i]);
        w.frames->LoadImage(name, type, i, 0);
        EXPECT_TRUE(w.frames->Image(type, i)->IsLoaded()) << name;
      }
    }
    // Each proto list must be as long as demo::Prototypes for that type, and numbers run from 1 to
    // count, so a list of 3 loads protos 1, 2 and 3.
    for (int type = 0; type < kObjectTypes; ++type) {
      const std::size_t count = w.lists->ProtoList(type).size();
      EXPECT_EQ(count, demo::Prototypes(type).size());
      for (std::uint16_t n = 1; n <= count; ++n) {
        w.prototypes->LoadPro(type, n, 0);
        const CPro* pro = w.prototypes->Slot(type, n);
        ASSERT_TRUE(pro != nullptr && pro->IsLoaded()) << type << "/" << n;
        // The expected size comes from ProFileLength for the type and the subtype read out of the
        // prototype itself.
        EXPECT_EQ(pro->Size(), ProFileLength(type, pro->Subtype())) << type << "/" << n;
        EXPECT_FALSE(w.messages->Text(type, pro->TextId()).empty()) << type << "/" << n;
        EXPECT_FALSE(w.messages->Text(type, pro->TextId() + 1).empty()) << type << "/" << n;
        // For items (type 0) the inventory picture index must fall inside art list 6.
        if (type == 0) {
          const auto inven = static_cast<std::uint32_t>(pro->InvenArtIndex());
          EXPECT_LT(inven, w.lists->ArtList(6).size()) << "inventory picture of item " << n;
        }
      }
    }
    // At least 13 scripts must be listed, and the first must resolve through ScriptName to
    // door.int.
    EXPECT_GE(w.lists->ScriptList().size(), 13u);
    EXPECT_EQ(CUtilites::ScriptName(w.lists->ScriptList()[0]), "door.int");
  }
}

// Uses ashvale2 only; there must be exactly one critter art entry per demo critter prototype.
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
      // The id packs 1 in the top byte, the animation in bits 16 to 23 and i in the low bits; for
      // i = 2 walking that is 0x01010002. ResolveCritter rewrites path and index in place.
      w.frames->ResolveCritter(path, 1u << 24 | animation << 16 | i, index);
      // The list entry is cut at its first comma and the suffix appended, so an entry "guard,1"
      // would give art\critters\guardab.frm for walking.
      EXPECT_EQ(path, "art\\critters\\" + critters[i].substr(0, critters[i].find(',')) + suffix);
      // The image is loaded and looked up under the index ResolveCritter returned, not under i.
      w.frames->LoadImage(path, 1, index, 0);
      const CFrame* image = w.frames->Image(1, index);
      ASSERT_TRUE(image != nullptr && image->IsLoaded()) << path;
      EXPECT_EQ(image->Directions(), 6) << path;
      EXPECT_EQ(image->FramesPerDirection(), frames) << path;
    }
  }
  // Resolving and loading every critter must not have raised a single prompt.
  EXPECT_TRUE(game.prompts.messages.empty());
}

TEST_F(DemoDataTest, PatchAndLooseFilesWinOverTheMasterArchive) {
  Installed newer(Game(2));
  Installed older(Game(1));
  ASSERT_TRUE(newer.workspace.InitWorkspace());
  ASSERT_TRUE(older.workspace.InitWorkspace());
  // The text ids are 100 times the demo prototype numbers kOak and kTrader.
  const std::uint32_t oak = 100 * demo::pro::kOak, trader = 100 * demo::pro::kTrader;
  EXPECT_EQ(newer.workspace.messages->Text(2, oak), "Old oak") << "from patch000.dat";
  EXPECT_EQ(older.workspace.messages->Text(2, oak), "Oak tree") << "no patch in the older game";
  EXPECT_EQ(newer.workspace.messages->Text(1, trader), "Trader Hollis") << "from data/";
  EXPECT_EQ(older.workspace.messages->Text(1, trader), "Trader");

  // Opening the tile by name in ashvale2 must resolve to patch000.dat; its bytes are then compared
  // with master.dat's copy of the same entry.
  const ResourceHandle roof = newer.utilities.OpenResource("art\\tiles\\roof02.frm");
  ASSERT_NE(roof, kInvalidResource);
  EXPECT_EQ(fs::path(newer.utilities.ResourceSource(roof)).filename(), "patch000.dat");
  // The buffer is sized from ResourceSize before the read fills it.
  std::string patched(newer.utilities.ResourceSize(roof), '\0');
  std::uint32_t got = 0;
  newer.utilities.ReadResource(roof, patched.data(), static_cast<std::uint32_t>(patched.size()),
                               got);
  // The handle is closed before master.dat is opened on its own with TDatFile.
  newer.utilities.CloseResource(roof);
  TDatFile master(Game(2) + "/master.dat");
  ASSERT_NE(master.OpenEntry("art\\tiles\\roof02.frm"), -1);
  std::string original(master.EntrySize(), '\0');
  master.ReadEntry(original.data(), static_cast<std::uint32_t>(original.size()), got);
  EXPECT_EQ(patched.size(), original.size()) << "the same tile, recoloured";
  EXPECT_NE(patched, original);
}

// Each map file on disk must equal WriteMap of its demo map, and its header fields are read back
// as big-endian words at fixed offsets.
TEST_F(DemoDataTest, MapsAreWrittenWithTheirDeclaredHeaders) {
  const struct {
    std::string path;
    MapFile map;
    std::int32_t version;
    std::uint32_t flags;
    int elevations;
    std::string name;
  } cases[] = {
      {Game(2) + "/data/maps/millbrk.map", demo::TownMap(), 20, 0x00, 3, "MILLBRK.MAP"},
      {Game(2) + "/data/maps/ashgrove.map", demo::GroveMap(), 20, 0x0C, 1, "ASHGROVE.MAP"},
      {Game(1) + "/data/maps/hollow.map", demo::HollowMap(), 19, 0x08, 2, "HOLLOW.MAP"},
  };
  for (const auto& c : cases) {
    const std::string bytes = test::ReadFileBytes(c.path);
    // Every fixed-offset read below ends at or before byte 0x34, inside the 236 bytes required
    // here.
    ASSERT_GE(bytes.size(), 236u) << c.path;
    EXPECT_EQ(bytes, WriteMap(c.map)) << c.path;
    EXPECT_EQ(static_cast<std::int32_t>(ReadBE32(bytes.data())), c.version) << c.path;
    // The name starts at byte 4 and is read up to its terminating null.
    EXPECT_EQ(std::string(bytes.data() + 4), c.name) << c.path;
    EXPECT_EQ(ReadBE32(bytes.data() + 0x28), c.flags) << c.path;
    // MapElevations derives the elevation count from the flags word; per these cases 0x00 gives 3,
    // 0x08 gives 2 and 0x0C gives 1.
    EXPECT_EQ(MapElevations(c.flags), c.elevations) << c.path;
    const std::uint32_t locals = ReadBE32(bytes.data() + 0x20);
    const std::uint32_t globals = ReadBE32(bytes.data() + 0x30);
    EXPECT_GT(locals, 0u) << c.path;
    EXPECT_GT(globals, 0u) << c.path;
    // The file must be larger than 236 bytes plus 4 per local and global variable plus 40000 per
    // elevation.
    EXPECT_GT(bytes.size(), 236 + 4 * (locals + globals) + 40000u * c.elevations) << c.path;
    // Elevations below the count must hold objects and those at or above it none; hollow.map with
    // 2 has objects on 0 and 1 but none on 2.
    for (int e = 0; e < 3; ++e) {
      EXPECT_EQ(c.map.objects[e].empty(), e >= c.elevations) << c.path << " elevation " << e;
    }
  }
}

// Checks every record of a map against the prototypes the game would load for it.
class RecordChecker {
 public:
  // Holds references only, so the workspace and map must outlive the checker, as they do within
  // each loop pass of the test.
  RecordChecker(Workspace& workspace, const MapFile& map) : w_(workspace), map_(map) {}

  // Checks one record, then recurses into its inventory; inInventory and last say where the record
  // sits. Results collect in kinds, owners and nested for the test to check.
  void Check(const MapObject& o, bool inInventory, bool last) {
    // The pid's top byte is the object type and its low 16 bits the prototype number, so
    // 0x02000015 gives type 2, number 21.
    const int type = static_cast<int>(o.pid >> 24);
    const auto number = static_cast<std::uint16_t>(o.pid & 0xFFFF);
    const CPro* pro = w_.prototypes->Slot(type, number);
    ASSERT_TRUE(pro != nullptr) << std::hex << o.pid;
    // The subtype comes from LoadSubtype, and only after that call must the slot report itself
    // loaded.
    const std::uint32_t subtype = w_.prototypes->LoadSubtype(type, number);
    ASSERT_TRUE(pro->IsLoaded()) << std::hex << o.pid;
    EXPECT_EQ(o.fid, pro->Fid()) << std::hex << o.pid;
    const int kind = Kind(type, number, subtype);
    ASSERT_GE(kind, 0) << std::hex << o.pid;
    kinds.insert(kind);
    // A record is 88 bytes plus 4 per extra word and must match its kind's size, so a kind-7
    // record of 128 bytes carries 10 extra words.
    EXPECT_EQ(88 + 4 * o.extra.size(), Size(kind)) << std::hex << o.pid;
    // Position -1 marks an inventory entry; every record on the map must have another position.
    EXPECT_EQ(o.position == -1, inInventory) << std::hex << o.pid;
    CheckScript(o);
    if (!o.inventory.empty()) {
      // The game follows the inventories of critters and of containers that stand on the map
      // or are the last entry of the inventory they sit in.
      EXPECT_TRUE(kind == 7 || (kind == 1 && (!inInventory || last))) << std::hex << o.pid;
      // owners counts each record that has an inventory, nested only those that are themselves
      // inventory entries.
      ++owners;
      nested += inInventory ? 1 : 0;
    }
    // Each entry needs a positive quantity, and the last one is flagged so a container there may
    // own items.
    for (std::size_t i = 0; i < o.inventory.size(); ++i) {
      EXPECT_GT(o.inventory[i].quantity, 0);
      Check(o.inventory[i].object, true, i + 1 == o.inventory.size());
    }
  }

  std::set<int> kinds;
  int owners = 0;
  int nested = 0;

 private:
  // Maps a prototype to one of 17 kinds or -1: items 0 to 6 by subtype, critters 7, type 2
  // subtypes 0 to 5 to 8 to 13, type 3 to 14, type 5 numbers 16 to 23 to 15 and other numbers to
  // 16. Type 4 and types above 5 give -1.
  static int Kind(int type, int number, std::uint32_t subtype) {
    switch (type) {
      case 0:
        return subtype <= 6 ? static_cast<int>(subtype) : -1;
      case 1:
        return 7;
      case 2:
        return subtype <= 5 ? 8 + static_cast<int>(subtype) : -1;
      case 3:
        return 14;
      case 5:
        return number >= 16 && number <= 23 ? 15 : 16;
      default:
        return -1;
    }
  }
  // An object's script id names an entry of the script section that holds its script number.
  void CheckScript(const MapObject& o) {
    // Objects without a script carry -1 and are skipped.
    if (o.scriptId == -1) return;
    // The top byte of the script id picks the script section; at() throws if that index is past
    // the last section.
    const auto& entries = map_.scripts.at(static_cast<std::uint32_t>(o.scriptId) >> 24);
    // The matching entry is the one whose first word equals the whole script id.
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const MapScript& s) {
      return s.words[0] == static_cast<std::uint32_t>(o.scriptId);
    });
    ASSERT_NE(entry, entries.end()) << std::hex << o.scriptId;
    const int type = static_cast<int>(static_cast<std::uint32_t>(o.scriptId) >> 24);
    // ScriptNumberOffset gives a byte offset that differs by script type, hence the division by 4
    // to index words.
    EXPECT_EQ(entry->words[script_entry::ScriptNumberOffset(type) / 4], static_cast<std::uint32_t>(o.scriptNumber));
    EXPECT_LT(static_cast<std::size_t>(o.scriptNumber), w_.lists->ScriptList().size());
  }
  std::size_t Size(int kind) const {
    constexpr std::size_t kSizes[17] = {88, 88, 88, 96, 92, 92, 92,  128, 92,
                                        96, 96, 96, 96, 88, 88, 104, 88};
    // Kinds 11 and 12 are 92 bytes instead of 96 in version 19 maps; every other kind takes its
    // size from the table.
    return (kind == 11 || kind == 12) && map_.version == 19 ? 92 : kSizes[kind];
  }

  Workspace& w_;
  const MapFile& map_;
};

// Each map is checked in its own installation: every listed kind must appear, at least three
// records must own inventories with at least one of them nested, and the count of non-empty script
// sections must match.
TEST_F(DemoDataTest, RecordSizesAgreeWithThePrototypesOfTheirGame) {
  const struct {
    int generation;
    MapFile map;
    std::set<int> kinds;  // the kinds the map must show
    int scriptTypes;      // how many of the five script types have entries
  } cases[] = {
      {2, demo::TownMap(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 5},
      {2, demo::GroveMap(), {1, 2, 3, 5, 7, 8, 13, 15, 16}, 2},
      {1, demo::HollowMap(), {1, 6, 7, 11, 12, 13, 14, 16}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map.name);
    Installed game(Game(c.generation));
    ASSERT_TRUE(game.workspace.InitWorkspace());
    RecordChecker checker(game.workspace, c.map);
    for (const auto& elevation : c.map.objects) {
      // Top-level records stand on the map, so inInventory and last are both false.
      for (const MapObject& object : elevation) checker.Check(object, false, false);
    }
    for (int kind : c.kinds) EXPECT_TRUE(checker.kinds.count(kind)) << "kind " << kind;
    EXPECT_GE(checker.owners, 3);
    EXPECT_GE(checker.nested, 1) << "a container in an inventory with its own inventory";
    int scriptTypes = 0;
    for (const auto& entries : c.map.scripts) scriptTypes += entries.empty() ? 0 : 1;
    EXPECT_EQ(scriptTypes, c.scriptTypes);
  }
}

// Opens each map as MapDocument, requires Serialize to give back the exact file bytes, then
// compares object counts per elevation with the demo map.
TEST_F(DemoDataTest, EveryMapOpensAsTheEditorReadsItAndSavesBackUnchanged) {
  const struct {
    int generation;
    const char* file;
    MapFile map;
  } cases[] = {
      {2, "/data/maps/millbrk.map", demo::TownMap()},
      {2, "/data/maps/ashgrove.map", demo::GroveMap()},
      {1, "/data/maps/hollow.map", demo::HollowMap()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Installed game(Game(c.generation));
    ASSERT_TRUE(game.workspace.InitWorkspace());
    std::string problem;
    const std::string path = Game(c.generation) + c.file;
    auto document = MapDocument::Open(path, game.workspace, problem);
    ASSERT_NE(document, nullptr) << problem;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_TRUE(document->Serialize() == bytes);
    for (int e = 0; e < 3; ++e) {
      const auto count = static_cast<std::int32_t>(c.map.objects[e].size());
      // Elevations past the header's count are not read from the document; the demo map must have
      // no objects there.
      if (e < document->header->elevations) {
        EXPECT_EQ(document->objects->ElevationCount(e), count) << e;
      } else {
        EXPECT_EQ(count, 0) << e;
      }
    }
  }
}

}  // namespace
}  // namespace hexlor
