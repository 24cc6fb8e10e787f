// hexlor-cli diff and merge, with their diff- and git-like exit statuses, and the flow a team
// runs: real git in a temporary repository whose driver and text conversion are hexlor-cli.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/cli_runner.h"
#include "qt/qt_settings_store.h"
#include "support/map_fixture.h"

namespace hexlor::cli {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// Map for every test: only elevation 0, with a wall at hex 1000, a critter at 4010 carrying 6
// ammo, and a wall at 6000, in that order, so tests change objects by index 0, 1 and 2.
MapFile BaseMap() {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject critter = MapFixture::Object(1, 1, 4010);
  critter.inventory = {MapFixture::Item(proto::kAmmo, 6)};
  map.objects[0] = {MapFixture::Object(3, 1, 1000), critter, MapFixture::Object(3, 2, 6000)};
  return map;
}

class DiffMergeCommandsTest : public ::testing::Test {
 protected:
  // Writes the map's bytes to a file in the fixture folder and returns its path.
  std::string Put(const std::string& name, const MapFile& map) { return fixture_.dir.Write(name, WriteMap(map)); }
  Result Run(std::vector<std::string> words) { return RunOnGame(std::move(words), fixture_); }

  MapFixture fixture_;
};

TEST_F(DiffMergeCommandsTest, DiffTellsWhatChangedWithDiffsExitStatus) {
  MapFile moved = BaseMap();
  // With 200 hexes per row, 4010 is (10, 20) and 4210 is (10, 21), one row lower, as the diff line
  // prints.
  moved.objects[0][1].position = 4210;
  const std::string a = Put("a.map", BaseMap());
  const std::string b = Put("b.map", moved);

  // A map against itself prints nothing and exits 0, as diff does; a difference exits 1.
  const Result same = Run({"diff", a, a});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "");
  const Result text = Run({"diff", a, b});
  EXPECT_EQ(text.status, 1) << text.err;
  EXPECT_EQ(text.out, "elevation 0: critter 0x01000001 at 4010 (10, 20): moved to 4210 (10, 21)\n");
  const Result json = Run({"diff", a, b, "--json"});
  EXPECT_EQ(json.status, 1) << json.err;
  EXPECT_EQ(nlohmann::json::parse(json.out)["objects"][0]["moved"], true);

  fixture_.dir.Write("broken.map", "not a map");
  const Result refused = Run({"diff", a, fixture_.dir.File("broken.map")});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("broken.map is refused: "), std::string::npos) << refused.err;
  // A missing file and a missing argument are trouble too, with status 2.
  EXPECT_EQ(Run({"diff", a, fixture_.dir.File("missing.map")}).status, 2);
  EXPECT_EQ(Run({"diff", a}).status, 2);

  // A difference that could not be shown is trouble, neither "different" nor "the same".
  RefusingBuffer full;
  std::ostream out(&full);
  std::ostringstream err;
  Context context{out, err, fixture_.settings, fixture_.prompts};
  // cli::Run is called directly with the refusing stream, so the game and data options that
  // RunOnGame would add are written out here.
  EXPECT_EQ(cli::Run({"diff", a, b, "--game-dir", fixture_.dir.File("game"), "--data-dir", fixture_.dir.File("data")},
                     context),
            2);
  EXPECT_EQ(err.str(), "hexlor-cli: cannot write to standard output\n");
}

TEST_F(DiffMergeCommandsTest, MergeWritesOutAndListsConflictsWithGitsExitStatus) {
  MapFile ours = BaseMap(), theirs = BaseMap(), both = BaseMap(), clash = BaseMap();
  // Ours moves the first wall and theirs changes the ammo count, two different fields, so the
  // merge takes both and its output equals the map with both changes.
  ours.objects[0][0].position = 1001;
  theirs.objects[0][1].inventory[0].quantity = 9;
  both.objects[0][0].position = 1001;
  both.objects[0][1].inventory[0].quantity = 9;
  clash.objects[0][0].position = 1002;
  const std::string base = Put("base.map", BaseMap());
  const std::string out = fixture_.dir.File("out.map");

  const Result clean = Run({"merge", base, Put("ours.map", ours), Put("theirs.map", theirs), "-o", out});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(test::ReadFileBytes(out), WriteMap(both));

  // Clash moves the same wall to 1002, so the hex conflicts: status 1, the conflict is printed,
  // and out.map gets ours as it stood.
  const Result conflicts = Run({"merge", base, fixture_.dir.File("ours.map"), Put("clash.map", clash), "-o", out});
  EXPECT_EQ(conflicts.status, 1) << conflicts.err;
  EXPECT_EQ(conflicts.out, "elevation 0: wall 0x03000001 at 1000 (0, 5): hex: base 1000, ours 1001, theirs 1002\n");
  EXPECT_EQ(test::ReadFileBytes(out), WriteMap(ours));
  const Result json = Run({"merge", base, fixture_.dir.File("ours.map"), fixture_.dir.File("clash.map"), "-o", out, "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(nlohmann::json::parse(json.out),
            nlohmann::json::parse(R"({"conflicts": [{"where": "elevation 0: wall 0x03000001 at 1000 (0, 5): hex",
                                     "base": 1000, "ours": 1001, "theirs": 1002}]})"));

  // Trouble: nothing is written.
  fixture_.dir.Write("broken.map", "not a map");
  fixture_.dir.Write("kept.map", "as it was");
  // The unreadable map makes the run trouble before anything is written, so kept.map keeps its old
  // bytes.
  const Result refused = Run({"merge", base, fixture_.dir.File("broken.map"), base, "-o", fixture_.dir.File("kept.map")});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("broken.map is refused: "), std::string::npos) << refused.err;
  EXPECT_EQ(test::ReadFileBytes(fixture_.dir.File("kept.map")), "as it was");
  const Result unwritable = Run({"merge", base, base, base, "-o", fixture_.dir.File("no/such/folder/out.map")});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
  // Without -o the merge is refused with status 2.
  EXPECT_EQ(Run({"merge", base, base, base}).status, 2);
}

// ---- real git ----

#ifndef _WIN32
// A git repository in a temporary folder, run with a HOME of its own that holds the editor's
// settings (the game) and no git configuration but the repository's.
class GitRepository {
 public:
  // Each repository lives under git/ in the fixture folder, with repo/ as the working tree and
  // home/ as HOME; the editor settings written there let the hexlor-cli that git starts find the
  // game and data folders.
  explicit GitRepository(const test::GameFixture& game) : root_(game.dir.File("git")) {
    std::filesystem::create_directories(root_ + "/repo");
    QtSettingsStore settings(root_ + "/home/.config");
    settings.Write("SOFTWARE\\Orrel\\hexlor", "GamePath", game.dir.File("game"));
    settings.Write("SOFTWARE\\Orrel\\hexlor", "DataPath", game.dir.File("data"));
  }

  // Runs a command in the repository through the shell; its exit status, its output (both
  // streams) in output.
  int Run(const std::string& command, std::string* output = nullptr) const {
    const std::string log = root_ + "/output.txt";
    const std::string status = root_ + "/status.txt";
    // HOME and XDG_CONFIG_HOME point at the private home, GIT_CONFIG_NOSYSTEM skips the system
    // configuration, and GIT_TERMINAL_PROMPT=0 keeps git from asking for input.
    const std::string line = "cd '" + root_ + "/repo' && HOME='" + root_ + "/home' XDG_CONFIG_HOME='" + root_ +
                             "/home/.config' GIT_CONFIG_NOSYSTEM=1 GIT_TERMINAL_PROMPT=0 " + command + " > '" +
                             log + "' 2>&1; echo $? > '" + status + "'";
    // echo $? saves the command's status to status.txt. std::system reports on the whole line,
    // whose last part is echo, so a non-zero value means the shell line itself failed, and -1 is
    // returned.
    if (std::system(line.c_str()) != 0) return -1;
    if (output != nullptr) *output = test::ReadFileBytes(log);
    // atoi stops at the newline that echo wrote.
    return std::atoi(test::ReadFileBytes(status).c_str());
  }
  std::string File(const std::string& name) const { return root_ + "/repo/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }

 private:
  std::string root_;
};

TEST_F(DiffMergeCommandsTest, AGitRepositoryMergesAndShowsMapsThroughTheDrivers) {
  GitRepository git(fixture_);
  const std::string cli = HEXLOR_CLI_PATH;
  std::string output;
  // -b main fixes the branch name that the later checkouts use.
  ASSERT_EQ(git.Run("git init -q -b main"), 0) << "git is installed by scripts/install-deps.sh";
  // The text conversion makes git diff show each map as the JSON of hexlor-cli export. The merge
  // driver gets base, ours and theirs as %O %A %B and writes the result over %A, the file git
  // keeps.
  for (const std::string& setting : std::vector<std::string>{
           "user.name Tester", "user.email tester@example.org", "diff.hexlor.textconv '" + cli + " export'",
        "merge.hexlor.name 'Hexlor maps'", "merge.hexlor.driver '" + cli + " merge %O %A %B -o %A'"}) {
    ASSERT_EQ(git.Run("git config " + setting), 0);
  }
  // Maps named with either case of the extension use the drivers.
  git.Write(".gitattributes", "*.map diff=hexlor merge=hexlor\n*.MAP diff=hexlor merge=hexlor\n");
  git.Write("town.map", WriteMap(BaseMap()));
  ASSERT_EQ(git.Run("git add . && git commit -q -m base"), 0);

  // Two branches change the map in different places; the merge applies both.
  MapFile moved = BaseMap(), fed = BaseMap(), both = BaseMap();
  moved.objects[0][2].position = 6200;
  fed.objects[0][1].inventory[0].quantity = 12;
  both.objects[0][2].position = 6200;
  both.objects[0][1].inventory[0].quantity = 12;
  ASSERT_EQ(git.Run("git checkout -q -b mover"), 0);
  git.Write("town.map", WriteMap(moved));
  // git diff runs the text conversion on both sides, so the moved wall shows as one removed and
  // one added JSON line.
  ASSERT_EQ(git.Run("git diff", &output), 0);
  EXPECT_NE(output.find("-      {\"kind\": \"wall\", \"hex\": 6000,"), std::string::npos) << output;
  EXPECT_NE(output.find("+      {\"kind\": \"wall\", \"hex\": 6200,"), std::string::npos) << output;
  ASSERT_EQ(git.Run("git commit -q -am move"), 0);
  ASSERT_EQ(git.Run("git checkout -q main"), 0);
  git.Write("town.map", WriteMap(fed));
  ASSERT_EQ(git.Run("git commit -q -am feed"), 0);
  // The driver's status 0 lets git finish the merge commit, and the file equals the map with both
  // changes.
  ASSERT_EQ(git.Run("git merge -q --no-edit mover", &output), 0) << output;
  EXPECT_EQ(test::ReadFileBytes(git.File("town.map")), WriteMap(both));

  // One field changed two ways stops the merge with the conflict listed; the map is ours.
  MapFile left = both, right = both;
  left.objects[0][0].flags = 1;
  right.objects[0][0].flags = 2;
  ASSERT_EQ(git.Run("git checkout -q -b right"), 0);
  git.Write("town.map", WriteMap(right));
  ASSERT_EQ(git.Run("git commit -q -am right"), 0);
  ASSERT_EQ(git.Run("git checkout -q main"), 0);
  git.Write("town.map", WriteMap(left));
  ASSERT_EQ(git.Run("git commit -q -am left"), 0);
  // The driver's status 1 makes git report CONFLICT and stop, leaving the file as the driver wrote
  // it, which is ours.
  EXPECT_NE(git.Run("git merge --no-edit right", &output), 0);
  EXPECT_NE(output.find("elevation 0: wall 0x03000001 at 1000 (0, 5): flags: base 0x00000000, ours "
                        "0x00000001, theirs 0x00000002"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("CONFLICT"), std::string::npos) << output;
  EXPECT_EQ(test::ReadFileBytes(git.File("town.map")), WriteMap(left));
}
#endif

}  // namespace
}  // namespace hexlor::cli
