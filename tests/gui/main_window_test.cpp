// The main window's commands over the demo game, offscreen.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStatusBar>
#include <cstdio>
#include <QTest>
#include <QToolBar>

#include "core/platform/file.h"
#include "demo/installation.h"
#include "gui/app/main_window.h"
#include "gui/app/progress_window.h"
#include "gui/dialogs/config_dialog.h"
#include "gui/dialogs/properties_window.h"
#include "gui/view/map_window.h"
#include "gui_support.h"
#include "support/test_support.h"

namespace hexlor {

// Drives TfrmMDI through its own commands and replaces every dialog hook with a lambda that
// records what was asked and returns an answer the test set beforehand, so no modal box ever
// opens. QTest runs all private slots in declaration order on this one object, so answer_,
// questions_, errors_, nextOpen_ and the settings persist from slot to slot; that is why several
// slots reset them before they return.
class MainWindowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  // A main window over the demo game whose dialogs answer from the test.
  std::unique_ptr<TfrmMDI> MakeWindow() {
    // Written before the constructor runs, so whatever the window reads from settings_ while it is
    // built already names the demo game.
    settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    // The log goes to a fixed file in the temporary folder; later slots read it back to check the
    // lines the window writes.
    auto window = std::make_unique<TfrmMDI>(settings_, QString::fromStdString(logPath_));
    // The open dialog reports the folder it was offered and returns nextOpen_; an empty nextOpen_
    // plays the user cancelling.
    window->dialogs.chooseMapToOpen = [this](QWidget*, const QString& folder) {
      openFolder_ = folder;
      return nextOpen_;
    };
    // The proposed name is ignored: Save As writes wherever nextSave_ points, including a folder
    // that does not exist.
    window->dialogs.chooseMapToSave = [this](QWidget*, const QString&) { return nextSave_; };
    // Each unsaved-changes question is counted, and the answer is whatever answer_ holds at that
    // moment; Cancel unless a slot changes it.
    window->dialogs.askUnsavedChanges = [this](QWidget*) {
      ++questions_;
      return answer_;
    };
    // The main text and the details go to separate lists, so a slot can check the second text (the
    // system's reason, where the log is) on its own.
    window->dialogs.showError = [this](QWidget*, const QString&, const QString& text, const QString& details) {
      errors_.push_back(text);
      details_.push_back(details);
    };
    // Shown because QWidget::isVisible is true only when the widget and all its ancestors are
    // shown; the tool bar visibility checks depend on it.
    window->show();
    return window;
  }

  std::string logPath_ = dir_.File("hexlor.log");
  QString nextOpen_;
  QString openFolder_;
  QString nextSave_;
  QStringList details_;

 private slots:
  // Runs once before the first test slot and writes the whole demo game under game_; any failure
  // aborts the run with the reason text.
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  void startsWithOnlyTheFileCommands() {
    auto window = MakeWindow();
    QVERIFY(!window->tbcurs->isVisible());
    QVERIFY(!window->tbVis->isVisible());
    QVERIFY(window->btnOpen->isEnabled());
    QVERIFY(!window->btnSave->isEnabled());
    QVERIFY(!window->btnSaveAs->isEnabled());
    // Button 0 is the hand (move) tool, which is the checked tool when no map has been opened yet.
    QVERIFY(window->toolButtons[0]->isChecked());
    // The hints keep their texts; the Tools menu shows the keys. A fresh start shows no overlay.
    QCOMPARE(window->toolButtons[0]->toolTip(), QString("Switch to 'move' mode"));
    QCOMPARE(window->toolButtons[0]->shortcut(), QKeySequence("H"));
    QVERIFY(!window->actHexGrid->isChecked() && !window->actTileGrid->isChecked());
    QVERIFY(!window->actHoverHex->isChecked());
    QVERIFY(window->layerButtons[0]->isChecked());
    QVERIFY(!window->layerButtons[7]->isChecked());
    QCOMPARE(window->layerButtons[8]->toolTip(), QString("Show/hide blockers"));
    QCOMPARE(window->windowTitle(), QString("Hexlor"));
    QVERIFY(window->frmEnv() == nullptr);
  }

  // Each folder line is matched together with its trailing "\n", so the check holds only when that
  // path is the whole value on the line.
  void aboutNamesTheVersionsAndTheFoldersInUse() {
    auto window = MakeWindow();
    const QString about = window->AboutText();
    QVERIFY2(about.contains(QString("Hexlor ") + HEXLOR_VERSION), qPrintable(about));
    QVERIFY2(about.contains(QString("Qt ") + qVersion()), qPrintable(about));
    QVERIFY2(about.contains(QString::fromStdString("Game folder: " + game_ + "/ashvale2\n")),
             qPrintable(about));
    QVERIFY2(about.contains(QString::fromStdString("Data folder: " + game_ + "/ashvale2/data\n")),
             qPrintable(about));
    QVERIFY2(about.contains(QString::fromStdString(logPath_)), qPrintable(about));
  }

  void openShowsTheMapAndItsToolBars() {
    auto window = MakeWindow();
    nextOpen_ = Town();
    window->btnOpen->trigger();
    TfrmEnv* env = window->frmEnv();
    QVERIFY(env != nullptr && env->HasMap());
    QVERIFY(window->tbcurs->isVisible());
    QVERIFY(window->tbVis->isVisible());
    QVERIFY(window->btnSaveAs->isEnabled());
    QVERIFY(!window->btnSave->isEnabled());
    // The first view position the window picks for this demo map; it is checked as it stands.
    QCOMPARE(env->view.viewX, 3640);
    QCOMPARE(env->view.viewY, 1560);
    QCOMPARE(env->view.toolMode, 0);
    QCOMPARE(env->windowTitle(), Town());
    QVERIFY(env->InfoText().startsWith("[ASHVALE 2] "));
    QVERIFY(env->PanelText(2).startsWith("Objects: "));
    // The open dialog starts in the game's data folder, not the game folder set in settings_.
    QCOMPARE(openFolder_, QString::fromStdString(game_ + "/ashvale2/data"));
    std::string log;
    QVERIFY(ReadWholeFile(logPath_, log));
    // Log lines end with "\r\n", so the searches include it.
    QVERIFY(log.find("Load map \"" + Town().toStdString() + "\".\r\n") != std::string::npos);
    QVERIFY(log.find("Attach DDraw map surface ...\r\n") != std::string::npos);
  }

  void toolAndLayerButtonsDriveTheMapWindow() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* env = window->frmEnv();
    // Button indices and tool modes differ: button 2 sets mode 3 and button 6 sets mode 5, so a
    // change to either list must keep this mapping.
    window->toolButtons[2]->trigger();  // select floor
    QCOMPARE(env->view.toolMode, 3);
    QVERIFY(!window->toolButtons[0]->isChecked());
    window->toolButtons[6]->trigger();  // draw objects
    QCOMPARE(env->view.toolMode, 5);
    // Layer buttons index their own list; the view is checked through the kLayer constants, where
    // button 7 is blockers and button 0 is floor.
    window->layerButtons[7]->trigger();  // blockers on
    QVERIFY(env->view.layerVisible[kLayerBlockers]);
    window->layerButtons[0]->trigger();  // floor off
    QVERIFY(!env->view.layerVisible[kLayerFloor]);
    // The next map starts with the buttons' layer states and the chosen tool; the buttons
    // drive every open map.
    QVERIFY(window->OpenMap(Village()));
    TfrmEnv* village = window->frmEnv();
    QVERIFY(!village->view.layerVisible[kLayerFloor]);
    QVERIFY(village->view.layerVisible[kLayerBlockers]);
    QCOMPARE(village->view.toolMode, 5);
    window->layerButtons[0]->trigger();  // floor on
    QVERIFY(village->view.layerVisible[kLayerFloor] && env->view.layerVisible[kLayerFloor]);
    // With the last map closed, the next starts with the hand tool.
    QVERIFY(window->CloseMapTab());
    QVERIFY(window->CloseMapTab());
    QVERIFY(window->OpenMap(Village()));
    QVERIFY(window->toolButtons[0]->isChecked());
    QCOMPARE(window->frmEnv()->view.toolMode, 0);
  }

  void saveIsEnabledByAnEditAndSaveAsRenames() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* env = window->frmEnv();
    // MakeAnEdit changes the floor of tile (0, 0) in one history step, which is enough to enable
    // Save and add " *" to the caption.
    test::MakeAnEdit(env);
    QVERIFY(window->btnSave->isEnabled());
    QCOMPARE(env->windowTitle(), Town() + " *");  // the modified mark
    nextSave_ = QString::fromStdString(dir_.File("copy.map"));
    window->btnSaveAs->trigger();
    QVERIFY(!window->btnSave->isEnabled());
    QCOMPARE(window->CurrentFile(), nextSave_);
    QCOMPARE(env->windowTitle(), nextSave_);
    std::string original, copy;
    QVERIFY(ReadWholeFile(Town().toStdString(), original));
    QVERIFY(ReadWholeFile(nextSave_.toStdString(), copy));
    QVERIFY(copy == env->Document()->Serialize());
    QVERIFY(original != copy);  // the edit went to the copy, the original is as it was
    // Undoing the saved edit makes the map differ from the file again; redoing it does not.
    QVERIFY(env->Undo());
    QVERIFY(window->btnSave->isEnabled());
    QVERIFY(env->Redo());
    QVERIFY(!window->btnSave->isEnabled());
  }

  void exportAsJsonAndImportJsonMakeTheMapAgain() {
    auto window = MakeWindow();
    // With no map open there is nothing to export, so the action starts disabled.
    QVERIFY(!window->actExportJson->isEnabled());
    const QString json = QString::fromStdString(dir_.File("town.json"));
    QString suggested;
    // The proposed name is recorded to check it follows the map's file: millbrk.map is offered as
    // millbrk.json.
    window->dialogs.chooseJsonToSave = [&](QWidget*, const QString& proposed) {
      suggested = proposed;
      return json;
    };
    // The open dialog returns the same path, so Import reads exactly what Export wrote.
    window->dialogs.chooseJsonToOpen = [&](QWidget*, const QString&) { return json; };
    QVERIFY(window->OpenMap(Town()));
    test::MakeAnEdit(window->frmEnv());
    // Captured after the edit and before export, so the comparison shows that Import rebuilds the
    // edited map, not the file on disk.
    const std::string edited = window->frmEnv()->Document()->Serialize();
    QVERIFY(window->actExportJson->isEnabled());
    window->actExportJson->trigger();
    QVERIFY(errors_.isEmpty());
    QVERIFY2(suggested.endsWith("/millbrk.json"), qPrintable(suggested));

    TfrmEnv* const town = window->frmEnv();
    window->actImportJson->trigger();
    QCOMPARE(questions_, 0);  // the edited map stays open in its tab
    TfrmEnv* env = window->frmEnv();
    QVERIFY(env != town && town->IsModified());
    QVERIFY(env != nullptr && env->HasMap());
    QVERIFY(env->Document()->Serialize() == edited);
    QVERIFY(window->CurrentFile().isEmpty());  // no file until Save As
    QVERIFY(window->btnSave->isEnabled());

    // A text that does not make a map: the window says why and keeps the map it has.
    QVERIFY(WriteFileAtomically(json.toStdString(), "{\"format\": \"x\"}", 15));
    window->actImportJson->trigger();
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].contains("format: this reader knows"), qPrintable(errors_[0]));
    QCOMPARE(window->frmEnv(), env);
    QVERIFY(env->Document()->Serialize() == edited);
    // The fixture outlives this slot, so the recorded errors, the answer and the count go back to
    // their starting values.
    errors_.clear();
    answer_ = QMessageBox::Cancel;
    questions_ = 0;
  }

  // Delete by rectangle, Ctrl+Z: the objects are back and the map is not modified; Ctrl+Y:
  // gone again and modified. The tool bar's hints name the steps.
  void undoAndRedoADeleteFromTheKeyboard() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    // Activation arrives through the event loop, so QTRY_COMPARE polls until the window is active;
    // the Ctrl+Z and Ctrl+Y shortcuts sent to the window below need it active.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window.get()));
    TfrmEnv* env = window->frmEnv();
    CObjSet& objects = *env->Document()->objects;
    // Kept as bytes so Undo can be checked to restore the map exactly, not just its object count.
    const std::string opened = env->Document()->Serialize();
    window->toolButtons[3]->trigger();  // select objects
    QWidget* map = env->MapPanel();
    // A rectangle from (200, 150) to (421, 331) on the map panel; the last move lands on the
    // release point, so the rectangle ends where the button is let go.
    QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(map, QPoint(420, 330));
    QTest::mouseMove(map, QPoint(421, 331));
    QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, QPoint(421, 331));
    const std::int32_t selected = objects.SelectedCount();
    QVERIFY(selected > 1);
    const std::int32_t total = objects.TotalCount();
    // Selecting is not a history step, so Undo is still disabled before the delete.
    QVERIFY(!window->actUndo->isEnabled());
    env->setFocus();
    QTest::keyClick(env, Qt::Key_Delete);
    QCOMPARE(objects.TotalCount(), total - selected);
    // The tooltip carries the count: with 7 objects selected it reads "Undo Delete 7 objects".
    QCOMPARE(window->actUndo->toolTip(), QString("Undo Delete %1 objects").arg(selected));
    QVERIFY(window->btnSave->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(objects.TotalCount(), total);
    QVERIFY(env->Document()->Serialize() == opened);
    QVERIFY(!window->btnSave->isEnabled());
    QVERIFY(!env->IsModified());
    QCOMPARE(objects.SelectedCount(), selected);  // the deleted objects come back selected
    QCOMPARE(env->PanelText(2), QString("Objects: %1").arg(total));
    QCOMPARE(window->actRedo->toolTip(), QString("Redo Delete %1 objects").arg(selected));

    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(objects.TotalCount(), total - selected);
    QVERIFY(window->btnSave->isEnabled());
    QVERIFY(env->IsModified());
    QCOMPARE(objects.SelectedCount(), 0);
    QVERIFY(!window->actRedo->isEnabled());
  }

  void aFailedSaveSaysSoAndKeepsTheMapModified() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    test::MakeAnEdit(window->frmEnv());
    nextSave_ = QString::fromStdString(dir_.File("missing/folder/x.map"));
    window->btnSaveAs->trigger();
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].startsWith("The map was not saved"));
    // The details hold the operating system's message for the missing folder, separate from the
    // main text.
    QCOMPARE(details_.back(), QString("No such file or directory"));  // the system's reason
    QVERIFY(window->btnSave->isEnabled());
    QCOMPARE(window->CurrentFile(), Town());
    QCOMPARE(window->frmEnv()->windowTitle(), Town() + " *");
    errors_.clear();
  }

  // A critter list line without its number: every load and every redraw meets it. The
  // warning is shown once, after loading, from the event loop; a box's own event loop that
  // draws again adds no second box and no nesting.
  void aBrokenCritterLineWarnsOnceAndTheWindowAnswers() {
    const std::string list = dir_.Write("demo/ashvale2/data/art/critters/critters.lst",
                                        "farmer,x\r\nguard,1\r\ntrader,2\r\nelder,3\r\n");
    auto window = MakeWindow();
    QStringList warnings;
    int depth = 0;
    int deepest = 0;
    bool shownWhileLoading = false;
    // depth counts nested calls and deepest keeps the maximum, so a warning raised from inside
    // this callback's own redraw loop would push deepest to 2; shownWhileLoading records a call
    // made before any map window exists.
    window->dialogs.showWarning = [&](QWidget*, const QString& caption, const QString& text) {
      deepest = std::max(deepest, ++depth);
      shownWhileLoading = shownWhileLoading || window->frmEnv() == nullptr;
      warnings.push_back(caption + ": " + text);
      for (int i = 0; i < 5; ++i) {  // what a modal box's event loop would do meanwhile
        window->frmEnv()->RedrawMap(true);
        QCoreApplication::processEvents();
      }
      --depth;
    };
    QVERIFY(window->OpenMap(Town()));
    QVERIFY2(warnings.isEmpty(), "nothing is shown from inside loading");
    TfrmEnv* env = window->frmEnv();
    // Twenty redraws with alternating Left and Down keys, each followed by processing events, give
    // a deferred warning every chance to appear, and to repeat.
    for (int i = 0; i < 20; ++i) {
      env->RedrawMap(true);
      QTest::keyClick(env, i % 2 == 0 ? Qt::Key_Left : Qt::Key_Down);
      QCoreApplication::processEvents();
    }
    // Exactly one box, captioned "Hexlor", despite all the loads and redraws above.
    QCOMPARE(warnings, QStringList{"Hexlor: Bad string in critters.lst\nObject will be ignored"});
    QCOMPARE(deepest, 1);
    QVERIFY(!shownWhileLoading);
    const int viewX = env->view.viewX;
    QTest::keyClick(env, Qt::Key_Right);
    // The window still answers keys after the box: Right scrolls the view by 32.
    QCOMPARE(env->view.viewX, viewX + 32);
    std::string log;
    QVERIFY(ReadWholeFile(logPath_, log));
    // The log names the line and an image id once, then how many objects the line touches;
    // the status bar says the same.
    const std::string named = "Warning: Bad string in critters.lst Object will be ignored (critters.lst line 1 "
                              "\"farmer,x\", image id 0x01";
    const std::size_t first = log.find(named);
    QVERIFY(first != std::string::npos);
    // The second match of the same text is the summary line; the search for a third must fail.
    const std::size_t summary = log.find(named, first + 1);
    QVERIFY(summary != std::string::npos);
    // Cuts the summary out up to its "\r\n", and the pattern requires it to end in "): N object"
    // or "): N objects".
    const QString counted = QString::fromStdString(log.substr(summary, log.find("\r\n", summary) - summary));
    QVERIFY2(counted.contains(QRegularExpression("\\): \\d+ objects?$")), qPrintable(counted));
    QVERIFY(log.find(named, summary + 1) == std::string::npos);
    QVERIFY(window->statusBar()->currentMessage().contains("critters.lst line 1 \"farmer,x\""));
    QVERIFY(window->statusBar()->currentMessage().contains(QString::fromStdString(logPath_)));
    // The failed line is remembered for the open map: redraws neither resolve nor log it again.
    const auto logged = [&] {
      std::string text;
      ReadWholeFile(logPath_, text);
      std::size_t count = 0;
      for (std::size_t at = text.find("Bad string"); at != std::string::npos; at = text.find("Bad string", at + 1)) {
        ++count;
      }
      return count;
    };
    const std::size_t before = logged();
    for (int i = 0; i < 5; ++i) env->RedrawMap(true);
    QCOMPARE(logged(), before);
    // Removes the list written above, so later slots in this fixture do not load the broken line.
    std::remove(list.c_str());
  }

  // A refused file leaves the open map as it was, its unsaved changes and undo history too;
  // the message names the problem and where the log is.
  void aRefusedOpenKeepsTheMap() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* env = window->frmEnv();
    test::MakeAnEdit(env);
    const std::string undo = env->Document()->UndoName();
    std::string town;
    QVERIFY(ReadWholeFile(Town().toStdString(), town));
    // Only the first 30000 bytes of the demo town are kept, so the file ends inside its tile
    // section, as the expected error says.
    nextOpen_ = QString::fromStdString(dir_.Write("broken.map", town.substr(0, 30000)));
    window->btnOpen->trigger();
    QCOMPARE(questions_, 0);
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(window->MapWindows(), std::vector<TfrmEnv*>{env});
    QVERIFY(errors_[0].contains("the file ends inside the tile section"));
    // QFileInfo makes the log path absolute, which is the form the details give it.
    QCOMPARE(details_.back(), "The log is " + QFileInfo(QString::fromStdString(logPath_)).absoluteFilePath());
    QCOMPARE(window->frmEnv(), env);
    QVERIFY(env->HasMap() && env->IsModified());
    QCOMPARE(window->CurrentFile(), Town());
    QVERIFY(window->tbcurs->isVisible());
    QVERIFY(window->btnSave->isEnabled());
    QCOMPARE(env->Document()->UndoName(), undo);
    QVERIFY(window->PropertiesWindow() != nullptr);
    env->ShowProperties();  // the map's properties window is still the one it shows
    QVERIFY(window->PropertiesWindow()->isVisible());
    errors_.clear();
    questions_ = 0;
    // Resets the shared state, so a later Open with no nextOpen_ set acts as a cancel.
    nextOpen_.clear();
  }

  // Another map opens beside a changed one; closing the changed map's tab asks about it.
  void unsavedChangesAreAskedAbout() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* first = window->frmEnv();
    test::MakeAnEdit(first);
    nextOpen_ = Village();
    window->btnOpen->trigger();
    // Open adds a tab beside the changed map, so no question is asked.
    QCOMPARE(questions_, 0);
    QCOMPARE(window->frmEnv()->windowTitle(), Village());
    QCOMPARE(window->MapWindows().size(), std::size_t{2});
    nextOpen_.clear();
    window->btnOpen->trigger();  // cancelled dialog: nothing changes
    QCOMPARE(window->MapWindows().size(), std::size_t{2});
    // CloseMapTab closes the current tab, so the changed map is brought to the front first.
    window->ShowMapWindow(first);
    answer_ = QMessageBox::Cancel;
    // Cancel keeps the tab: CloseMapTab returns false and the changed map stays current.
    QVERIFY(!window->CloseMapTab());
    QCOMPARE(questions_, 1);
    QCOMPARE(window->frmEnv(), first);
    answer_ = QMessageBox::Discard;
    QVERIFY(window->CloseMapTab());
    QCOMPARE(questions_, 2);
    QCOMPARE(window->frmEnv()->windowTitle(), Village());
  }

  void configurationRefusesRootsListsDatFilesAndStoresFolders() {
    auto window = MakeWindow();
    TfrmConfig* config = window->ConfigDialog();
    // Consumed in order: "/" for the game folder is refused, then the game folder is accepted; "/"
    // for the data folder is refused, then "" cancels.
    QStringList answers{"/", QString::fromStdString(game_ + "/ashvale2"), "/", ""};
    QStringList shown;
    config->browseForFolder = [&](QWidget*, const QString&) { return answers.takeFirst(); };
    config->showError = [&](const QString&, const QString& text) { shown.push_back(text); };
    // A folder whose name ends in .dat, placed to check that it is listed with the real archives.
    dir_.Write("demo/ashvale2/backup.dat/readme.txt", "a folder named like an archive");
    config->btnBrowseClick();
    QCOMPARE(shown, QStringList{"Cannot be main directory"});
    QCOMPARE(config->edGameDir->text(), QString::fromStdString(game_ + "/ashvale2"));
    QStringList names;
    for (int i = 0; i < config->lvDAT->topLevelItemCount(); ++i) {
      names.push_back(config->lvDAT->topLevelItem(i)->text(0));
    }
    // Sorted because only the set of names is asserted, not the order the list shows them in.
    names.sort();
    const QStringList expected{"backup.dat", "critter.dat", "master.dat", "patch000.dat"};
    QCOMPARE(names, expected);
    config->btnBrowse2Click();  // the root, then cancelled: the data folder stays
    QCOMPARE(shown.size(), 2);
    const QString data = config->edDataDir->text();
    // OK stores both folders: the game folder as chosen and the data folder as the dialog left it.
    config->btnOKClick();
    const std::string stored = settings_.values[{kEditorKey, "GamePath"}];
    QCOMPARE(stored, game_ + "/ashvale2");
    const std::string storedData = settings_.values[{kEditorKey, "DataPath"}];
    QCOMPARE(QString::fromStdString(storedData), data);
  }

  void progressWindowFollowsTheCounter() {
    int counter = 250;
    TfrmPBar bar(nullptr);
    // A counter of 250 beyond the maximum of 100 shows as 100, and Start resets the counter to 0.
    bar.Start("Loading map data", "Load header ...", 0, 100, counter);
    QCOMPARE(bar.Position(), 100);
    QCOMPARE(counter, 0);  // shown once, then reset
    // "0" for the caption and the status keeps the texts of the previous Start.
    bar.Start("0", "0", 0, 10, counter);
    QCOMPARE(bar.Caption(), QString("Loading map data"));
    QCOMPARE(bar.Status(), QString("Load header ..."));
    counter = 4;
    // UpdatePos copies the counter into the position; polling stays on while the counter is below
    // the maximum and stops once it reaches 10.
    bar.UpdatePos();
    QCOMPARE(bar.Position(), 4);
    QVERIFY(bar.Polling());
    counter = 10;
    bar.UpdatePos();
    QVERIFY(!bar.Polling());
    bar.Start("0", "Load frm files ...", 0, 0, counter);
    bar.UpdatePos();
    QVERIFY2(!bar.Polling(), "a phase of maximum 0 ends at the first tick");
  }
};

}  // namespace hexlor

// QTEST_MAIN builds the QApplication and runs every private slot of one MainWindowTest in order.
QTEST_MAIN(hexlor::MainWindowTest)
#include "main_window_test.moc"
