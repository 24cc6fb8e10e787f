// A modder's first hour in the real window, offscreen: gestures that paint and move on a clean
// saved map, the questions before Open and New, a map of another game.
#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/platform/file.h"
#include "demo/installation.h"
#include "gui/app/main_window.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/map_window.h"
#include "gui_support.h"
#include "support/test_support.h"

namespace hexlor {

class FirstHourFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  std::unique_ptr<TfrmMDI> MakeWindow(const std::string& dataPath = {}) {
    settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    settings_.values[{kEditorKey, "DataPath"}] = dataPath.empty() ? game_ + "/ashvale2/data" : dataPath;
    auto window = std::make_unique<TfrmMDI>(settings_, QString::fromStdString(dir_.File("hexlor.log")));
    window->dialogs.askUnsavedChanges = [this](QWidget*) {
      ++unsavedQuestions_;
      return unsavedAnswer_;
    };
    window->dialogs.chooseNewMap = [this](QWidget*, NewMapOptions&) {
      ++newMapForms_;
      return false;
    };
    window->dialogs.showError = [this](QWidget*, const QString&, const QString& text, const QString&) {
      errors_.push_back(text);
    };
    window->dialogs.askAnotherGame = [this](QWidget*, const QString& text, bool canSwitch) {
      anotherGame_.push_back(text);
      canSwitch_ = canSwitch;
      return anotherGameAnswer_;
    };
    window->show();
    return window;
  }

  // A copy of the demo town, saved as the editor saves it: a clean map on disk.
  QString CleanTown(const char* name) {
    std::string bytes;
    ReadWholeFile(Town().toStdString(), bytes);
    return QString::fromStdString(dir_.Write(name, bytes));
  }

  // The view point over the middle of a tile of the shown elevation.
  static QPoint TileCentre(const TfrmEnv& env, int tx, int ty) {
    const Point at = env.view.TileToScreen(tx, ty);
    return QPoint(at.x + 40, at.y + 18);
  }

  // Picks entry k of a palette tab from the game's whole list.
  static void Pick(TfrmEnv& env, int tab, int k) {
    env.findChild<QTabBar*>("tabc")->setCurrentIndex(tab);
    env.findChild<QToolButton*>("btnWorld")->click();
    QWidget* strip = env.findChild<QWidget*>("imgObj");
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(85 * k + 40, 30));
  }

  // A drag with the left button through the points, as a user makes it.
  static void Drag(QWidget* panel, const std::vector<QPoint>& points) {
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, points.front());
    for (const QPoint& point : points) QTest::mouseMove(panel, point);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, points.back());
  }

  int unsavedQuestions_ = 0;
  QMessageBox::StandardButton unsavedAnswer_ = QMessageBox::Cancel;
  int newMapForms_ = 0;
  QStringList anotherGame_;
  bool canSwitch_ = false;
  TfrmMDI::Dialogs::AnotherGame anotherGameAnswer_ = TfrmMDI::Dialogs::AnotherGame::kCancel;

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  // Each gesture on a clean saved map leaves it modified (Save, the * in the caption), names
  // its undo step, and is what Save writes.
  void everyGestureMarksTheMapNamesItsStepAndIsSaved() {
    struct Gesture {
      const char* name;
      QString undo;
      std::function<void(TfrmMDI&, TfrmEnv&)> make;
    };
    const Gesture gestures[] = {
        {"move drag", "&Undo Move 1 object",
         [](TfrmMDI& window, TfrmEnv& env) {
           CObjSet& objects = *env.Document()->objects;
           ObjectWalk walk;
           env.SelectRecords({objects.First(0, walk)});  // and into view
           objects.SetCurrent(objects.LastSelected());
           int hx = 0, hy = 0;
           objects.GetHex(hx, hy);
           const Point from = env.view.HexToScreen(hx, hy);
           const Point to = env.view.HexToScreen(hx + 2, hy);
           window.toolButtons[1]->trigger();
           Drag(env.MapPanel(), {QPoint(from.x, from.y), QPoint(to.x, to.y)});
         }},
        {"paint stroke", "&Undo Draw 3 floor tiles",
         [](TfrmMDI& window, TfrmEnv& env) {
           window.toolButtons[5]->trigger();
           Pick(env, 4, 2);
           Drag(env.MapPanel(), {TileCentre(env, 40, 45), TileCentre(env, 41, 45), TileCentre(env, 42, 45)});
         }},
        {"rectangle", "&Undo Fill floor 3 \u00d7 2",
         [](TfrmMDI& window, TfrmEnv& env) {
           window.toolButtons[5]->trigger();
           window.paintShapeActions[1]->trigger();
           Pick(env, 4, 2);
           Drag(env.MapPanel(), {TileCentre(env, 40, 45), TileCentre(env, 42, 46)});
         }},
        {"flood fill", "&Undo Flood fill",
         [](TfrmMDI& window, TfrmEnv& env) {
           window.toolButtons[7]->trigger();  // draw roof
           window.paintShapeActions[2]->trigger();
           Pick(env, 4, 5);
           Drag(env.MapPanel(), {TileCentre(env, 45, 45)});
         }},
        {"object stroke", "&Undo Add ",
         [](TfrmMDI& window, TfrmEnv& env) {
           window.toolButtons[6]->trigger();
           Pick(env, 2, 1);
           const Point a = env.view.HexToScreen(96, 100);
           const Point b = env.view.HexToScreen(98, 100);
           Drag(env.MapPanel(), {QPoint(a.x, a.y - 4), QPoint(b.x, b.y - 4)});
         }},
    };
    for (const Gesture& gesture : gestures) {
      const QString path = CleanTown("clean.map");
      auto window = MakeWindow();
      QVERIFY(window->OpenMap(path));
      TfrmEnv& env = *window->frmEnv();
      QVERIFY2(!window->btnSave->isEnabled(), gesture.name);
      gesture.make(*window, env);
      QVERIFY2(window->btnSave->isEnabled(), gesture.name);
      QVERIFY2(env.windowTitle() == path + " *", gesture.name);
      QVERIFY2(window->actUndo->text().startsWith(gesture.undo), qPrintable(window->actUndo->text()));
      window->btnSave->trigger();
      QVERIFY2(!window->btnSave->isEnabled(), gesture.name);
      QVERIFY2(env.windowTitle() == path, gesture.name);
      std::string saved, town;
      QVERIFY(ReadWholeFile(path.toStdString(), saved));
      QVERIFY(ReadWholeFile(Town().toStdString(), town));
      QVERIFY2(saved != town, gesture.name);
      QVERIFY2(saved == env.Document()->Serialize(), gesture.name);
    }
  }

  // The map's keys act in the main window and the map view only: typed in the properties
  // window they neither switch the tool nor select objects.
  void mapKeysActOnlyInTheMainWindow() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(CleanTown("keys.map")));
    TfrmEnv& env = *window->frmEnv();
    CObjSet& objects = *env.Document()->objects;
    ObjectWalk walk;
    env.SelectRecords({objects.First(0, walk)});
    env.ShowProperties();
    TfrmProperties* properties = window->PropertiesWindow();
    properties->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(properties));
    properties->lv->setFocus();
    const QString shown = properties->lblMSG1->text();
    const std::int32_t total = objects.TotalCount();
    const char* keys[] = {"M", "F", "S", "R", "D", "O", "T", "Ctrl+A", "Ctrl+I", "Ctrl+X", "PgDown", "Ctrl+G"};
    for (const char* key : keys) {
      QTest::keySequence(properties->lv, QKeySequence(key));
      QCOMPARE(env.view.toolMode, 0);
      QCOMPARE(objects.SelectedCount(), 1);
      QCOMPARE(properties->lblMSG1->text(), shown);
      QVERIFY(!env.view.hexGrid);
    }
    QCOMPARE(objects.TotalCount(), total);  // Ctrl+X cut nothing
    // In the map view the same keys act.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window.get()));
    env.setFocus();
    QTest::keySequence(&env, QKeySequence("M"));
    QCOMPARE(env.view.toolMode, 7);
    QTest::keySequence(&env, QKeySequence("Ctrl+A"));
    QVERIFY(objects.SelectedCount() > 1);
  }

  // A new map goes into a tab of its own: the changed map stays open, so New asks nothing
  // about it, and a cancelled form leaves the tabs as they were.
  void newMapLeavesTheChangedMapOpen() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(CleanTown("new.map")));
    TfrmEnv* town = window->frmEnv();
    test::MakeAnEdit(town);
    unsavedQuestions_ = newMapForms_ = 0;
    window->btnNew->trigger();
    QCOMPARE(unsavedQuestions_, 0);
    QCOMPARE(newMapForms_, 1);
    QCOMPARE(window->MapWindows(), std::vector<TfrmEnv*>{town});  // the form was cancelled
    QVERIFY(town->IsModified());
  }

  // A map opened last with another game, opened again while a game that lacks its prototypes
  // is configured, is not called broken: the editor says it seems to belong to another game and
  // offers to switch back to the game Recent remembers for it.
  void aMapOfAnotherGameOffersToSwitchBack() {
    const QString town = CleanTown("another.map");
    {
      auto window = MakeWindow();
      QVERIFY(window->OpenMap(town));
    }
    // Another game: its data folder overrides every prototype list with an empty one.
    const std::string other = dir_.File("other-data");
    for (const char* type : {"items", "critters", "scenery", "walls", "misc"}) {
      dir_.Write(std::string("other-data/proto/") + type + "/" + type + ".lst", "");
    }
    auto window = MakeWindow(other);
    // While another map is open the game does not change: the records of that map were read
    // with the game in use. The user is asked to close it first.
    QStringList warnings;
    window->dialogs.showWarning = [&](QWidget*, const QString&, const QString& text) { warnings.push_back(text); };
    QVERIFY(window->NewMap(NewMapOptions{}));
    TfrmEnv* const newMap = window->frmEnv();
    QVERIFY(!window->OpenRecent(town));
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings[0].contains("seems to belong to another game"));
    QVERIFY(warnings[0].contains("close the other open maps first"));
    QVERIFY(anotherGame_.isEmpty());
    QCOMPARE(window->MapWindows(), std::vector<TfrmEnv*>{newMap});
    QCOMPARE(window->GameLocation().dataPath, other);
    unsavedAnswer_ = QMessageBox::Discard;
    QVERIFY(window->CloseMapTab());

    anotherGameAnswer_ = TfrmMDI::Dialogs::AnotherGame::kCancel;
    QVERIFY(!window->OpenRecent(town));
    QCOMPARE(anotherGame_.size(), 1);
    QVERIFY(anotherGame_[0].contains("seems to belong to another game"));
    QVERIFY(canSwitch_);
    QVERIFY(errors_.isEmpty());
    QVERIFY(window->frmEnv() == nullptr);

    anotherGameAnswer_ = TfrmMDI::Dialogs::AnotherGame::kSwitchBack;
    QVERIFY(window->OpenRecent(town));
    QVERIFY(window->frmEnv() != nullptr && window->frmEnv()->HasMap());
    QCOMPARE(window->GameLocation().dataPath, game_ + "/ashvale2/data");
    QCOMPARE((settings_.values[{kEditorKey, "DataPath"}]), game_ + "/ashvale2/data");
    QCOMPARE(anotherGame_.size(), 2);
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::FirstHourFlowTest)
#include "first_hour_flow_test.moc"
