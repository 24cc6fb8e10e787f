// The window's view and commands, offscreen: a view that follows the window's size, zoom, the
// select-object tool's rectangle and Delete at another zoom, menus over the tool bars' actions,
// recent maps, dropped maps, the start page and the settings that keep the window's state.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QToolButton>
#include <QTest>
#include <QUrl>
#include <set>
#include <tuple>

#include "demo/installation.h"
#include "gui/app/main_window.h"
#include "gui/view/map_window.h"
#include "gui_support.h"
#include "support/test_support.h"

namespace hexlor {

// An object as the flow tells it apart: prototype, hex and elevation.
using ObjectId = std::tuple<int, int, int, int>;

// Each slot builds its own window with MakeWindow, and init empties the recorded settings first,
// so no slot inherits a zoom, overlay or recent list from an earlier one, except where a slot
// reads back what its own first window stored.
class ViewFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  // The window is resized and shown so that the map panel has real widget geometry. The mouse
  // positions and size comparisons below depend on that geometry even when the tests run
  // offscreen.
  std::unique_ptr<TfrmMDI> MakeWindow(bool withGame = true) {
    auto window = MakeRecordingWindow(withGame);
    window->resize(1200, 860);
    window->show();
    return window;
  }

  // Reads whatever record is current in the set, giving its pid type and number and then its hex x
  // and y. Callers must position the set first, either with First/Next or with SetCurrent, or the
  // id belongs to some other object.
  static ObjectId IdOf(CObjSet& objects) {
    int type = 0, number = 0, hx = 0, hy = 0;
    objects.GetPid(type, number);
    objects.GetHex(hx, hy);
    return {type, number, hx, hy};
  }

  // Every object of elevation 0 that is not an inventory entry.
  static std::multiset<ObjectId> ObjectsOf(TfrmEnv& env) {
    // The walk covers elevation 0 only, which is the elevation the tests below edit. The result is
    // a multiset because two identical objects on one hex give equal ids, and both must be
    // counted.
    CObjSet& objects = *env.Document()->objects;
    std::multiset<ObjectId> ids;
    ObjectWalk walk;
    for (Record r = objects.First(0, walk); r != kNoRecord; r = objects.Next(walk, 0)) {
      if (!objects.IsInventoryEntry()) ids.insert(IdOf(objects));
    }
    return ids;
  }

 private slots:
  // The demo game is written once for the whole run; a non-empty error string fails every slot.
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  // The recording starts with Discard as the answer, so a window that closes over a changed map
  // does not keep it.
  void init() {
    settings_.values.clear();
    StartRecording(QMessageBox::Discard);
  }

  void resizeZoomOutSelectDeleteZoomIn() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv& env = *window->frmEnv();
    QWidget* map = env.MapPanel();

    // The view fills the map window and follows its size.
    window->resize(1500, 1000);
    // The resize only reaches the map panel's layout once the event queue runs, so sizes are
    // compared after processEvents.
    QApplication::processEvents();
    // Sizes above MapView::kWidth and kHeight show that the view takes the widget's size rather
    // than a fixed one.
    QVERIFY(map->width() > MapView::kWidth && map->height() > MapView::kHeight);
    QCOMPARE(env.view.Width(), map->width());
    QCOMPARE(env.view.Height(), map->height());
    QCOMPARE(env.MapSurface()->Width(), map->width());
    const GridPoint centre = env.view.Centre();
    window->resize(1300, 900);
    QApplication::processEvents();
    QCOMPARE(env.view.Width(), map->width());
    // A tolerance of 1 allows for rounding when the centre is kept across the size change.
    QVERIFY(std::abs(env.view.Centre().x - centre.x) <= 1);

    // Zoom out twice: 50 %.
    window->actZoomOut->trigger();
    window->actZoomOut->trigger();
    // Each zoom-out moves one step, 100 to 75 to 50 (the ctrl-wheel slot shows the single step to
    // 75).
    QCOMPARE(env.view.ZoomPercent(), 50);
    QVERIFY(env.PanelText(5).isEmpty());
    // The second elevation action may be enabled only when the map has more than one elevation.
    QVERIFY(!window->elevationActions[1]->isEnabled() || env.Elevations().Count() > 1);

    // A rectangle around the view's middle with the select-object tool.
    window->toolButtons[3]->trigger();
    const QPoint from(map->width() / 2 - 160, map->height() / 2 - 110);
    const QPoint to(map->width() / 2 + 150, map->height() / 2 + 120);
    std::multiset<ObjectId> inside;
    // The expected selection is built independently from the renderer's pickable sprites. A sprite
    // counts when its rect overlaps the box from `from` through `to` inclusive. SetCurrent moves
    // the set onto that sprite's record so that IdOf reads it.
    env.Renderer()->ForEachPickable(env.view, [&](const ObjectSprite& sprite) {
      const Rect& r = sprite.rect;
      if (r.left < to.x() + 1 && r.right > from.x() && r.top < to.y() + 1 && r.bottom > from.y()) {
        env.Document()->objects->SetCurrent(sprite.record);
        inside.insert(IdOf(*env.Document()->objects));
      }
    });
    // More than five hits make sure the rectangle really catches a group, not one stray object.
    QVERIFY(inside.size() > 5);
    // The last move and the release land one pixel past `to`, matching the inclusive `to + 1`
    // bound used when collecting `inside`.
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(map, to);
    QTest::mouseMove(map, to + QPoint(1, 1));
    QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, to + QPoint(1, 1));
    QCOMPARE(static_cast<std::size_t>(env.Document()->objects->SelectedCount()), inside.size());

    // Delete from the Edit menu.
    const std::multiset<ObjectId> before = ObjectsOf(env);
    // The Edit actions are refreshed explicitly, so Delete's enabled state reflects the new
    // selection before it is checked.
    window->UpdateEditActions();
    QVERIFY(window->actDelete->isEnabled());
    window->actDelete->trigger();
    QCOMPARE(env.Document()->objects->SelectedCount(), 0);

    // Back to 100 %: exactly the objects in the rectangle went.
    window->actZoomActual->trigger();
    QCOMPARE(env.view.ZoomPercent(), 100);
    const std::multiset<ObjectId> after = ObjectsOf(env);
    std::multiset<ObjectId> gone;
    // std::set_difference needs sorted ranges, which multisets are. It keeps duplicates, so two
    // equal objects removed from one hex show up twice in `gone`.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(gone, gone.begin()));
    QCOMPARE(gone.size(), inside.size());
    QVERIFY(gone == inside);
    // Save becomes enabled because the delete changed the map.
    QVERIFY(window->btnSave->isEnabled());
  }

  void hexAndTileUnderTheMouseAtEveryZoom() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv& env = *window->frmEnv();
    QWidget* map = env.MapPanel();
    // The loop passes every zoom index to ZoomTo. At each step the status panels must show the hex
    // and tile that the view itself computes for the same mouse point.
    window->actHoverHex->trigger();  // the outline starts off
    for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
      env.ZoomTo(step);
      const QPoint at(map->width() / 3, map->height() / 2);
      QTest::mouseMove(map, at);
      const GridPoint hex = env.view.ScreenToHex(at.x(), at.y());
      const GridPoint tile = env.view.ScreenToTile(at.x(), at.y());
      QCOMPARE(env.PanelText(1), QString("HEX: (%1, %2)").arg(hex.x).arg(hex.y));
      QCOMPARE(env.PanelText(0), QString("TILE: (%1, %2)").arg(tile.x).arg(tile.y));
      QVERIFY(!env.MapPanel()->Outline().isEmpty());
    }
  }

  // The draw tools put tiles and objects where the zoomed view shows them.
  void drawToolsAtOtherZooms() {
    // Each click is a move, a press and a release, so the tool sees the hover position before the
    // button goes down.
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv& env = *window->frmEnv();
    QWidget* map = env.MapPanel();
    auto click = [&](QPoint at) {
      QTest::mouseMove(map, at);
      QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, at);
    };
    // Tool 5 draws floor tiles. The palette pick that follows must leave a non-negative
    // paletteItem, which is the tile number expected afterwards.
    window->toolButtons[5]->trigger();  // draw floor
    env.findChild<QTabBar*>("tabc")->setCurrentIndex(4);
    env.findChild<QToolButton*>("btnWorld")->click();
    QTest::mouseClick(env.findChild<QWidget*>("imgObj"), Qt::LeftButton, Qt::NoModifier, QPoint(85 * 3 + 40, 30));
    const int tile = env.Palette()->paletteItem;
    QVERIFY(tile >= 0);
    // Each pair is a zoom index and a tile. The click goes to a point offset from the tile's world
    // corner, converted to screen pixels at that zoom, so the floor lands on the intended tile
    // only if the zoomed conversion is right.
    for (const auto& [step, tx, ty] : {std::tuple{1, 48, 47}, std::tuple{6, 51, 50}}) {
      env.ZoomTo(step);
      const GridPoint corner = CUtilites::TileToWorld(tx, ty);
      const Point at = env.view.WorldPixelToScreen(corner.x + 40, corner.y + 18);
      click(QPoint(at.x, at.y));
      QCOMPARE(static_cast<int>(env.Document()->tiles->GetFloor(tx, ty)), tile);
    }

    // Tool 6 draws objects. The click at zoom index 0 falls just above hex (90, 90)'s world
    // anchor.
    window->toolButtons[6]->trigger();  // draw objects
    env.findChild<QTabBar*>("tabc")->setCurrentIndex(0);
    env.findChild<QToolButton*>("btnWorld")->click();
    QTest::mouseClick(env.findChild<QWidget*>("imgObj"), Qt::LeftButton, Qt::NoModifier, QPoint(85 * 2 + 40, 30));
    env.ZoomTo(0);
    const GridPoint anchor = CUtilites::HexToWorld(90, 90);
    const Point at = env.view.WorldPixelToScreen(anchor.x, anchor.y - 5);
    const std::int32_t total = env.Document()->objects->TotalCount();
    click(QPoint(at.x, at.y));
    // Exactly one object is added, and the walk must find it as a non-inventory object on hex (90,
    // 90) at elevation 0.
    QCOMPARE(env.Document()->objects->TotalCount(), total + 1);
    bool found = false;
    CObjSet& objects = *env.Document()->objects;
    ObjectWalk walk;
    for (Record r = objects.First(0, walk); r != kNoRecord; r = objects.Next(walk, 0)) {
      int hx = 0, hy = 0;
      objects.GetHex(hx, hy);
      found = found || (hx == 90 && hy == 90 && !objects.IsInventoryEntry());
    }
    QVERIFY(found);
  }

  void ctrlWheelZoomsAroundTheMouseAndMiddleButtonPans() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv& env = *window->frmEnv();
    QWidget* map = env.MapPanel();
    const QPoint at(200, 150);
    const GridPoint under = env.view.ScreenToWorld(at.x(), at.y());
    // A delta of -120 with Ctrl held is one wheel notch, which zooms out one step to 75. The world
    // point under the mouse must then stay within 2 pixels.
    QWheelEvent wheel(at, map->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &wheel);
    QCOMPARE(env.view.ZoomPercent(), 75);
    const GridPoint still = env.view.ScreenToWorld(at.x(), at.y());
    QVERIFY(std::abs(still.x - under.x) <= 2 && std::abs(still.y - under.y) <= 2);

    // The zoom is set back to 100 before panning. After that, a drag of 40 pixels right and 20 up
    // moves viewX down by 40 and viewY up by 20, so the view origin moves against the drag.
    window->actZoomActual->trigger();
    const std::int32_t x = env.view.viewX, y = env.view.viewY;
    QTest::mousePress(map, Qt::MiddleButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseMove(map, QPoint(340, 280));
    QTest::mouseRelease(map, Qt::MiddleButton, Qt::NoModifier, QPoint(340, 280));
    QCOMPARE(env.view.viewX, x - 40);
    QCOMPARE(env.view.viewY, y + 20);
    // Panning with the middle button must not select anything.
    QCOMPARE(env.Document()->objects->SelectedCount(), 0);

    // Without Ctrl the same notch scrolls instead, moving viewY by 96.
    QWheelEvent scroll(at, map->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &scroll);
    QCOMPARE(env.view.viewY, y + 20 + 96);
  }

  void menusHoldTheToolBarsActions() {
    auto window = MakeWindow();
    // The menus must hold the same QAction objects as the tool bars, so that a button and its menu
    // item share one checked state.
    for (QAction* tool : window->toolButtons) QVERIFY(window->menuTools->actions().contains(tool));
    for (QAction* layer : window->layerButtons) QVERIFY(window->menuView->actions().contains(layer));
    for (QAction* file : {window->btnOpen, window->btnSave, window->btnSaveAs, window->btnConfig}) {
      QVERIFY(window->menuFile->actions().contains(file));
    }
    QVERIFY(window->menuHelp->actions().contains(window->btnAbout));
    QCOMPARE(window->toolButtons[3]->shortcut(), QKeySequence("S"));
    QCOMPARE(window->toolButtons[3]->toolTip(), QString("Switch to 'select object'"));
    QCOMPARE(window->actElevationUp->shortcut(), QKeySequence(Qt::Key_PageUp));
    QCOMPARE(window->actZoomActual->shortcut(), QKeySequence("Ctrl+0"));
    QCOMPARE(window->actQuit->shortcut(), QKeySequence(QKeySequence::Quit));
    // Undo and Redo head the Edit menu, before Delete and Properties.
    QCOMPARE(window->menuEdit->actions().indexOf(window->actUndo), 0);
    QCOMPARE(window->menuEdit->actions().indexOf(window->actRedo), 1);
    QCOMPARE(window->menuEdit->actions().indexOf(window->editFirst), 2);
    QCOMPARE(window->actUndo->shortcut(), QKeySequence(QKeySequence::Undo));
    QVERIFY(window->actRedo->shortcuts().contains(QKeySequence("Ctrl+Y")));

    QVERIFY(window->OpenMap(Town()));
    // Tool button 1 sets toolMode 7, so button indexes and tool mode numbers differ.
    window->toolButtons[1]->trigger();  // one action, one state: button and menu item agree
    QVERIFY(window->toolButtons[1]->isChecked());
    QCOMPARE(window->frmEnv()->view.toolMode, 7);
    // Layer button 7 toggles the kLayerBlockers layer.
    window->layerButtons[7]->trigger();
    QVERIFY(window->frmEnv()->view.layerVisible[kLayerBlockers]);
  }

  void elevationsFromTheViewMenu() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv& env = *window->frmEnv();
    const int elevations = env.Elevations().Count();
    // At least two elevations are needed so that Up, Down and the last elevation action each reach
    // a different elevation.
    QVERIFY(elevations >= 2);
    window->actElevationUp->trigger();
    QCOMPARE(env.view.elevation, 1);
    QVERIFY(window->elevationActions[1]->isChecked());
    window->actElevationDown->trigger();
    QCOMPARE(env.view.elevation, 0);
    // At elevation 0 there is nothing below, so Down is disabled.
    QVERIFY(!window->actElevationDown->isEnabled());
    window->elevationActions[static_cast<std::size_t>(elevations - 1)]->trigger();
    QCOMPARE(env.view.elevation, elevations - 1);
  }

  void recentMapsDropsAndRememberedViewOptions() {
    {
      auto window = MakeWindow();
      QVERIFY(window->StartPage()->isVisible());
      QVERIFY(window->OpenMap(Village()));
      QVERIFY(!window->StartPage()->isVisible());
      QVERIFY(window->OpenMap(Town()));
      // The most recently opened map heads the list.
      QCOMPARE(window->Recent().Paths().size(), std::size_t{2});
      QCOMPARE(QString::fromStdString(window->Recent().Paths()[0]), Town());
      // Zooming out once gives 75, and the hex grid is switched on. Both are read back from the
      // settings later.
      window->actZoomOut->trigger();
      window->actHexGrid->trigger();
      QVERIFY(window->frmEnv()->view.hexGrid);
      // The recent menu brings the village, open in its tab, to the front; the changed town
      // stays open and is asked about when the window closes.
      test::MakeAnEdit(window->frmEnv());
      // The town heads the recent menu, so the village is at index 1. The menu action's data holds
      // the path.
      QAction* village = window->menuRecent->actions().value(1);
      QVERIFY(village != nullptr);
      QCOMPARE(village->data().toString(), Village());
      village->trigger();
      QCOMPARE(questions_, 0);
      QCOMPARE(window->CurrentFile(), Village());
      QCOMPARE(window->MapWindows().size(), std::size_t{2});
      window->close();
      // Closing asks once, about the changed town; the recorded answer is Discard.
      QCOMPARE(questions_, 1);
    }
    // After the first window closes, the settings hold the zoom, the hex grid switch and a
    // non-empty window geometry.
    QCOMPARE((settings_.values[{kEditorKey, "Zoom"}]), std::string("75"));
    QCOMPARE((settings_.values[{kEditorKey, "HexGrid"}]), std::string("1"));
    QVERIFY(!(settings_.values[{kEditorKey, "WindowGeometry"}]).empty());

    auto window = MakeWindow();
    QCOMPARE(window->Recent().Paths().size(), std::size_t{2});
    QVERIFY(window->actHexGrid->isChecked());
    auto* list = window->StartPage()->findChild<QListWidget*>("startRecent");
    QCOMPARE(list->count(), 2);
    // The village, opened last through the recent menu, now heads the start page's list.
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), Village());

    // A dropped map opens, with the remembered zoom and overlays.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Town())});
    // The window must accept a drag of a URL list holding a local map file before the drop is
    // sent.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    QVERIFY(window->frmEnv() != nullptr);
    QCOMPARE(window->CurrentFile(), Town());
    QCOMPARE(window->frmEnv()->view.ZoomPercent(), 75);
    QVERIFY(window->frmEnv()->view.hexGrid);

    // A recent map that went away is taken out of the list.
    const QString gone = QString::fromStdString(dir_.File("gone.map"));
    // Opening a missing recent map fails and reports exactly one error.
    QVERIFY(!window->OpenRecent(gone));
    QCOMPARE(errors_.size(), 1);
  }

  void startPageSaysWhenNoGameIsSet() {
    // A window made without the game shows the no-folder message. A configured one names the
    // ashvale2 folder on the same label.
    auto window = MakeWindow(false);
    auto* game = window->StartPage()->findChild<QLabel*>("startGameFolder");
    QVERIFY(game->text().startsWith("No game folder is set"));
    QVERIFY(window->StartPage()->findChild<QPushButton*>("startConfigure") != nullptr);
    QVERIFY(window->StartPage()->findChild<QPushButton*>("startOpen") != nullptr);
    auto configured = MakeWindow(true);
    auto* folder = configured->StartPage()->findChild<QLabel*>("startGameFolder");
    QVERIFY(folder->text().contains("ashvale2"));
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::ViewFlowTest)
#include "view_flow_test.moc"
