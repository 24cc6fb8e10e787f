// New maps and the map properties window over the demo game, offscreen: make a map, change
// it as a whole, save it and open it again.
#include <QAction>
#include <QTest>
#include <optional>

#include "core/platform/byte_order.h"
#include "core/platform/file.h"
#include "demo/installation.h"
#include "gui/app/main_window.h"
#include "gui/dialogs/map_properties_window.h"
#include "gui/dialogs/new_map_dialog.h"
#include "gui/view/map_window.h"
#include "gui_support.h"
#include "support/test_support.h"

namespace hexlor {

// MakeWindow replaces the window's dialogs with lambdas driven by newMap_, nextSave_ and
// confirmAnswer_. The lambdas record what they are asked in saveQuestions_, confirmations_ and
// errors_, so each flow runs without a modal dialog.
class WholeMapFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  std::unique_ptr<TfrmMDI> MakeWindow() {
    // The game path is stored before the window is built, so the new window starts over the demo
    // game's ashvale2 folder.
    settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    auto window = std::make_unique<TfrmMDI>(settings_, QString::fromStdString(dir_.File("hexlor.log")));
    // An empty newMap_ stands for a cancelled New Map dialog; otherwise its options are handed
    // over.
    window->dialogs.chooseNewMap = [this](QWidget*, NewMapOptions& options) {
      if (!newMap_) return false;
      options = *newMap_;
      return true;
    };
    // Every save question is counted. An empty nextSave_ acts as a cancelled choice, as
    // aNewMapIsUnsavedUntilSaveAs relies on.
    window->dialogs.chooseMapToSave = [this](QWidget*, const QString&) {
      ++saveQuestions_;
      return nextSave_;
    };
    // Unsaved changes are always discarded without counting the question.
    window->dialogs.askUnsavedChanges = [](QWidget*) { return QMessageBox::Discard; };
    window->dialogs.showError = [this](QWidget*, const QString&, const QString& text, const QString&) {
      errors_.push_back(text);
    };
    TfrmMapProperties* properties = window->MapPropertiesWindow();
    // The properties window has its own error and confirmation hooks, separate from the main
    // window's dialogs.
    properties->showError = [this](QWidget*, const QString& text) { errors_.push_back(text); };
    properties->confirm = [this](QWidget*, const QString& question) {
      confirmations_.push_back(question);
      return confirmAnswer_;
    };
    window->show();
    return window;
  }

  // The result of ReadWholeFile is ignored, so a file that cannot be read yields whatever `bytes`
  // holds.
  std::string Bytes(const QString& path) {
    std::string bytes;
    ReadWholeFile(path.toStdString(), bytes);
    return bytes;
  }

  // These fields live on the single test object and are not reset between slots by this class.
  // saveQuestions_ therefore counts every save question since the run began.
  std::optional<NewMapOptions> newMap_;
  QString nextSave_;
  int saveQuestions_ = 0;
  QStringList confirmations_;
  bool confirmAnswer_ = false;

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  void theNewMapDialogOffersOnlyMapsThatCanBeMade() {
    TfmNewMap dialog;
    // The elevation check boxes are labelled from 1. Unchecking the first leaves two start
    // elevations, and the combo shows "2".
    QCOMPARE(dialog.chkElevation[0]->text(), QString("1"));  // the window counts from 1
    dialog.chkElevation[0]->setChecked(false);
    QCOMPARE(dialog.cbStartElevation->count(), 2);
    QCOMPARE(dialog.cbStartElevation->currentText(), QString("2"));
    // Version index 1 gives version 19.
    dialog.cbVersion->setCurrentIndex(1);
    dialog.edName->setText("cellar.map");
    dialog.spFloor->setValue(3);
    dialog.spStartX->setValue(7);
    dialog.spDirection->setValue(2);
    const NewMapOptions options = dialog.Options();
    QCOMPARE(options.version, 19);
    QVERIFY(options.elevations == ElevationSet::FromFlags(0x02));
    QCOMPARE(options.name, std::string("cellar.map"));
    QCOMPARE(options.floorTile, std::uint16_t{3});
    // The x of 7 and the direction of 2 come from the spin boxes. Elevation 1 is the combo's "2"
    // counted from 0.
    QVERIFY((options.start == PlayerStart{7, 100, 1, 2}));
    // A name with a space is refused. accept() leaves the dialog visible and reports the problem
    // in lblProblem.
    dialog.edName->setText("no good.map");
    dialog.show();
    dialog.accept();
    QVERIFY2(dialog.isVisible(), "a refused name keeps the dialog open");
    QVERIFY(dialog.lblProblem->text().contains("is not a map name"));
  }

  void aNewMapIsUnsavedUntilSaveAs() {
    auto window = MakeWindow();
    // A reset newMap_ makes chooseNewMap return false, so New creates no map window.
    newMap_.reset();
    window->btnNew->trigger();
    QVERIFY2(window->frmEnv() == nullptr, "a cancelled dialog makes nothing");
    QCOMPARE(window->btnNew->shortcut(), QKeySequence(QKeySequence::New));

    NewMapOptions options;
    options.elevations = ElevationSet::FromFlags(0x02);  // elevations 1 and 2
    options.name = "cave.map";
    options.floorTile = 2;
    options.start = {20, 30, 2, 1};
    newMap_ = options;
    window->btnNew->trigger();
    TfrmEnv* env = window->frmEnv();
    QVERIFY(env != nullptr && env->HasMap());
    QCOMPARE(env->windowTitle(), QString("Untitled *"));  // on no disk yet
    QCOMPARE(env->InfoText(), QString("[ASHVALE 2] CAVE.MAP :: 0 local var(s) :: 0 global var(s)"));
    // The view opens on elevation 1, the lowest elevation this map has, so the elevation-0 action
    // and Down are disabled.
    QCOMPARE(env->view.elevation, 1);
    QVERIFY(!window->elevationActions[0]->isEnabled());
    QVERIFY(!window->actElevationDown->isEnabled());
    // Going up reaches elevation 2, the highest, which disables Up.
    window->actElevationUp->trigger();
    QCOMPARE(env->view.elevation, 2);
    QVERIFY(window->elevationActions[2]->isChecked());
    QVERIFY(!window->actElevationUp->isEnabled());
    // A new map counts as modified before its first save.
    QVERIFY(env->IsModified());
    QVERIFY(window->btnSave->isEnabled());
    QVERIFY(window->btnMapProperties->isEnabled());

    // A cleared nextSave_ cancels the name question. The map stays modified and has no file.
    nextSave_.clear();
    window->btnSave->trigger();
    QCOMPARE(saveQuestions_, 1);
    QVERIFY2(env->IsModified(), "Save asked for a name and was cancelled");
    QVERIFY(window->CurrentFile().isEmpty());
    nextSave_ = QString::fromStdString(dir_.File("cave.map"));
    window->btnSave->trigger();
    QCOMPARE(saveQuestions_, 2);
    QVERIFY(!env->IsModified());
    QCOMPARE(window->CurrentFile(), nextSave_);
    QCOMPARE(env->windowTitle(), nextSave_);
    // The file's length and a big-endian word read at byte 236 are both compared with fixed
    // expected values.
    const std::string saved = Bytes(nextSave_);
    QCOMPARE(saved.size(), std::size_t{236 + 2 * 40000 + 20 + 16});
    QCOMPARE(ReadBE32(saved.data() + 236), 0x00010002u);

    // Reopening the saved map must give back the player start given to the dialog.
    QVERIFY(window->OpenMap(nextSave_));
    QCOMPARE(window->frmEnv()->Document()->header->GetPlayerStart(), (PlayerStart{20, 30, 2, 1}));
    QVERIFY(errors_.isEmpty());
  }

  void theMapPropertiesWindowChangesTheMapAsAWhole() {
    auto window = MakeWindow();
    const QString town = QString::fromStdString(game_ + "/ashvale2/data/maps/millbrk.map");
    QVERIFY(window->OpenMap(town));
    TfrmEnv* env = window->frmEnv();
    MapDocument& document = *env->Document();
    TfrmMapProperties* properties = window->MapPropertiesWindow();
    window->btnMapProperties->trigger();
    QVERIFY(properties->isVisible());
    QCOMPARE(properties->edName->text(), QString::fromStdString(document.header->Name()));
    // Elevations counted from 1; the variables named by the game's millbrk.gam.
    QCOMPARE(properties->chkElevation[2]->text(), QString("3"));
    QCOMPARE(properties->cbStartElevation->itemText(0), QString("1"));
    QCOMPARE(properties->tblVariables[0]->item(0, 1)->text(), QString("MVAR_GATE_OPEN"));
    QCOMPARE(properties->tblVariables[0]->item(4, 1)->text(), QString("MVAR_TRAP_CHARGES"));
    QCOMPARE(properties->tblVariables[1]->item(0, 1)->text(), QString());
    // Return with an unchanged name must not mark the map modified.
    QTest::keyClick(properties->edName, Qt::Key_Return);
    QVERIFY2(!env->IsModified(), "an unchanged name changes nothing");

    // The typed name is stored in upper case, and the info text follows it.
    properties->edName->setText("mill2.map");
    QTest::keyClick(properties->edName, Qt::Key_Return);
    QCOMPARE(document.header->Name(), std::string("MILL2.MAP"));
    QVERIFY(env->InfoText().contains("MILL2.MAP"));
    QVERIFY(env->IsModified());
    QVERIFY(window->btnSave->isEnabled());

    const int globals = document.header->globalVarCount;
    // The added variable is the new last row, at index `globals`. "0x2a" is read as hex, stored as
    // 42 and shown again in decimal.
    properties->btnAddVariable[0]->click();
    QCOMPARE(properties->tblVariables[0]->rowCount(), globals + 1);
    properties->tblVariables[0]->item(globals, 0)->setText("0x2a");
    QCOMPARE(document.header->Variable(CMap::Scope::kGlobal, globals), 42u);
    QCOMPARE(properties->tblVariables[0]->item(globals, 0)->text(), QString("42"));
    // Text that is not a number is refused with one error and the cell returns to 42.
    // processEvents lets any queued reaction to the edit run before the errors are counted.
    properties->tblVariables[0]->item(globals, 0)->setText("many");
    QCoreApplication::processEvents();
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(properties->tblVariables[0]->item(globals, 0)->text(), QString("42"));
    // The error is cleared so that the final errors_ check sees only later problems.
    errors_.clear();

    properties->cbScript->setCurrentIndex(2);
    // QComboBox::activated is not emitted by setCurrentIndex, so the test emits it. Index 2 sets
    // map script 1.
    emit properties->cbScript->activated(2);
    QCOMPARE(document.header->MapScript(), 1);
    properties->spDirection->setValue(4);
    QCOMPARE(document.header->GetPlayerStart().direction, 4);
    // The darkness word is found by its row label, and its value column is set to 3.
    for (int row = 0; row < properties->tblWords->rowCount(); ++row) {
      if (properties->tblWords->item(row, 0)->text() == "[0x2C] Darkness") {
        properties->tblWords->item(row, 1)->setText("3");
      }
    }
    QCOMPARE(document.header->Word(header::kDarkness), 3u);

    // Elevation 2 goes with its objects only when the question is answered yes.
    const std::int32_t onTwo = document.objects->ElevationCount(2);
    QVERIFY(onTwo > 0);
    const std::int32_t total = document.objects->TotalCount();
    // The view is put on elevation 2 to show that removing that elevation moves the view back to
    // 0.
    env->view.elevation = 2;
    confirmAnswer_ = false;
    // With the answer no, the question is asked, the elevation stays and the check box is checked
    // again.
    properties->chkElevation[2]->click();
    QCOMPARE(confirmations_.size(), 1);
    QVERIFY(confirmations_[0].startsWith("Elevation 3 holds"));
    QVERIFY(document.header->HasElevation(2));
    QVERIFY(properties->chkElevation[2]->isChecked());
    confirmAnswer_ = true;
    // With the answer yes, the elevation goes along with its objects. The object count panel drops
    // by exactly onTwo.
    properties->chkElevation[2]->click();
    QVERIFY(!document.header->HasElevation(2));
    QCOMPARE(document.objects->TotalCount(), total - onTwo);
    QCOMPARE(env->view.elevation, 0);
    QVERIFY(env->PanelText(2) == QString("Objects: %1").arg(total - onTwo));

    nextSave_ = QString::fromStdString(dir_.File("mill2.map"));
    window->btnSaveAs->trigger();
    // After Save As the map is unmodified, so the tab closes without asking.
    QVERIFY(window->CloseMapTab());  // saved: closes without a question
    QVERIFY(window->OpenMap(nextSave_));
    const CMap& reopened = *window->frmEnv()->Document()->header;
    QCOMPARE(reopened.Name(), std::string("MILL2.MAP"));
    QCOMPARE(reopened.Variable(CMap::Scope::kGlobal, globals), 42u);
    QCOMPARE(reopened.MapScript(), 1);
    QCOMPARE(reopened.Word(header::kDarkness), 3u);
    // Only elevations 0 and 1 remain after the save and reopen.
    QCOMPARE(reopened.PresentElevations(), (std::vector<int>{0, 1}));
    QVERIFY2(window->MapPropertiesWindow()->edName->text() == "MILL2.MAP",
             "the window follows the map that is open");
    // The game has no mill2.gam: no names.
    QCOMPARE(window->MapPropertiesWindow()->tblVariables[0]->item(0, 1)->text(), QString());
    QVERIFY(errors_.isEmpty());
  }

  // A stored start out of range (a direction above 5, an elevation the map lacks) shows as it
  // is, and stays while another of its fields is edited.
  void thePlayerStartShowsAndKeepsWhatTheMapStores() {
    // The out-of-range start elevation and direction are written big-endian into a copy of the
    // village. The copy is opened as odd.map.
    std::string bytes = Bytes(Village());  // elevation 0 only
    WriteBE32(bytes.data() + header::kPlayerStartElevation, 2);
    WriteBE32(bytes.data() + header::kPlayerStartDirection, 7);
    const QString odd = QString::fromStdString(dir_.Write("odd.map", bytes));
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(odd));
    TfrmMapProperties* properties = window->MapPropertiesWindow();
    window->btnMapProperties->trigger();
    QCOMPARE(properties->spDirection->value(), 7);
    QCOMPARE(properties->cbStartElevation->currentData().toInt(), 2);
    const PlayerStart stored = window->frmEnv()->Document()->header->GetPlayerStart();
    // An x different from the stored one makes the edit a real change. The direction and elevation
    // must still read back as 7 and 2.
    properties->spStartX->setValue(stored.x == 10 ? 11 : 10);
    const PlayerStart edited = window->frmEnv()->Document()->header->GetPlayerStart();
    QCOMPARE(edited.x, stored.x == 10 ? 11 : 10);
    QCOMPARE(edited.direction, 7);
    QCOMPARE(edited.elevation, 2);
    QVERIFY(errors_.isEmpty());
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::WholeMapFlowTest)
#include "whole_map_flow_test.moc"
