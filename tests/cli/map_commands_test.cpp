/*
 * Drives the command-line map commands against maps written by the fixture, and checks exit
 * status, standard output and error text. SetUp builds one two-elevation map and writes it to a
 * temporary folder. Most tests run commands on that file through Run, which goes through the
 * fixture's game, while RunAlone serves commands that need only settings and prompts. A refusal
 * must come back as kExitRefused with a message and no output file. A write into a folder that
 * does not exist must come back as kExitFailed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli/cli_runner.h"
#include "support/map_fixture.h"

namespace hexlor::cli {
namespace {

using test::MapFixture;
namespace proto = test::proto;

class MapCommandsTest : public ::testing::Test {
 protected:
  // Builds the shared map: two global variables and one script entry in slot 4. Elevation 0 holds
  // a critter carrying a stack of 6 ammunition plus one more object, and elevation 1 holds a
  // single object. The written bytes are kept so later copies can be compared byte for byte.
  void SetUp() override {
    MapFile map = MapFixture::EmptyMap(0x08);
    map.name = "harbor.map";
    map.globalVars = {7, 8};
    map.scripts[4] = {MakeMapScript(4, 0, 2)};
    MapObject critter = MapFixture::Object(1, 1, 4010);
    critter.inventory = {{6, MapFixture::Object(0, proto::kAmmo, -1)}};
    map.objects[0] = {critter, MapFixture::Object(3, 1, 5000)};
    map.objects[1] = {MapFixture::Object(5, 18, 300, 1)};
    bytes_ = WriteMap(map);
    path_ = fixture_.dir.Write("harbor.map", bytes_);
  }

  Result Run(std::vector<std::string> words) { return RunOnGame(std::move(words), fixture_); }
  // A command that does not read the game.
  Result RunAlone(const std::vector<std::string>& words) {
    return RunCli(words, fixture_.settings, fixture_.prompts);
  }

  MapFixture fixture_;
  // The exact bytes of harbor.map, the reference that roundtrip and import must reproduce.
  std::string bytes_;
  std::string path_;
};

TEST_F(MapCommandsTest, InfoSummarisesTheMap) {
  const Result result = Run({"info", path_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  const nlohmann::json info = nlohmann::json::parse(result.out);
  EXPECT_EQ(info["version"], 20);
  EXPECT_EQ(info["name"], "harbor.map");
  EXPECT_EQ(info["elevations"], 2);
  EXPECT_EQ(info["globalVariables"], 2);
  EXPECT_EQ(info["localVariables"], 0);
  // One entry per script slot; only slot 4 holds a script, from scripts[4] in SetUp.
  EXPECT_EQ(info["scriptEntries"], nlohmann::json({0, 0, 0, 0, 1}));
  EXPECT_EQ(info["objects"]["perElevation"], nlohmann::json({2, 1}));
  // The total counts the three top-level objects only; the ammunition inside the critter's
  // inventory is not among them, though the objects command lists it as a fourth record.
  EXPECT_EQ(info["objects"]["total"], 3);
  EXPECT_EQ(info["presentElevations"], nlohmann::json({0, 1}));
  EXPECT_EQ(info["playerStart"], nlohmann::json::parse(
                                     R"({"hex": {"x": 0, "y": 0}, "elevation": 0, "direction": 0})"));
  EXPECT_EQ(info["header"]["flags"], 0x08);
  EXPECT_EQ(info["header"]["mapScript"], -1);
  // Header words are given as the signed numbers they hold.
  EXPECT_EQ(info["header"]["darkness"],
            static_cast<std::int32_t>(MapFixture::EmptyMap(0x08).darkness));
}

// Exits with the names of the game's map list, and spatial scripts with their script's name.
TEST_F(MapCommandsTest, InfoSaysWhereExitsLeadAndWhereSpatialScriptsFire) {
  // Map 7 is named harbor in the map list, and trap.int is the second line of the script list.
  fixture_.PutList("data\\maps.txt", {"[Map 007]", "map_name=harbor", "lookup_name=Harbor"});
  fixture_.PutList("scripts\\scripts.lst", {"door.int ; Door", "trap.int ; Trap"});
  MapFile map = MapFixture::EmptyMap(0x0C, 19);
  MapObject grid = MapFixture::Object(5, 16, 4010);
  // In the expected output a hex number n reads as y * 200 + x: 4010 gives (10, 20), 20100 gives
  // (100, 100) and 5000 gives (0, 25). The first word 7 picks [Map 007], so mapName is harbor.
  grid.extra = {7, 0x20000000u | 20100, 1, 2};
  MapObject ladder = MapFixture::Object(2, proto::kLadderDown, 5000);
  // The ladder's word is not taken apart; it comes back whole as raw, 0x40001234 being 1073746484.
  ladder.extra = {0x40001234};
  map.objects[0] = {grid, ladder};
  MapScript spatial = MakeMapScript(1, 0, 0);
  // The 0x20000000 bit set above hex 4010 reads back as the spatial script's elevation 1, and
  // words[3] = 4 as its radius.
  spatial.words[2] = 0x20000000u | 4010;
  spatial.words[3] = 4;
  spatial.words[5] = 1;
  map.scripts[1] = {spatial};
  const std::string path = fixture_.dir.Write("exits.map", WriteMap(map));
  const Result result = Run({"info", path});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  const nlohmann::json info = nlohmann::json::parse(result.out);
  EXPECT_EQ(info["exits"], nlohmann::json::parse(R"([
      {"kind": "exit grid", "hex": {"x": 10, "y": 20}, "elevation": 0, "map": 7, "mapName": "harbor",
       "destinationHex": {"x": 100, "y": 100}, "destinationElevation": 1},
      {"kind": "ladder down", "hex": {"x": 0, "y": 25}, "elevation": 0, "raw": 1073746484}])"));
  // Script 1 takes its name from the second line of scripts.lst, keeping only the file name before
  // the ';'.
  EXPECT_EQ(info["spatialScripts"], nlohmann::json::parse(R"([
      {"hex": {"x": 10, "y": 20}, "elevation": 1, "radius": 4, "script": 1, "scriptName": "trap.int"}])"));
}

TEST_F(MapCommandsTest, ObjectsListsEveryRecordInFileOrder) {
  const Result result = Run({"objects", path_});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  std::istringstream lines(result.out);
  std::vector<nlohmann::json> objects;
  // Each line of output is one JSON object.
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  // Four records in file order: the critter, its inventory item right after it, the second
  // elevation-0 object, then the elevation-1 exit grid.
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["kind"], "critter");
  EXPECT_EQ(objects[0]["hex"], nlohmann::json({{"x", 10}, {"y", 20}}));
  EXPECT_EQ(objects[0]["inventoryCount"], 1);
  EXPECT_EQ(objects[0]["offset"], 236 + 8 + 80000 + 1036 + 16 + 8);
  EXPECT_EQ(objects[1]["kind"], "ammunition");
  // The quantity is the 6 given with the inventory entry in SetUp.
  EXPECT_EQ(objects[1]["quantity"], 6);
  EXPECT_EQ(objects[3]["kind"], "exit grid");
  EXPECT_EQ(objects[3]["elevation"], 1);
  // Filtering to elevation 1 leaves a single line, and elevation 2 is refused because the map has
  // only 0 and 1.
  const Result second = Run({"objects", path_, "--elevation", "1"});
  EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), 1);
  EXPECT_EQ(Run({"objects", path_, "--elevation", "2"}).status, kExitRefused);
}

TEST_F(MapCommandsTest, CheckAndRoundtrip) {
  const Result check = Run({"check", path_});
  EXPECT_EQ(check.status, kExitOk) << check.err;
  // Like info, check counts only the three top-level objects.
  EXPECT_NE(check.out.find(": ok, 3 objects on 2 elevation(s)"), std::string::npos) << check.out;
  // No art in the fixture: each missing image is said once, with how many ask for it (every
  // floor and roof field of two elevations asks for tile 1).
  std::istringstream errLines(check.err);
  std::set<std::string> warnings;
  for (std::string line; std::getline(errLines, line);) {
    if (line.rfind("warning: ", 0) == 0) {
      // A failed insert means the same warning line was printed twice.
      EXPECT_TRUE(warnings.insert(line).second) << line;
    }
  }
  EXPECT_NE(check.err.find(" (tile 1, 40000 tile fields)\n"), std::string::npos) << check.err;
  // The summary's count of files that could not be loaded must equal the number of distinct
  // warning lines.
  EXPECT_NE(check.out.find("; " + std::to_string(warnings.size()) + " file(s) the map uses could not be loaded"),
            std::string::npos) << check.out;

  const std::string copy = fixture_.dir.File("copy.map");
  const Result roundtrip = Run({"roundtrip", path_, "-o", copy});
  ASSERT_EQ(roundtrip.status, kExitOk) << roundtrip.err;
  // Roundtrip must write back exactly the bytes it read.
  EXPECT_EQ(test::ReadFileBytes(copy), bytes_);

  // Keeping the first 50000 bytes cuts the map inside its tile section; the refusal must name that
  // section and offset 244.
  const std::string broken = fixture_.dir.Write("broken.map", bytes_.substr(0, 50000));
  const Result refused = Run({"check", broken});
  EXPECT_EQ(refused.status, kExitRefused);
  EXPECT_NE(refused.err.find("is refused: the file ends inside the tile section"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("at offset 244"), std::string::npos);
}

TEST_F(MapCommandsTest, ReplaceGivesEveryObjectOfAPrototypeAnotherAndSaysHowMany) {
  const std::string out = fixture_.dir.File("replaced.map");
  // --from and --to take TYPE:NUMBER; 0:5 is items 5, the ammunition prototype, as the message
  // words it.
  const Result result = Run({"replace", path_, "--from", "0:5", "--to", "0:6", "-o", out});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  // Only the ammunition inside the critter's inventory matches, so exactly one object changes.
  EXPECT_EQ(result.out, "1 object changed from items 5 to items 6; saved " + out + "\n");
  // The expected file is SetUp's map rebuilt with that single record changed.
  MapFile expected = MapFixture::EmptyMap(0x08);
  expected.name = "harbor.map";
  expected.globalVars = {7, 8};
  expected.scripts[4] = {MakeMapScript(4, 0, 2)};
  MapObject critter = MapFixture::Object(1, 1, 4010);
  // The ammo record with the misc item's prototype and image; every word the two kinds share
  // stays, and the misc item's own word starts at 0.
  MapObject misc = MapFixture::Object(0, proto::kAmmo, -1);
  const MapObject miscPrototype = MapFixture::Object(0, proto::kMiscItem, -1);
  misc.pid = miscPrototype.pid;
  misc.fid = miscPrototype.fid;
  misc.extra = {0};
  critter.inventory = {{6, misc}};
  expected.objects[0] = {critter, MapFixture::Object(3, 1, 5000)};
  expected.objects[1] = {MapFixture::Object(5, 18, 300, 1)};
  EXPECT_EQ(test::ReadFileBytes(out), WriteMap(expected));

  struct Case {
    std::vector<std::string> words;
    const char* err;
  };
  const Case cases[] = {
      {{"replace", path_, "--from", "0:5", "--to", "1:1", "-o", out},
       "nothing replaced: objects of items cannot become critters"},
      {{"replace", path_, "--from", "0-5", "--to", "0:6", "-o", out}, "--from and --to take TYPE:NUMBER"},
      {{"replace", path_, "--from", "0:5", "--to", "0:6", "--elevation", "2", "-o", out}, "elevation"},
      {{"replace", path_, "--from", "0:5", "--to", "0:6"}, "-o"},
  };
  for (const Case& c : cases) {
    // The output is deleted before each run, so the check after it proves that a refused command
    // writes nothing.
    std::filesystem::remove(out);
    const Result refused = Run(c.words);
    EXPECT_EQ(refused.status, kExitRefused) << c.err;
    EXPECT_NE(refused.err.find(c.err), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.err;
  }
  // A prototype no object uses still saves the map, and the count of 0 takes the plural.
  EXPECT_EQ(Run({"replace", path_, "--from", "0:7", "--to", "0:6", "--elevation", "1", "-o", out}).out,
            "0 objects changed from items 7 to items 6; saved " + out + "\n");
}

TEST_F(MapCommandsTest, NewMapsOpenInCheckWithEachOption) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--version", "19"},
      {"--elevations", "0,2"},
      {"--elevations", "1"},
      {"--name", "mill.map", "--floor", "3"},
      {"--start", "5,199", "--start-elevation", "2", "--direction", "5"},
  };
  for (const std::vector<std::string>& options : cases) {
    // Every case writes the same new.map, so the info read after the loop sees the options of the
    // last case.
    const std::string path = fixture_.dir.File("new.map");
    std::vector<std::string> words = {"new", "-o", path};
    words.insert(words.end(), options.begin(), options.end());
    const Result made = RunAlone(words);
    ASSERT_EQ(made.status, kExitOk) << made.err;
    const Result check = Run({"check", path});
    EXPECT_EQ(check.status, kExitOk) << check.err;
    EXPECT_NE(check.out.find(": ok, 0 objects"), std::string::npos) << check.out;
  }
  const Result info = Run({"info", fixture_.dir.File("new.map")});
  const nlohmann::json last = nlohmann::json::parse(info.out);
  // Without --elevations all three elevations are present; the start hex, elevation and direction
  // come from the last case.
  EXPECT_EQ(last["presentElevations"], nlohmann::json({0, 1, 2}));
  EXPECT_EQ(last["playerStart"], nlohmann::json::parse(
                                     R"({"hex": {"x": 5, "y": 199}, "elevation": 2, "direction": 5})"));

  // Elevations given as 2,0 come back sorted as 0 and 2, the name comes back upper-cased, and the
  // start hex defaults to (100, 100).
  RunAlone({"new", "--elevations", "2,0", "--name", "Cave.Map", "-o", fixture_.dir.File("cave.map")});
  const nlohmann::json cave = nlohmann::json::parse(Run({"info", fixture_.dir.File("cave.map")}).out);
  EXPECT_EQ(cave["name"], "CAVE.MAP");
  EXPECT_EQ(cave["version"], 20);
  EXPECT_EQ(cave["elevations"], 2);
  EXPECT_EQ(cave["presentElevations"], nlohmann::json({0, 2}));
  EXPECT_EQ(cave["playerStart"]["hex"], nlohmann::json::parse(R"({"x": 100, "y": 100})"));
  const Result objects = Run({"objects", fixture_.dir.File("cave.map"), "--elevation", "1"});
  // Elevation 1 is absent from this map, and the refusal lists the elevations it has.
  EXPECT_EQ(objects.status, kExitRefused);
  EXPECT_NE(objects.err.find("the map has elevations 0, 2"), std::string::npos) << objects.err;
}

TEST_F(MapCommandsTest, NewRefusesOptionsOutOfRange) {
  const std::string path = fixture_.dir.File("refused.map");
  const std::vector<std::vector<std::string>> cases = {
      {"--version", "21"},           {"--version", "x"},         {"--elevations", ""},
      {"--elevations", "0,0"},       {"--elevations", "3"},      {"--name", "too long.map"},
      {"--floor", "5000"},           {"--start", "200,0"},       {"--start", "7"},
      {"--elevations", "1", "--start-elevation", "0"},          {"--direction", "6"},
      {},  // no -o
  };
  for (const std::vector<std::string>& options : cases) {
    std::vector<std::string> words = {"new"};
    words.insert(words.end(), options.begin(), options.end());
    // Only the empty case is left without -o, which is what it tests; every other case is complete
    // apart from its one bad option.
    if (!options.empty()) words.insert(words.end(), {"-o", path});
    const Result result = RunAlone(words);
    EXPECT_EQ(result.status, kExitRefused) << (options.empty() ? "" : options[0] + " " + options.back());
    EXPECT_FALSE(result.err.empty());
  }
  // The same output path was offered to every case, so its absence covers them all.
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written for refused options";
  // An output folder that does not exist is a failure to write, not a refusal.
  EXPECT_EQ(RunAlone({"new", "-o", fixture_.dir.File("no/such/folder/x.map")}).status, kExitFailed);
}

TEST_F(MapCommandsTest, ExportAndImportMakeTheSameMapAgain) {
  const Result exported = Run({"export", path_});
  ASSERT_EQ(exported.status, kExitOk) << exported.err;
  EXPECT_EQ(nlohmann::json::parse(exported.out)["format"], "hexlor-map/2");
  const std::string text = fixture_.dir.File("harbor.json");
  ASSERT_EQ(Run({"export", path_, "-o", text}).status, kExitOk);
  // Writing with -o gives the same text as printing to standard output.
  EXPECT_EQ(test::ReadFileBytes(text), exported.out);

  const std::string copy = fixture_.dir.File("copy.map");
  const Result imported = Run({"import", text, "-o", copy});
  ASSERT_EQ(imported.status, kExitOk) << imported.err;
  EXPECT_EQ(imported.out, "wrote " + copy + ": " + std::to_string(bytes_.size()) + " bytes\n");
  // Importing the exported text must give back the original bytes exactly.
  EXPECT_EQ(test::ReadFileBytes(copy), bytes_);
}

TEST_F(MapCommandsTest, ImportAndExportRefuseWithoutWriting) {
  std::string text = Run({"export", path_}).out;
  const std::string ammo = "\"pid\": \"0x00000005\"";
  // The ammunition's prototype id in the JSON text is swapped for another value, which import must
  // refuse.
  text.replace(text.find(ammo), ammo.size(), "\"pid\": \"0x00000063\"");
  const std::string broken = fixture_.dir.Write("broken.json", text);
  const std::string out = fixture_.dir.File("out.map");
  const Result refused = Run({"import", broken, "-o", out});
  EXPECT_EQ(refused.status, kExitRefused);
  // The error names the field by its path through the JSON: list 0, object 0, inventory entry 0.
  EXPECT_NE(refused.err.find("is refused: objects[0].objects[0].inventory[0].pid: "), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(Run({"import", broken}).status, kExitRefused) << "-o is required";

  // The same cut as in the check test: export cannot read the map, so no JSON file may appear.
  const std::string cut = fixture_.dir.Write("cut.map", bytes_.substr(0, 50000));
  const Result unreadable = Run({"export", cut, "-o", fixture_.dir.File("cut.json")});
  EXPECT_EQ(unreadable.status, kExitRefused);
  EXPECT_NE(unreadable.err.find("is refused: the file ends inside the tile section"),
            std::string::npos)
      << unreadable.err;
  EXPECT_FALSE(std::filesystem::exists(fixture_.dir.File("cut.json")));
  EXPECT_EQ(Run({"export", path_, "-o", fixture_.dir.File("no/such/folder/x.json")}).status,
            kExitFailed);
}

}  // namespace
}  // namespace hexlor::cli
