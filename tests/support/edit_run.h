#pragma once

// The machinery of the randomized edit check: seeded edits made the way the window makes them
// (through the document, the mouse tools, the inventory panel and the properties model, not
// the widgets), each made on a map document and on the plain model of edit_model.h side by
// side and checked after every step. The edit check runs it on the demo maps; the merge check
// runs two sequences on one base and merges their ends.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/map/map_document.h"
#include "core/view/inventory_panel.h"
#include "core/view/map_controller.h"
#include "core/view/object_palette.h"
#include "core/view/properties_model.h"
#include "support/edit_model.h"
#include "support/game_fixture.h"
#include "support/palette_fixture.h"

namespace hexlor::test {

// How many sequences of how many edits, or one seed (--edit-sequences, --edit-steps,
// --edit-seed of the checks' command line).
struct EditCheckSettings {
  int sequences = 100;
  int steps = 24;
  long seed = -1;  // -1: seeds 1..sequences
};
extern EditCheckSettings editCheckSettings;

// ---- the edits ----

enum class Op {
  kElevation, kDrawTile, kSelectArea, kFillArea, kAddObject, kSelectRect, kPick, kSelectMore,
  kDeselectAll, kDelete, kMove, kAddItem, kRemoveItem, kQuantity, kRawField, kScript, kFlags,
  kReplace, kCopyPaste, kUndo, kRedo, kSave, kSelectMany, kListDelete, kZoom, kPlayerStart,
  kHeaderWord, kVariable, kElevationPresent, kPasteElsewhere, kCount
};

const char* OpName(Op op);
// The edits that change the map as a whole (header, variables, elevations), which the merge
// check leaves out.
bool ChangesWholeMap(Op op);

// One edit with raw random numbers; each is taken modulo what the map offers when the edit
// is made, so that any edit can be left out of a sequence and the rest still makes sense.
struct Edit {
  Op op = Op::kElevation;
  std::array<std::uint32_t, 5> v{};

  std::string Describe() const;
};

// Seeded edits, of the kinds allowed lets through (all without it).
std::vector<Edit> RandomEdits(std::uint32_t seed, int count, const std::function<bool(Op)>& allowed = {});

// ---- the game ----

// The demo installation, written once for the whole run.
class DemoGame : public ::testing::Environment {
 public:
  void SetUp() override;
  static std::string Root(int generation) {
    return instance->dir_.File(generation == 1 ? "demo/ashvale1" : "demo/ashvale2");
  }
  static DemoGame* instance;

 private:
  test::TempDir dir_;
};

struct Installed : test::WorkspaceFixture {
  explicit Installed(int generation) {
    utilities.gamePath = DemoGame::Root(generation);
    utilities.dataPath = utilities.gamePath + "/data";
    workspace.InitWorkspace();
  }
};

class SilentHost : public MapWindowHost {
 public:
  void RedrawMap(bool) override {}
  void RepaintMap() override {}
  void RepaintMiniMap() override {}
  void RefreshSelectionViews() override {}
  void SetDragCursor(bool) override {}
  void ShowProperties() override {}
  void SetPanelText(int, const std::string&) override {}
};

// The demo maps the checks run on: 0 Millbrook, 1 Ashgrove, 2 Hollow; then Millbrook with
// only the elevations of each other layout present (kLayouts in all): 3 {1, 2}, 4 {0, 2},
// 5 {2}, 6 {0, 1}, 7 {1}, 8 {0}.
struct DemoMap {
  std::string name;
  int generation;
  MapFile map;
};

inline constexpr int kDemoMaps = 3;
inline constexpr int kLayouts = 9;
const DemoMap& DemoMapAt(int which);
std::string DemoMapName(const ::testing::TestParamInfo<int>& info);

// ---- one run of a sequence ----

// Applies edits to a freshly opened map and to the model, checking after every step.
class EditRun {
 public:
  EditRun(Installed& game, const std::string& mapBytes, const MapFile& start)
      : game_(game), model_(start), other_(start) {
    path_ = game_.dir.Write("maps/edit.map", mapBytes);
    std::string problem;
    document_ = MapDocument::Open(path_, game_.workspace, problem);
    if (!document_) {
      failure = "the map does not open: " + problem;
      return;
    }
    renderer_ = std::make_unique<MapRenderer>(game_.workspace, *document_);
    controller_ = std::make_unique<MapController>(game_.workspace, *document_, *renderer_, view_,
                                                  surface_, host_);
    controller_->SetPalette([this] { return choice_; });
    inventory_ = std::make_unique<InventoryPanel>(game_.workspace, *document_, view_, text_,
                                                  inventorySurface_);
    palette_ = std::make_unique<ObjectPalette>(game_.workspace, *document_, text_, paletteSurface_);
    properties_.SetDocument(document_.get());
    view_.elevation = model_.Elevations().front();
    otherBytes_ = mapBytes;
    NoteStepStart();
  }

  // The index of the first edit after which a check failed, or -1; then undoing every step
  // must give the bytes that were opened and redoing them all the bytes of the end (failures
  // there count as the last edit's).
  int Apply(const std::vector<Edit>& edits) {
    if (!failure.empty()) return 0;
    states_ = {model_};
    for (std::size_t i = 0; i < edits.size(); ++i) {
      const std::size_t before = Position();
      Make(edits[i]);
      Follow(edits[i].op, before);
      if (failure.empty()) failure = Check();
      if (!failure.empty()) return static_cast<int>(i);
    }
    failure = CheckUndoAndRedoOfEverything();
    return failure.empty() ? -1 : static_cast<int>(edits.size()) - 1;
  }

  std::string failure;
  // The model and the document's bytes as they are after the edits.
  const EditModel& Model() const { return model_; }
  std::string Bytes() const { return document_->Serialize(); }

 private:
  CObjSet& Objects() { return *document_->objects; }
  int Elevation() const { return view_.elevation; }

  void Make(const Edit& edit);
  // Keeps the model's states along the document's history: a new step ends the steps that
  // could be redone; undo and redo go back to the model's state of that step, with the
  // selection the step started with (undo) or ended with (redo).
  void Follow(Op op, std::size_t before);
  // The model's selection now is the one the next step starts with.
  void NoteStepStart();
  std::string Check();
  std::string CheckUndoAndRedoOfEverything();
  std::size_t Position() const { return document_->History().Position(); }

  // ---- helpers ----
  // The model's facts about a prototype, from the game's prototype files.
  test::PrototypeFacts Facts(int type, int number);
  bool HoldsInventory(const MapObject& object);
  // The record of top-level object i of an elevation.
  Record RecordOf(int elevation, std::size_t index);
  std::vector<char> DocumentSelection(int elevation);
  void SyncSelection() {
    for (int e : model_.Elevations()) model_.SetSelected(e, DocumentSelection(e));
  }
  // Picks a tool as the main window does: the select and draw tools drop every selection.
  void UseTool(int tool);
  void ClearSelections();
  // Selects top-level object i of the shown elevation alone; false when there is none.
  bool SelectOnly(std::uint32_t random, std::size_t& index);
  void CentreOn(GridPoint world);
  void ClickAt(int x, int y);
  // The n-th inventory entry (file order) after an owner's record.
  Record EntryRecord(Record owner, int n);

  void DrawTile(const Edit& edit);
  void SelectArea(const Edit& edit);
  void FillArea(const Edit& edit);
  void AddObject(const Edit& edit);
  void SelectRect(const Edit& edit);
  void Move(const Edit& edit);
  void AddItem(const Edit& edit);
  void EditEntry(const Edit& edit);
  void PropertyEdit(const Edit& edit);
  void Replace(const Edit& edit);
  void CopyPaste(const Edit& edit);
  // Whether an object of the shown elevation takes part in Select All and the like: its image
  // type is an object type whose layer shows, and it is no blocker of a hidden layer.
  bool Pickable(const MapObject& object) const;
  void SelectMany(const Edit& edit);
  void ListDelete(const Edit& edit);
  void PlayerStartEdit(const Edit& edit);
  void HeaderWordEdit(const Edit& edit);
  void VariableEdit(const Edit& edit);
  void ElevationPresent(const Edit& edit);
  // Copies a selection with a scripted object into another map (the map as opened, in a
  // document of its own), then checks that map, its undo and its redo against a model.
  void PasteElsewhere(const Edit& edit);

  Installed& game_;
  EditModel model_;
  std::string path_;
  std::unique_ptr<MapDocument> document_;
  MapView view_;
  Surface surface_{MapView::kWidth, MapView::kHeight};
  Surface inventorySurface_{InventoryPanel::kWidth, InventoryPanel::kHeight};
  Surface paletteSurface_{684, 80};
  test::RecordingTextDrawer text_;
  SilentHost host_;
  PaletteChoice choice_;
  PropertiesModel properties_{game_.workspace};
  std::unique_ptr<MapRenderer> renderer_;
  std::unique_ptr<MapController> controller_;
  std::unique_ptr<InventoryPanel> inventory_;
  std::unique_ptr<ObjectPalette> palette_;
  std::vector<EditModel> states_;  // the model at each step of the history
  // The selection each step of the history started with (index: the step's position).
  using Selection = std::array<std::vector<char>, 3>;
  std::vector<Selection> starts_;
  Selection stepStart_;
  EditModel other_;  // the map PasteElsewhere pastes into, as opened
  std::string otherBytes_;
  long saved_ = 0;                 // the step last saved; -1 when undoing cannot reach it
};

}  // namespace hexlor::test
