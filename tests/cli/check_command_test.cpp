/*
 * Runs hexlor-cli check on maps written by WriteMap into the render fixture's game, over single
 * maps, several maps and folders, in text and in JSON. It checks the printed lines, the problem
 * kinds and severities, and the exit statuses. SetUp writes one wall map with the wall inside the
 * grid and one with it outside; tests add further maps as they need them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "support/render_fixture.h"

namespace hexlor::cli {
namespace {

using test::RenderGame;
namespace art = test::art;

MapFile WallMap(std::int32_t hex) {
  MapFile map;
  // Flags 0x0C leave elevation 0 as the only one present, so the cells are that elevation's 10000
  // words, each with roof field 1 and floor 1.
  map.flags = 0x0C;
  map.cells.assign(10000, 0x00010001);
  MapObject wall = RenderGame::Placed(3, 1, art::kWallFid, 0, 0);
  // Hexes are y * 200 + x: 20100 is x 100, y 100, inside the grid, while 40100 is x 100, y 200,
  // one row past its end.
  wall.position = hex;
  map.objects[0] = {wall};
  return map;
}

class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    good_ = game_.dir.Write("maps/a.map", WriteMap(WallMap(20100)));
    offGrid_ = game_.dir.Write("maps/b.map", WriteMap(WallMap(40100)));
  }
  Result Run(std::vector<std::string> words) { return RunOnGame(std::move(words), game_); }

  RenderGame game_;
  std::string good_;
  std::string offGrid_;
};

TEST_F(CheckCommandTest, AFolderListsEachMapAndItsProblems) {
  const Result result = Run({"check", game_.dir.File("maps")});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  // The expected offset is built as a sum that includes the 40000 bytes of the 10000 four-byte
  // cell words; the summary counts two maps, one with one problem.
  EXPECT_EQ(result.out,
            good_ + ": ok\n" + offGrid_ + ": 1 problem(s)\n  offset " +
                std::to_string(236 + 40000 + 20 + 8) +
                ": the wall stands on hex 40100 (x 100, y 200) of elevation 0, outside the 200 x "
                "200 grid\n2 map(s): 1 ok, 1 with problems (1 in all), 0 refused\n");
  EXPECT_EQ(result.err, "") << "no progress line when stderr is not a terminal";
  // --strict turns that same off-grid error into a refused status, while without it the folder run
  // exits ok.
  EXPECT_EQ(Run({"check", "--strict", game_.dir.File("maps")}).status, kExitRefused);
  EXPECT_EQ(Run({"check", "--jobs", "1", good_}).out, good_ + ": ok\n1 map(s): 1 ok, 0 with problems (0 in all), 0 refused\n");
}

TEST_F(CheckCommandTest, JsonForToolsAndRefusedMapsGiveStatus2) {
  // Five bytes are too short to be a map, so the whole run is refused, yet the file is still
  // listed as the third entry with opened false.
  game_.dir.Write("maps/c.map", "short");
  const Result result = Run({"check", "--json", game_.dir.File("maps")});
  EXPECT_EQ(result.status, kExitRefused);
  const nlohmann::json maps = nlohmann::json::parse(result.out)["maps"];
  ASSERT_EQ(maps.size(), 3u);
  EXPECT_EQ(maps[0]["problems"], nlohmann::json::array());
  EXPECT_EQ(maps[1]["problems"][0]["kind"], "offGrid");
  EXPECT_EQ(maps[1]["problems"][0]["offset"], 236 + 40000 + 20 + 8);
  EXPECT_EQ(maps[2]["opened"], false);
  EXPECT_NE(maps[2]["refusal"].get<std::string>().find("at offset 0"), std::string::npos);
}

// Kinds and severities for tools: a light unlike its prototype's is a hint, which --strict
// lets pass; an off-grid wall an error; --ignore leaves a kind out, and an unknown key is bad
// usage.
TEST_F(CheckCommandTest, RowsHaveSeveritiesAndKindsCanBeLeftOut) {
  MapFile lit = WallMap(20100);
  // A light radius of 2 differs from the wall prototype's light, which yields the lightMismatch
  // hint.
  lit.objects[0][0].lightRadius = 2;
  const std::string hint = game_.dir.Write("lit/c.map", WriteMap(lit));
  const Result json = Run({"check", "--json", "--strict", hint});
  EXPECT_EQ(json.status, kExitOk) << "hints never fail --strict";
  const nlohmann::json problem = nlohmann::json::parse(json.out)["maps"][0]["problems"][0];
  EXPECT_EQ(problem["kind"], "lightMismatch");
  EXPECT_EQ(problem["severity"], "hint");

  const Result strict = Run({"check", "--json", "--strict", offGrid_});
  EXPECT_EQ(strict.status, kExitRefused);
  EXPECT_EQ(nlohmann::json::parse(strict.out)["maps"][0]["problems"][0]["severity"], "error");
  const Result ignored = Run({"check", "--json", "--strict", "--ignore", "offGrid", "--ignore",
                              "lightMismatch", offGrid_, hint});
  EXPECT_EQ(ignored.status, kExitOk) << ignored.err;
  for (const nlohmann::json& map : nlohmann::json::parse(ignored.out)["maps"]) {
    EXPECT_EQ(map["problems"], nlohmann::json::array());
  }
  // Kinds are matched exactly, so the lower-case offgrid is refused as unknown.
  const Result unknown = Run({"check", "--ignore", "offgrid", offGrid_});
  EXPECT_EQ(unknown.status, kExitRefused);
  EXPECT_NE(unknown.err.find("unknown problem kind offgrid"), std::string::npos) << unknown.err;
}

TEST_F(CheckCommandTest, OneMapKeepsItsOwnForm) {
  const Result one = Run({"check", offGrid_});
  EXPECT_EQ(one.status, kExitOk) << one.err;
  // A single map is summarised in its own longer form, with its object and elevation counts, and
  // exits ok without --strict.
  EXPECT_NE(one.out.find(": ok, 1 objects on 1 elevation(s) (0); "), std::string::npos)
      << one.out;
  const Result refused = Run({"check", game_.dir.Write("x.map", "short")});
  EXPECT_EQ(refused.status, kExitRefused);
  EXPECT_NE(refused.err.find("is refused"), std::string::npos);
  const Result absent = Run({"check", good_, game_.dir.File("absent")});
  EXPECT_EQ(absent.status, kExitRefused);
  EXPECT_NE(absent.err.find("is neither a map file nor a folder"), std::string::npos);
  // A job count of 0 is refused.
  EXPECT_EQ(Run({"check", "--jobs", "0", good_}).status, kExitRefused);
}

// A CI job given a wrong folder must not pass.
TEST_F(CheckCommandTest, AFolderWithoutMapsIsAnError) {
  // The folder holds a file but no map; both the text and the JSON run leave standard output
  // empty.
  game_.dir.Write("empty/notes.txt", "no maps here");
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"check", game_.dir.File("empty")},
        std::vector<std::string>{"check", "--json", game_.dir.File("empty")}}) {
    const Result result = Run(words);
    EXPECT_EQ(result.status, kExitRefused);
    EXPECT_EQ(result.err, "hexlor-cli: no maps found\n");
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace hexlor::cli
