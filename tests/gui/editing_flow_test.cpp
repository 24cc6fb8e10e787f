// Editing the demo town through the map window's own controls, offscreen, then saving and
// reading the saved file back with the document API.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/platform/file.h"
#include "demo/installation.h"
#include "gui/app/main_window.h"
#include "gui/dialogs/count_dialog.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/map_window.h"
#include "gui_support.h"
#include "support/test_support.h"

namespace hexlor {

// QTest runs the test slots in declaration order on one window and one open town map, so each slot
// starts from what earlier ones left: the drawn tile and object, the selection, the edited
// inventory and the saves.
class EditingFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  // Helpers look the map window up through the main window on every call.
  TfrmEnv* Env() { return window_->frmEnv(); }
  CObjSet& Objects() { return *Env()->Document()->objects; }
  template <typename T>
  T* Child(const char* name) {
    // Finds a named child of the map window, such as the palette's tab bar or the inventory
    // buttons.
    return Env()->findChild<T*>(name);
  }

  // Press and release at one point with no move between, so tools acting on either event see a
  // plain click.
  void ClickOn(QWidget* panel, QPoint at) {
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, at);
  }

  // Picks palette cell k of a tab, showing all entries of the game.
  void PickPalette(int tab, int cell) {
    // Switches the palette tab, shows every entry of the game with btnWorld, then clicks the cell;
    // cells are 85 pixels apart, so cell 3 is hit at x = 295, y = 30.
    Child<QTabBar>("tabc")->setCurrentIndex(tab);
    Child<QToolButton>("btnWorld")->click();
    ClickOn(Child<QWidget>("imgObj"), QPoint(85 * cell + 40, 30));
  }

  // A view point on an opaque pixel of the topmost object at it whose kind passes the test.
  QPoint FindObject(const std::function<bool(CObjSet&)>& wanted, Record& record) {
    // Scans each pickable sprite's rectangle row by row; a pixel counts only if it lies inside the
    // view, is opaque in the sprite's image, and ObjectAt picks this same record there, so no
    // other object covers it. Once a point is found the loop conditions stop every later scan.
    MapRenderer& renderer = *Env()->Renderer();
    QPoint found(-1, -1);
    renderer.ForEachPickable(Env()->view, [&](const ObjectSprite& sprite) {
      const Rect& r = sprite.rect;
      for (int y = r.top; y < r.bottom && found.x() < 0; ++y) {
        for (int x = r.left; x < r.right && found.x() < 0; ++x) {
          if (x < 0 || y < 0 || x >= MapView::kWidth || y >= MapView::kHeight) continue;
          if (sprite.image->PixelAt(x - r.left, y - r.top, sprite.direction, 0) == 0) continue;
          if (renderer.ObjectAt(Env()->view, x, y) != sprite.record) continue;
          // The candidate becomes current so wanted can query it, and it stays current afterwards.
          Objects().SetCurrent(sprite.record);
          if (wanted(Objects())) {
            found = QPoint(x, y);
            record = sprite.record;
          }
        }
      }
    });
    // Stays (-1, -1) when no sprite passes.
    return found;
  }

  // The map window has the keyboard, in the active main window.
  void TakeFocus() {
    // Window activation is asynchronous, so QTRY_COMPARE polls until the main window is active
    // before focus goes to the map window.
    window_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
    Env()->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Env()));
  }

  // Switches to the select tool first, so the click selects instead of drawing.
  void SelectWithClick(QPoint at) {
    window_->toolButtons[3]->trigger();  // select objects
    ClickOn(Env()->MapPanel(), at);
  }

  // One window for all slots, built in initTestCase and kept open so later slots see earlier
  // edits.
  std::unique_ptr<TfrmMDI> window_;
  QString town_;

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
    // The game path is set before the window is built from settings_.
    settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    window_ = std::make_unique<TfrmMDI>(settings_, QString::fromStdString(dir_.File("hexlor.log")));
    window_->show();
    // Kept so savesWhatWasEdited can reopen the saved file by path.
    town_ = QString::fromStdString(game_ + "/ashvale2/data/maps/millbrk.map");
    QVERIFY(window_->OpenMap(town_));
  }

  // Draws cell 3 of palette tab 4 on hex (50, 50): the click point is the hex's world position
  // plus (40, 18) minus the view scroll. The document must then hold that tile, and Save becomes
  // enabled.
  void drawsAFloorTile() {
    window_->toolButtons[5]->trigger();  // draw floor
    PickPalette(4, 3);
    const int tile = Env()->Palette()->paletteItem;
    QVERIFY(tile >= 0);
    const GridPoint world = CUtilites::TileToWorld(50, 50);
    const QPoint at(world.x + 40 - Env()->view.viewX, world.y + 18 - Env()->view.viewY);
    ClickOn(Env()->MapPanel(), at);
    QCOMPARE(static_cast<int>(Env()->Document()->tiles->GetFloor(50, 50)), tile);
    QVERIFY(window_->btnSave->isEnabled());
  }

  // Draws cell 2 of palette tab 0 at a fixed view point; the total and status panel 2 must both
  // grow by one.
  void drawsAnObject() {
    window_->toolButtons[6]->trigger();  // draw objects
    PickPalette(0, 2);
    const std::int32_t total = Objects().TotalCount();
    ClickOn(Env()->MapPanel(), QPoint(330, 250));
    QCOMPARE(Objects().TotalCount(), total + 1);
    QCOMPARE(Env()->PanelText(2), QString("Objects: %1").arg(total + 1));
  }

  // Drags a band from (200, 150) to (421, 331) with two moves before the release; it must select
  // more than one object, panel 3 shows the count, and Delete removes exactly the selected ones.
  void selectsByRectangleAndDeletes() {
    window_->toolButtons[3]->trigger();
    QWidget* map = Env()->MapPanel();
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(map, QPoint(420, 330));
    QTest::mouseMove(map, QPoint(421, 331));
    QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, QPoint(421, 331));
    const std::int32_t selected = Objects().SelectedCount();
    QVERIFY(selected > 1);
    QCOMPARE(Env()->PanelText(3), QString("Selected: %1").arg(selected));
    const std::int32_t total = Objects().TotalCount();
    Env()->setFocus();
    QTest::keyClick(Env(), Qt::Key_Delete);
    QCOMPARE(Objects().TotalCount(), total - selected);
    QCOMPARE(Objects().SelectedCount(), 0);
  }

  // Selects one object at an opaque point and drags it 64 pixels left with the move tool; its new
  // hex must be the old one shifted by the difference between the hexes under the press and
  // release points.
  void movesTheSelection() {
    Record record = kNoRecord;
    const QPoint at = FindObject([](CObjSet& o) { return o.CurrentKind() != ObjectKind::kNone; }, record);
    QVERIFY(at.x() >= 0);
    SelectWithClick(at);
    QCOMPARE(Objects().SelectedCount(), 1);
    // SetCurrent is repeated before each read because FindObject and other calls change the
    // current record.
    Objects().SetCurrent(Objects().LastSelected());
    int x = 0, y = 0;
    Objects().GetHex(x, y);
    window_->toolButtons[1]->trigger();  // move objects
    QWidget* map = Env()->MapPanel();
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, at);
    const QPoint to = at + QPoint(-64, 0);
    QTest::mouseMove(map, to);
    QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, to);
    const GridPoint from = CUtilites::ScreenToHex(at.x(), at.y(), Env()->view.viewX, Env()->view.viewY);
    const GridPoint onto = CUtilites::ScreenToHex(to.x(), to.y(), Env()->view.viewX, Env()->view.viewY);
    Objects().SetCurrent(Objects().LastSelected());
    int nx = 0, ny = 0;
    Objects().GetHex(nx, ny);
    QCOMPARE(nx, x + onto.x - from.x);
    QCOMPARE(ny, y + onto.y - from.y);
  }

  // Relies on the single selection left by movesTheSelection: checkbox 15 must flip only bit 15,
  // so the flags differ by 0x8000, and row 2 of the raw list is then set to 7 through its editor
  // and Return.
  void changesAFlagAndARawField() {
    TfrmProperties* properties = window_->PropertiesWindow();
    QVERIFY(properties != nullptr);
    QCOMPARE(Objects().SelectedCount(), 1);
    Objects().SetCurrent(Objects().LastSelected());
    const std::uint32_t flags = Objects().GetFlags();
    properties->flags[15]->click();  // "Solid object", bit 15
    Objects().SetCurrent(Objects().LastSelected());
    QCOMPARE(Objects().GetFlags(), flags ^ 0x8000u);
    properties->lv->setCurrentItem(properties->lv->topLevelItem(2));  // "[0x08] X offset"
    properties->ed->clear();
    QTest::keyClicks(properties->ed, "7");
    QTest::keyClick(properties->ed, Qt::Key_Return);
    Objects().SetCurrent(Objects().LastSelected());
    QCOMPARE(Objects().GetOffsetX(), 7);
  }

  // Finds a critter already carrying items, adds cell 1 of palette tab 6, sets the new entry's
  // quantity to 4242 in the count dialog and removes row 1, so the count ends as it began; after
  // each button, focus must be back on the map window.
  void editsAnInventory() {
    Record critter = kNoRecord;
    const QPoint at = FindObject(
        [](CObjSet& o) { return o.CurrentKind() == ObjectKind::kCritter && o.GetInventoryCount() > 0; },
        critter);
    QVERIFY2(at.x() >= 0, "a critter carrying items is in view");
    SelectWithClick(at);
    Objects().SetCurrent(Objects().LastSelected());
    const std::int32_t count = Objects().GetInventoryCount();

    PickPalette(6, 1);
    QPushButton* add = Child<QPushButton>("btnAdd");
    QVERIFY(add->isEnabled());
    TakeFocus();
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Env()));  // keys still scroll
    Objects().SetCurrent(Objects().LastSelected());
    QCOMPARE(Objects().GetInventoryCount(), count + 1);

    ClickOn(Child<QWidget>("imgInv"), QPoint(40, 10));  // row 0: the new entry
    // The count dialog is modal, so its answer is queued with a zero timer that runs once the
    // dialog's event loop starts; if no TfmChange is the active modal widget the lambda does
    // nothing.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TfmChange*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      dialog->edValue->setText("4242");
      dialog->btnOK->click();
    });
    Child<QPushButton>("btnChange")->click();
    InventoryPanel& panel = *Env()->Inventory();
    // Row 0 is the new entry; savesWhatWasEdited later counts exactly one entry with quantity 4242
    // after reopening.
    Objects().SetCurrent(panel.inventoryRows[0]);
    QCOMPARE(Objects().GetQuantity(), 4242);

    // Row 1 is hit 60 pixels below the point used for row 0.
    ClickOn(Child<QWidget>("imgInv"), QPoint(40, 70));  // row 1
    TakeFocus();
    QTest::mouseClick(Child<QPushButton>("btnRemove"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Env()));
    Objects().SetCurrent(Objects().LastSelected());
    QCOMPARE(Objects().GetInventoryCount(), count);
  }

  // The popup menu opens on the right press and takes the release: afterwards the right
  // button must not count as held, or every move would drag a selection rectangle.
  void theRightClickMenuLeavesNoButtonHeld() {
    window_->toolButtons[3]->trigger();  // select objects
    QWidget* map = Env()->MapPanel();
    QTest::mousePress(map, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(100, 100), map->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(map, &menuEvent);
    auto* menu = Env()->findChild<QMenu*>();
    QVERIFY(menu != nullptr && menu->isVisible());
    menu->hide();
    QVERIFY(!Env()->Controller()->rightDown);
    const std::int32_t selected = Objects().SelectedCount();
    QTest::mouseMove(map, QPoint(400, 300));
    QTest::mouseMove(map, QPoint(420, 330));
    QCOMPARE(Objects().SelectedCount(), selected);
    QVERIFY(!Env()->view.bandVisible);
  }

  void statusPanelsShowTheGamesTexts() {
    Env()->SetPanelText(4, "Caf\xE9 sword");  // Windows-1252, as the game's texts are
    QCOMPARE(Env()->PanelText(4), QString::fromUtf8("Caf\u00e9 sword"));
  }

  // Saves, reopens the file with MapDocument::Open, and compares the object total and the floor at
  // (50, 50) with the values just before saving; the walk must find one inventory entry of
  // quantity 4242 and no selected record.
  void savesWhatWasEdited() {
    const std::int32_t total = Objects().TotalCount();
    const std::uint16_t floor = Env()->Document()->tiles->GetFloor(50, 50);
    // Saving disables Save until the next change.
    window_->btnSave->trigger();
    QVERIFY(!window_->btnSave->isEnabled());
    std::string problem;
    auto reopened = MapDocument::Open(town_.toStdString(), window_->GetWorkspace(), problem);
    QVERIFY2(reopened != nullptr, problem.c_str());
    QCOMPARE(reopened->objects->TotalCount(), total);
    QCOMPARE(reopened->tiles->GetFloor(50, 50), floor);
    int quantities = 0;
    ObjectWalk walk;
    CObjSet& objects = *reopened->objects;
    // First and Next walk the records of elevation 0 with walk holding the position, inventory
    // entries included.
    for (Record r = objects.First(0, walk); r != kNoRecord; r = objects.Next(walk, 0)) {
      if (objects.IsInventoryEntry() && objects.GetQuantity() == 4242) ++quantities;
      QVERIFY(!objects.IsSelected());
    }
    QCOMPARE(quantities, 1);
  }

  // Moves the object at `at` by a drag of the move tool, ending with the release or not.
  void DragWithMoveTool(QPoint at, bool release) {
    // Without the release the drag stays open, which later slots use to test a step still in
    // progress.
    window_->toolButtons[1]->trigger();  // move objects
    QWidget* map = Env()->MapPanel();
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(map, at + QPoint(-64, 0));
    if (release) QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, at + QPoint(-64, 0));
  }

  // Selects the object FindObject finds first and returns its point for a following drag.
  QPoint SelectSomeObject() {
    Record record = kNoRecord;
    const QPoint at = FindObject([](CObjSet& o) { return o.CurrentKind() != ObjectKind::kNone; }, record);
    SelectWithClick(at);
    return at;
  }

  // On a map just saved, a move drag and a Cut each enable Save and name their step for Undo
  // as soon as they end; undoing back to the saved step disables Save again.
  void aDragAndACutShowInSaveAndUndo() {
    // Starts from the map saved by savesWhatWasEdited.
    QVERIFY(!window_->btnSave->isEnabled());
    DragWithMoveTool(SelectSomeObject(), true);
    QVERIFY(window_->btnSave->isEnabled());
    QCOMPARE(window_->actUndo->text(), QString("&Undo Move 1 object"));
    window_->btnSave->trigger();
    QVERIFY(!window_->btnSave->isEnabled());
    SelectSomeObject();
    QVERIFY(window_->CopyToClipboard(true));
    QVERIFY(window_->btnSave->isEnabled());
    QCOMPARE(window_->actUndo->text(), QString("&Undo Cut 1 object"));
    // Undoing back to the saved step disables Save, and the Cut becomes the Redo step.
    window_->actUndo->trigger();
    QVERIFY(!window_->btnSave->isEnabled());
    QCOMPARE(window_->actRedo->text(), QString("&Redo Cut 1 object"));
  }

  // A popup menu opened during a move drag takes the release: the drag's step ends there, and
  // a later Delete is a step of its own.
  void aPopupEndsTheStepOfTheDragItInterrupts() {
    // The drag is left unreleased; the right press and popup then take the release, so the
    // document must be out of its step with the Move as the Undo step.
    const QPoint at = SelectSomeObject();
    DragWithMoveTool(at, false);
    QWidget* map = Env()->MapPanel();
    QTest::mousePress(map, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, map->mapToGlobal(at));
    QApplication::sendEvent(map, &menuEvent);
    Env()->findChild<QMenu*>()->hide();
    QVERIFY(!Env()->Document()->InStep());
    QCOMPARE(window_->actUndo->text(), QString("&Undo Move 1 object"));
    TakeFocus();
    // Delete makes a step of its own, and undoing it brings the Move back as the Undo step.
    QTest::keyClick(Env(), Qt::Key_Delete);
    QCOMPARE(window_->actUndo->text(), QString("&Undo Delete 1 object"));
    window_->actUndo->trigger();
    QCOMPARE(window_->actUndo->text(), QString("&Undo Move 1 object"));
  }

  // Closing while a drag still holds its step asks about the changes in it.
  void closingAsksAboutChangesInAStepStillOpen() {
    // Saves first so only the drag's open step holds changes.
    window_->btnSave->trigger();
    QVERIFY(!window_->btnSave->isEnabled());
    DragWithMoveTool(SelectSomeObject(), false);
    QVERIFY(Env()->Document()->InStep());
    int asked = 0;
    // The unsaved-changes question is replaced with one that counts calls and answers Cancel, so
    // close must return false and keep the window.
    window_->dialogs.askUnsavedChanges = [&](QWidget*) {
      ++asked;
      return QMessageBox::Cancel;
    };
    QVERIFY(!window_->close());
    QCOMPARE(asked, 1);
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::EditingFlowTest)
#include "editing_flow_test.moc"
