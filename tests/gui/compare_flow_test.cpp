// File -> Compare With... over the demo town, offscreen: the differences from another version
// are marked on the view and listed in the comparison panel, a click shows one on its
// elevation, the list follows the map's edits, and closing the panel ends the comparison.
#include <QAction>
#include <QTest>

#include "demo/maps.h"
#include "gui/app/main_window.h"
#include "gui/view/compare_dock.h"
#include "gui/view/map_window.h"
#include "gui_support.h"

namespace hexlor {

class CompareFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  // The row of the first line holding text, or -1.
  static int RowWith(QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row) {
      if (list->item(row)->text().contains(text)) return row;
    }
    return -1;
  }

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  void differencesAreMarkedListedAndShown() {
    // Another version of the town: an object of the cellar stood two hexes west, one of the
    // town was not there yet.
    MapFile other = demo::TownMap();
    QVERIFY(!other.objects[1].empty() && other.objects[0].size() > 3);
    other.objects[1][0].position -= 2;
    other.objects[0].erase(other.objects[0].begin() + 3);
    const QString otherPath = QString::fromStdString(dir_.Write("other.map", WriteMap(other)));

    settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    TfrmMDI window(settings_, QString::fromStdString(dir_.File("hexlor.log")));
    QStringList errors;
    window.dialogs.showError = [&](QWidget*, const QString&, const QString& text, const QString&) { errors << text; };
    window.dialogs.chooseMapToCompare = [&](QWidget*, const QString&) { return otherPath; };
    window.show();
    QVERIFY(!window.actCompare->isEnabled());
    QVERIFY(window.OpenMap(Town()));
    TfrmEnv* env = window.frmEnv();
    QVERIFY(window.actCompare->isEnabled());

    window.actCompare->trigger();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("; ")));
    CompareDock* dock = window.Comparison();
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->List()->count(), 2);
    QCOMPARE(dock->Title()->text(), QString("2 differences from other.map"));
    const int moved = RowWith(dock->List(), "moved to");
    const int added = RowWith(dock->List(), ": added");
    QVERIFY(moved >= 0 && added >= 0);

    // A click shows the moved object on its elevation, selected, and its marks are drawn.
    QListWidgetItem* item = dock->List()->item(moved);
    QTest::mouseClick(dock->List()->viewport(), Qt::LeftButton, {}, dock->List()->visualItemRect(item).center());
    QCOMPARE(env->view.elevation, 1);
    QCOMPARE(env->Document()->objects->SelectedCount(), 1);
    const Surface& surface = *env->MapSurface();
    int movedPixels = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) movedPixels += surface.At(x, y) == MapComparison::kMovedColour;
    }
    QVERIFY2(movedPixels > 20, "the move's outlines and arrow");

    // The keys choose a line as well: the added object is shown, on elevation 0.
    dock->List()->setFocus();
    dock->List()->setCurrentRow(added);
    QCOMPARE(env->view.elevation, 0);

    // An edit is listed as soon as the map is drawn again; undoing it takes it off.
    test::MakeAnEdit(env);
    env->RedrawMap(true);
    QCOMPARE(dock->List()->count(), 3);
    QVERIFY(RowWith(dock->List(), "elevation 0 floor x 0, y 0") >= 0);
    env->Undo();
    QCOMPARE(dock->List()->count(), 2);

    // A version that does not open is refused with its reason; the comparison stays.
    window.dialogs.chooseMapToCompare = [&](QWidget*, const QString&) {
      return QString::fromStdString(dir_.Write("junk.map", "junk"));
    };
    window.actCompare->trigger();
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.front().startsWith("Cannot compare the map with "));
    QVERIFY(env->Comparison() != nullptr);

    dock->close();
    QVERIFY(env->Comparison() == nullptr);
    QCOMPARE(dock->List()->count(), 0);
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::CompareFlowTest)
#include "compare_flow_test.moc"
