// Several maps open at once in the main window, offscreen: each tab keeps its own map, history
// and modified mark; the clipboard goes between them; what follows the front tab follows it.
#include <QAction>
#include <QApplication>
#include <QTest>

#include "core/platform/file.h"
#include "gui/app/main_window.h"
#include "gui/view/map_window.h"
#include "gui/view/object_list_dock.h"
#include "gui_support.h"

namespace hexlor {

class MapTabsFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  std::unique_ptr<TfrmMDI> MakeWindow() {
    auto window = MakeRecordingWindow();
    window->show();
    return window;
  }

  // A copy of a demo map in the test's folder, so that saving it leaves the demo as it is.
  QString Copy(const QString& map, const std::string& name) {
    std::string bytes;
    if (!ReadWholeFile(map.toStdString(), bytes)) return {};
    return QString::fromStdString(dir_.Write(name, bytes));
  }

  static std::string Bytes(TfrmEnv* env) { return env->Document()->Serialize(); }

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  void init() { StartRecording(QMessageBox::Cancel); }

  // Objects copied in the town go into the village; each Undo takes back a step of its own map
  // only.
  void copyInOneTabPasteInAnotherUndoInEach() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* town = window->frmEnv();
    const std::string townOpened = Bytes(town);
    test::MakeAnEdit(town);
    const std::string townEdited = Bytes(town);
    town->Controller()->SelectAllObjects();
    QVERIFY(window->CopyToClipboard(false));

    QVERIFY(window->OpenMap(Village()));
    TfrmEnv* village = window->frmEnv();
    QVERIFY(village != town);
    const std::string villageOpened = Bytes(village);
    const int before = village->Document()->objects->TotalCount();
    QVERIFY(window->PasteFromClipboard());
    QVERIFY(village->Document()->objects->TotalCount() > before);
    QVERIFY(Bytes(town) == townEdited);
    QVERIFY(village->IsModified() && town->IsModified());

    window->actUndo->trigger();  // the village's paste
    QVERIFY(Bytes(village) == villageOpened);
    QVERIFY(!village->IsModified());
    QVERIFY(!window->actUndo->isEnabled());
    QVERIFY(Bytes(town) == townEdited);

    window->ShowMapWindow(town);
    QVERIFY(window->actUndo->isEnabled());  // the town's own step
    window->actUndo->trigger();
    QVERIFY(Bytes(town) == townOpened);
    QVERIFY(Bytes(village) == villageOpened);
    window->actRedo->trigger();
    QVERIFY(Bytes(town) == townEdited);
    QVERIFY(Bytes(village) == villageOpened);
  }

  // Each tab shows its own modified mark; closing the window asks about the changed map alone
  // and saves that one.
  void closingTheWindowAsksOnceAndSavesTheChangedMap() {
    const QString townFile = Copy(Town(), "tabs-town.map");
    const QString villageFile = Copy(Village(), "tabs-village.map");
    std::string townOnDisk;
    QVERIFY(ReadWholeFile(townFile.toStdString(), townOnDisk));
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(villageFile));
    TfrmEnv* village = window->frmEnv();
    test::MakeAnEdit(village);
    const std::string edited = Bytes(village);
    QVERIFY(window->OpenMap(townFile));  // the town in front, the changed village behind it
    QTabWidget* tabs = window->MapTabs();
    QCOMPARE(tabs->count(), 2);
    QVERIFY(tabs->tabBar()->isVisible());
    QCOMPARE(tabs->tabText(tabs->indexOf(village)), QString("tabs-village.map *"));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("tabs-town.map"));
    QCOMPARE(village->windowTitle(), villageFile + " *");

    answer_ = QMessageBox::Cancel;
    QVERIFY(!window->close());
    QCOMPARE(questions_, 1);
    QCOMPARE(window->MapWindows().size(), std::size_t{2});
    answer_ = QMessageBox::Save;
    QVERIFY(window->close());
    QCOMPARE(questions_, 2);
    std::string villageSaved, townAfter;
    QVERIFY(ReadWholeFile(villageFile.toStdString(), villageSaved));
    QVERIFY(ReadWholeFile(townFile.toStdString(), townAfter));
    QVERIFY(villageSaved == edited);
    QVERIFY(townAfter == townOnDisk);
  }

  // A file that is refused adds no tab and leaves the one in front; a map that is open comes to
  // the front however its path is spelt.
  void aRefusedOpenKeepsTheTabsAndAnOpenMapComesToTheFront() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* town = window->frmEnv();
    QVERIFY(window->OpenMap(Village()));
    TfrmEnv* village = window->frmEnv();
    std::string bytes;
    QVERIFY(ReadWholeFile(Town().toStdString(), bytes));
    const QString broken = QString::fromStdString(dir_.Write("tabs-broken.map", bytes.substr(0, 30000)));
    QVERIFY(!window->OpenMap(broken));
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(window->MapWindows(), (std::vector<TfrmEnv*>{town, village}));
    QCOMPARE(window->frmEnv(), village);

    const QString spelt = QFileInfo(Town()).path() + "/../maps/" + QFileInfo(Town()).fileName();
    QVERIFY(window->OpenMap(spelt));
    QCOMPARE(window->frmEnv(), town);
    QCOMPARE(window->MapWindows().size(), std::size_t{2});
    QVERIFY(window->OpenRecent(Village()));
    QCOMPARE(window->frmEnv(), village);

    // The Window menu steps through the tabs and closes the one in front.
    window->actNextTab->trigger();
    QCOMPARE(window->frmEnv(), town);
    window->actPreviousTab->trigger();
    QCOMPARE(window->frmEnv(), village);
    window->actCloseTab->trigger();
    QCOMPARE(window->MapWindows(), std::vector<TfrmEnv*>{town});
    QVERIFY(window->MapTabs()->tabBar()->isHidden());  // one map looks as it always did
    window->actCloseTab->trigger();
    QVERIFY(window->frmEnv() == nullptr);
    QVERIFY(window->StartPage()->isVisible());
    QCOMPARE(questions_, 0);
  }

  // The palette's local lists, the object list and the map properties follow the tab in front.
  void whatTheMapUsesFollowsTheFrontTab() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* town = window->frmEnv();
    const int scenery = ObjectPalette::kScenery;
    CProSet& prototypes = *window->GetWorkspace().prototypes;
    const int townUses = prototypes.UsedCount(scenery);
    const std::size_t townRows = window->ObjectList()->List().Shown().size();
    QVERIFY(window->OpenMap(Village()));
    TfrmEnv* village = window->frmEnv();
    const int villageUses = prototypes.UsedCount(scenery);
    QVERIFY(townUses != villageUses);
    QTRY_VERIFY(window->ObjectList()->List().Shown().size() != townRows);

    window->ShowMapWindow(town);
    QCOMPARE(prototypes.UsedCount(scenery), townUses);
    town->Palette()->ChangeTab(scenery);
    town->Palette()->SetGlobalList(false);
    QCOMPARE(town->Palette()->paletteCount, townUses);
    QTRY_COMPARE(window->ObjectList()->List().Shown().size(), townRows);

    window->ShowMapWindow(village);
    village->Palette()->ChangeTab(scenery);
    village->Palette()->SetGlobalList(false);
    QCOMPARE(village->Palette()->paletteCount, villageUses);
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::MapTabsFlowTest)
#include "map_tabs_flow_test.moc"
