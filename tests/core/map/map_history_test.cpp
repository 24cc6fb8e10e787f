// The undo history: steps, their names, the modified mark, the memory bound.
#include "core/map/map_history.h"

#include <gtest/gtest.h>

#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;

// Bytes of the four parts, the object part given; the others small and fixed.
MapBytes Parts(std::vector<std::uint8_t> objects) {
  MapBytes bytes;
  bytes.sections[MapBytes::kHeader] = {1, 2, 3};
  bytes.sections[MapBytes::kTiles] = std::vector<std::uint8_t>(64, 7);
  bytes.sections[MapBytes::kObjects] = std::move(objects);
  return bytes;
}

MapBytesView View(const MapBytes& bytes) {
  MapBytesView view;
  for (int s = 0; s < MapBytes::kSections; ++s) view[s] = bytes.sections[s];
  return view;
}

class MapHistoryTest : public ::testing::Test {
 protected:
  // Commits the parts as a step named name.
  bool Commit(const std::string& name, const MapBytes& now) {
    return history_.Commit(name, View(now), {});
  }
  std::vector<std::uint8_t> Objects() const { return history_.Bytes().sections[MapBytes::kObjects]; }

  MapHistory history_;
};

TEST_F(MapHistoryTest, StepsAreUndoneAndRedoneByName) {
  history_.Reset(Parts({0, 0, 0, 0}));
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_FALSE(Commit("Nothing", Parts({0, 0, 0, 0}))) << "a step that changed nothing";
  ASSERT_TRUE(Commit("Set two", Parts({0, 2, 0, 0})));
  ASSERT_TRUE(Commit("Grow", Parts({0, 2, 9, 9, 0, 0})));
  EXPECT_EQ(history_.UndoName(), "Grow");
  EXPECT_TRUE(history_.IsModified());
  const CObjSet::Layout* layout = nullptr;
  ASSERT_TRUE(history_.Undo(layout));
  EXPECT_EQ(Objects(), (std::vector<std::uint8_t>{0, 2, 0, 0}));
  EXPECT_EQ(history_.RedoName(), "Grow");
  ASSERT_TRUE(history_.Undo(layout));
  EXPECT_EQ(Objects(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_FALSE(history_.IsModified()) << "back at the map as opened";
  EXPECT_FALSE(history_.Undo(layout));
  ASSERT_TRUE(history_.Redo(layout));
  ASSERT_TRUE(history_.Redo(layout));
  EXPECT_EQ(Objects(), (std::vector<std::uint8_t>{0, 2, 9, 9, 0, 0}));
  EXPECT_FALSE(history_.Redo(layout));
}

TEST_F(MapHistoryTest, TheSavedStepDecidesTheModifiedMark) {
  history_.Reset(Parts({0}));
  Commit("One", Parts({1}));
  Commit("Two", Parts({2}));
  history_.MarkSaved();
  EXPECT_FALSE(history_.IsModified());
  const CObjSet::Layout* layout = nullptr;
  history_.Undo(layout);
  EXPECT_TRUE(history_.IsModified());
  history_.Redo(layout);
  EXPECT_FALSE(history_.IsModified()) << "redone to the saved step";
  history_.Undo(layout);
  Commit("Other", Parts({3}));  // the saved step can no longer be reached
  EXPECT_TRUE(history_.IsModified());
  history_.Undo(layout);
  EXPECT_TRUE(history_.IsModified());
  EXPECT_EQ(history_.RedoName(), "Other") << "a new step ends the steps that could be redone";
  history_.MarkUnsaved();
  history_.Redo(layout);
  EXPECT_TRUE(history_.IsModified());
}

TEST_F(MapHistoryTest, OldestStepsGoPastTheMemoryLimit) {
  history_.Reset(Parts(std::vector<std::uint8_t>(4096, 0)));
  history_.SetLimit(64 * 1024);
  for (int step = 1; step <= 100; ++step) {
    std::vector<std::uint8_t> objects(4096, 0);
    std::fill(objects.begin(), objects.begin() + 1024, static_cast<std::uint8_t>(step));
    Commit("Step " + std::to_string(step), Parts(objects));
  }
  EXPECT_LE(history_.MemoryUsed(), 64u * 1024);
  EXPECT_LT(history_.StepCount(), 100u);
  EXPECT_EQ(history_.Position(), 100u) << "the steps keep their numbers";
  const CObjSet::Layout* layout = nullptr;
  int undone = 0;
  while (history_.Undo(layout)) ++undone;
  EXPECT_EQ(static_cast<std::size_t>(undone), history_.StepCount());
  EXPECT_EQ(Objects()[0], 100 - undone) << "back to the oldest state still kept";
  EXPECT_TRUE(history_.IsModified()) << "the map as opened is out of reach";
}

// Through the document: nested steps make one step, a step without a change none, and
// undoing brings back the bytes and the selection the step started with.
TEST(MapDocumentHistoryTest, StepsOfTheDocument) {
  MapFixture fixture;
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.objects[0] = {MapFixture::Object(3, 1, 100), MapFixture::Object(3, 1, 300)};
  auto document = fixture.Open(map);
  ASSERT_NE(document, nullptr) << fixture.problem;
  CObjSet& objects = *document->objects;
  const std::string opened = document->Serialize();
  ObjectWalk walk;
  objects.First(0, walk);
  objects.Select();
  document->BeginStep("Delete 1 object");
  document->Change("inner", [&] { objects.DeleteSelected(); });
  EXPECT_FALSE(document->CanUndo()) << "the inner step is part of the outer one";
  document->NameStep("Delete the wall");
  EXPECT_TRUE(document->EndStep());
  EXPECT_EQ(document->UndoName(), "Delete the wall");
  EXPECT_FALSE(document->Change("Nothing", [] {}));
  EXPECT_EQ(objects.SelectedCount(), 0);
  ASSERT_TRUE(document->Undo());
  EXPECT_EQ(document->Serialize(), opened);
  EXPECT_EQ(objects.SelectedCount(), 1) << "the wall comes back selected";
  EXPECT_EQ(objects.TotalCount(), 2);
  EXPECT_TRUE(objects.WalkAll());
  EXPECT_FALSE(document->IsModified());
  ASSERT_TRUE(document->Redo());
  EXPECT_EQ(objects.TotalCount(), 1);
  EXPECT_TRUE(document->IsModified());
  EXPECT_FALSE(document->HasUnrecordedChanges());
  objects.First(0, walk);
  objects.SetHex(5, 5);  // outside any step
  EXPECT_TRUE(document->HasUnrecordedChanges());
}

}  // namespace
}  // namespace hexlor
