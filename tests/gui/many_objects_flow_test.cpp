// Working with many objects in the window, offscreen: the object list panel (filter, rows and
// map selection following each other), Replace Prototype, and copying a room into another map
// through the clipboard, each undone again.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <set>

#include "core/map/object_clip.h"
#include "gui/app/main_window.h"
#include "gui/dialogs/replace_dialog.h"
#include "gui/view/map_window.h"
#include "gui/view/object_list_dock.h"
#include "gui_support.h"

namespace hexlor {

class ManyObjectsFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  TfrmEnv* Env() { return window_->frmEnv(); }
  CObjSet& Objects() { return *Env()->Document()->objects; }
  ObjectListDock& Dock() { return *window_->ObjectList(); }
  const ObjectList& List() { return Dock().List(); }

  // The prototype ids of the rows the list shows.
  std::set<std::pair<int, int>> ShownPrototypes() {
    std::set<std::pair<int, int>> shown;
    for (int row : List().Shown()) shown.insert({List().Row(row).type, List().Row(row).number});
    return shown;
  }

  std::unique_ptr<TfrmMDI> window_;

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
    settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    window_ = std::make_unique<TfrmMDI>(settings_, QString::fromStdString(dir_.File("hexlor.log")));
    window_->dialogs.askUnsavedChanges = [](QWidget*) { return QMessageBox::Discard; };
    window_->show();
    QVERIFY(window_->OpenMap(Town()));
    QTRY_VERIFY(!List().Shown().empty());
  }

  // Filter the list by a prototype's name, select every row, replace their prototype by
  // another of the same type, undo.
  void filterSelectReplaceUndo() {
    // A name the town uses more than once, and another prototype of the same type.
    std::map<std::string, int> uses;
    for (int row : List().Shown()) ++uses[List().Row(row).name];
    std::string name;
    for (const auto& [text, count] : uses) {
      if (count > 1 && !text.empty()) name = text;
    }
    QVERIFY(!name.empty());
    Dock().Filter()->setText(QString::fromStdString(name));
    QVERIFY(List().Shown().size() >= 2);
    for (int row : List().Shown()) QCOMPARE(List().Row(row).name, name);
    const int type = ShownPrototypes().begin()->first;
    const int number = ShownPrototypes().begin()->second;
    int other = -1;
    Dock().Filter()->clear();
    for (int row : List().Shown()) {
      if (List().Row(row).type == type && List().Row(row).number != number) other = List().Row(row).number;
    }
    QVERIFY(other > 0);
    Dock().Filter()->setText(QString::fromStdString(name));
    const std::size_t shown = List().Shown().size();

    // Select All in the focused list takes the rows it shows, not every object of the map.
    window_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
    Dock().View()->setFocus();
    QTRY_VERIFY(Dock().View()->hasFocus());
    window_->actSelectAll->trigger();
    QCOMPARE(static_cast<std::size_t>(Objects().SelectedCount()), shown);
    const std::string before = Env()->Document()->Serialize();
    window_->dialogs.chooseReplacement = [&](QWidget*, int selected, int, ReplaceChoice& choice) {
      if (static_cast<std::size_t>(selected) != shown || choice.targets.fromNumber != number) return false;
      choice.targets.selected = true;
      choice.toType = type;
      choice.toNumber = other;
      return true;
    };
    window_->actReplacePrototype->trigger();
    QCOMPARE(window_->statusBar()->currentMessage(),
             QString("Replaced the prototype of %1 objects").arg(shown));
    QTRY_VERIFY(List().IsReadFrom(*Env()->Document(), Env()->view.elevation));
    QVERIFY2(ShownPrototypes().count({type, number}) == 0, "the replaced objects have left the filter");
    QVERIFY(Env()->IsModified());

    window_->actUndo->trigger();
    QCOMPARE(Env()->Document()->Serialize(), before);
    QTRY_COMPARE(List().Shown().size(), shown);
    Dock().Filter()->clear();
  }

  // Rows selected in the list select their objects; objects selected on the map select rows.
  void rowsAndMapSelectionFollowEachOther() {
    Dock().View()->clearSelection();
    const QModelIndex first = Dock().View()->model()->index(0, 0);
    Dock().View()->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(Objects().SelectedCount(), 1);
    QVERIFY(Objects().IsSelected(List().Row(List().Shown()[0]).record));
    window_->actSelectSamePrototype->trigger();
    const int same = Objects().SelectedCount();
    QTRY_COMPARE(Dock().View()->selectionModel()->selectedRows().size(), same);
    window_->actInvertSelection->trigger();
    QTRY_COMPARE(Dock().View()->selectionModel()->selectedRows().size(), Objects().SelectedCount());

    // An object selected on the map far down the list scrolls its row into view.
    const int last = List().Shown().back();
    Env()->Controller()->SelectRecords({List().Row(last).record}, false);
    QTRY_COMPARE(Dock().View()->selectionModel()->selectedRows().size(), 1);
    auto selectedRowInView = [this] {
      const QModelIndexList rows = Dock().View()->selectionModel()->selectedRows();
      return rows.size() == 1 && Dock().View()->viewport()->rect().intersects(Dock().View()->visualRect(rows.front()));
    };
    QTRY_VERIFY(selectedRowInView());
    // The same after an edit, when the list is read anew: a pasted object far down.
    Dock().View()->scrollToTop();
    Env()->Controller()->SelectRecords({List().Row(List().Shown().front()).record}, false);
    window_->CopyToClipboard(false);
    Env()->Controller()->MouseMove(Env()->view.Width() - 5, Env()->view.Height() - 5);
    QVERIFY(window_->PasteFromClipboard());
    QTRY_VERIFY(selectedRowInView());
    window_->actUndo->trigger();
  }

  // A room copied from the town goes into a new map of another elevation layout; Undo takes it
  // out again.
  void copyIntoAnotherMapThenUndo() {
    Env()->Controller()->SelectAllObjects();
    const int copied = Objects().SelectedCount();
    QVERIFY(copied > 10);
    QVERIFY(window_->CopyToClipboard(false));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat(kClipMimeType));
    QVERIFY(data->text().startsWith("{\"format\":\"hexlor-copy/2\""));

    NewMapOptions options;
    options.elevations = ElevationSet::None();
    options.elevations.Set(2, true);
    options.start.elevation = 2;
    QVERIFY(window_->NewMap(options));
    QCOMPARE(Env()->view.elevation, 2);
    QVERIFY(window_->PasteFromClipboard());
    const QString message = window_->statusBar()->currentMessage();
    QVERIFY2(message.startsWith("Pasted "), qPrintable(message));
    const int pasted = Objects().ElevationCount(2);
    QVERIFY(pasted > 0);
    QCOMPARE(Objects().SelectedCount(), pasted);
    QVERIFY(message.contains(QString("%1 objects").arg(pasted)));
    if (pasted < copied) QVERIFY2(message.contains("left out"), qPrintable(message));
    QTRY_COMPARE(List().Shown().size(), static_cast<std::size_t>(pasted));

    window_->actUndo->trigger();
    QCOMPARE(Objects().ElevationCount(2), 0);
    QTRY_VERIFY(List().Shown().empty());
    window_->actRedo->trigger();
    QCOMPARE(Objects().ElevationCount(2), pasted);
  }

  // "Paste here" in the map view's popup menu pastes on the hex that was clicked.
  void pasteHereFromThePopupMenu() {
    QTRY_VERIFY(!List().Shown().empty());
    Env()->Controller()->SelectRecords({List().Row(List().Shown().front()).record}, false);
    QVERIFY(window_->CopyToClipboard(false));
    QWidget* map = Env()->MapPanel();
    const QPoint at(200, 150);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, map->mapToGlobal(at));
    QApplication::sendEvent(map, &menuEvent);
    auto* menu = Env()->findChild<QMenu*>();
    QVERIFY(menu != nullptr && menu->isVisible());
    QAction* pasteHere = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == "P&aste here") pasteHere = action;
    }
    QVERIFY(pasteHere != nullptr);
    menu->hide();
    const GridPoint hex = Env()->view.ScreenToHex(at.x(), at.y());
    pasteHere->trigger();
    QCOMPARE(Objects().SelectedCount(), 1);
    Objects().SetCurrent(Objects().LastSelected());
    int x = 0, y = 0;
    Objects().GetHex(x, y);
    QCOMPARE(GridPoint({x, y}), hex);
    window_->actUndo->trigger();
  }

  void cleanupTestCase() { window_.reset(); }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::ManyObjectsFlowTest)
#include "many_objects_flow_test.moc"
