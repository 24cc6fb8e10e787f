/*
 * Tests Workspace::InitWorkspace, which runs a chain of loading steps and logs a line for each,
 * against a game fixture and a scripted drawing device factory. The tests check which steps run
 * again on a later call, that a failure stops the chain with a logged message, and that a failed
 * step is tried again on the next call.
 */
#include "core/app/workspace.h"

#include <gtest/gtest.h>

#include "core/platform/draw_result.h"
#include "support/game_fixture.h"

namespace hexlor {
namespace {

// The log lines of the steps that come before the drawing device, in order.
const std::vector<std::string> kLinksOneToSix = {
    "Palette init ... OK.",         "Load LST files ... OK.",         "Create PRO structure ... OK.",
    "Create FRM structure ... OK.", "Load MSG files ... OK."};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A drawing device factory that fails as told.
class ScriptedFactory : public DrawingDeviceFactory {
 public:
  class Device : public DrawingDevice {
   public:
    // The device returns from SetCooperativeLevel whatever result it was built with.
    explicit Device(std::uint32_t cooperative) : cooperative_(cooperative) {}
    std::uint32_t SetCooperativeLevel() override { return cooperative_; }

   private:
    std::uint32_t cooperative_;
  };

  // Counts every call, reports createResult through the out parameter, and makes no device unless
  // that result is kDdOk.
  std::unique_ptr<DrawingDevice> Create(std::uint32_t& result) override {
    ++creations;
    result = createResult;
    if (createResult != kDdOk) return nullptr;
    return std::make_unique<Device>(cooperativeResult);
  }

  std::uint32_t createResult = kDdOk;
  std::uint32_t cooperativeResult = kDdOk;
  int creations = 0;
};

class WorkspaceTest : public ::testing::Test {
 protected:
  test::GameFixture game_;
  ScriptedFactory factory_;
  Workspace workspace_{game_.utilities, game_.log, game_.prompts, game_.progress, factory_};
};

TEST_F(WorkspaceTest, FirstRunBuildsEverythingLaterRunsRebuildNothing) {
  game_.PutPalette();
  int propertiesRuns = 0;
  auto properties = [&] {
    ++propertiesRuns;
    // The callback can also check what the workspace has built at the moment it runs.
    EXPECT_NE(workspace_.lists, nullptr) << "the properties window needs the lists";
    if (propertiesRuns == 1) {
      EXPECT_EQ(workspace_.prototypes, nullptr) << "it runs before the prototypes";
    }
  };
  EXPECT_TRUE(workspace_.InitWorkspace(properties));
  EXPECT_EQ(game_.LogLines(), Concat(kLinksOneToSix, {"DDraw create ... OK.",
                                                      "Set DirectX cooperative level ... OK."}));
  const CPal* palette = workspace_.palette.get();
  game_.ClearLog();
  EXPECT_TRUE(workspace_.InitWorkspace(properties));
  // The second call keeps the palette object and makes no second device, so neither device line is
  // logged again, yet the five loading lines and the properties callback repeat.
  EXPECT_EQ(game_.LogLines(), kLinksOneToSix);
  EXPECT_EQ(workspace_.palette.get(), palette);
  EXPECT_EQ(propertiesRuns, 2) << "the properties link runs every time";
  EXPECT_EQ(factory_.creations, 1);
}

TEST_F(WorkspaceTest, MissingPaletteStopsTheChainAndIsRetried) {
  EXPECT_FALSE(workspace_.InitWorkspace());
  // Without a palette the chain stops at its first step and builds nothing after it.
  EXPECT_EQ(game_.LogLines(), std::vector<std::string>{"Failed to init palette."});
  EXPECT_EQ(workspace_.palette, nullptr);
  EXPECT_EQ(workspace_.lists, nullptr);
  game_.PutPalette();
  game_.ClearLog();
  EXPECT_TRUE(workspace_.InitWorkspace());
  EXPECT_EQ(game_.LogLines().front(), "Palette init ... OK.");
}

TEST_F(WorkspaceTest, DrawingDeviceFailuresAreLoggedWithTheirTextAndRetried) {
  game_.PutPalette();
  factory_.createResult = kDderrNoDirectDrawHw;
  EXPECT_FALSE(workspace_.InitWorkspace());
  // A failing result code is logged with its text, right after the failure line.
  EXPECT_EQ(game_.LogLines(),
            Concat(kLinksOneToSix,
                   {"DDraw create failed.",
                    "A hardware only DirectDraw object creation was attempted but the driver did "
                    "not support any hardware."}));

  game_.ClearLog();
  factory_.createResult = kDdOk;
  factory_.cooperativeResult = kDderrHwndAlreadySet;
  EXPECT_FALSE(workspace_.InitWorkspace());
  EXPECT_EQ(game_.LogLines(),
            Concat(kLinksOneToSix,
                   {"DDraw create ... OK.", "Failed to set DirectX cooperative level",
                    "The CooperativeLevel HWND has already been set. It can not be reset while "
                    "the process has surfaces or palettes created."}));
  // A failed cooperative level leaves no device behind, so the next call with a good result can
  // set one up.
  EXPECT_EQ(workspace_.directDraw, nullptr);

  factory_.cooperativeResult = kDdOk;
  EXPECT_TRUE(workspace_.InitWorkspace());
  EXPECT_NE(workspace_.directDraw, nullptr);
}

}  // namespace
}  // namespace hexlor
