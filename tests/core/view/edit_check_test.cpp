// The randomized edit check: seeded sequences of edits made the way the window makes them
// (support/edit_run.h), each checked after every single step against an independent model of
// what the map should hold, and saved and reopened. A failure prints its seed and the shortest
// sequence of edits that still shows it.
//
//   hexlor_edit_check_tests [--edit-sequences=N] [--edit-steps=K] [--edit-seed=S]
//
// N sequences of K edits per demo map and per elevation layout (a longer run: larger N);
// --edit-seed replays one seed.
// The same executable runs the merge check (merge_check_test.cpp) with the same flags.
#include <gtest/gtest.h>

#include <sstream>

#include "support/edit_run.h"

namespace hexlor {
namespace {

using test::DemoMap;
using test::Edit;
using test::EditRun;
using test::Installed;

// ---- sequences, failures and their shortest form ----

class EditCheckTest : public ::testing::TestWithParam<int> {
 protected:
  // -1 when the edits pass; otherwise the index of the failing edit and the failure.
  static int Replay(Installed& game, const DemoMap& demo, const std::vector<Edit>& edits,
                    std::string& failure) {
    EditRun run(game, WriteMap(demo.map), demo.map);
    const int failed = run.Apply(edits);
    failure = run.failure;
    return failed;
  }

  // Leaves out one edit after another while the failure stays.
  static std::vector<Edit> Shrink(Installed& game, const DemoMap& demo, std::vector<Edit> edits) {
    for (bool shorter = true; shorter;) {
      shorter = false;
      for (std::size_t i = 0; i < edits.size() && edits.size() > 1; ++i) {
        std::vector<Edit> fewer = edits;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        std::string failure;
        const int failed = Replay(game, demo, fewer, failure);
        if (failed >= 0) {
          fewer.resize(static_cast<std::size_t>(failed) + 1);
          edits = fewer;
          shorter = true;
          --i;
        }
      }
    }
    return edits;
  }
};

TEST_P(EditCheckTest, EveryEditKeepsTheMapWhole) {
  const DemoMap& demo = test::DemoMapAt(GetParam());
  Installed game(demo.generation);
  const test::EditCheckSettings& settings = test::editCheckSettings;
  const long first = settings.seed >= 0 ? settings.seed : 1;
  const long last = settings.seed >= 0 ? settings.seed : settings.sequences;
  for (long seed = first; seed <= last; ++seed) {
    std::vector<Edit> edits = test::RandomEdits(static_cast<std::uint32_t>(seed), settings.steps);
    std::string failure;
    const int failed = Replay(game, demo, edits, failure);
    if (failed < 0) continue;
    edits.resize(static_cast<std::size_t>(failed) + 1);
    edits = Shrink(game, demo, edits);
    Replay(game, demo, edits, failure);
    std::ostringstream report;
    report << demo.name << ", seed " << seed << " (--edit-seed=" << seed << "): " << failure
           << "\nshortest sequence that shows it:";
    for (const Edit& edit : edits) report << "\n  " << edit.Describe();
    FAIL() << report.str();
  }
}

INSTANTIATE_TEST_SUITE_P(DemoMaps, EditCheckTest, ::testing::Range(0, test::kLayouts), test::DemoMapName);

}  // namespace
}  // namespace hexlor

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* name) { return std::stol(arg.substr(std::string(name).size())); };
    hexlor::test::EditCheckSettings& settings = hexlor::test::editCheckSettings;
    if (arg.rfind("--edit-sequences=", 0) == 0) settings.sequences = static_cast<int>(value("--edit-sequences="));
    if (arg.rfind("--edit-steps=", 0) == 0) settings.steps = static_cast<int>(value("--edit-steps="));
    if (arg.rfind("--edit-seed=", 0) == 0) settings.seed = value("--edit-seed=");
  }
  hexlor::test::DemoGame::instance = new hexlor::test::DemoGame;
  ::testing::AddGlobalTestEnvironment(hexlor::test::DemoGame::instance);
  return RUN_ALL_TESTS();
}
