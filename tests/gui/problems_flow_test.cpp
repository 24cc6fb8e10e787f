// The Problems panel on the demo map that plants one problem of each kind: its rows and the
// count in the status bar, a click that selects the object and shows it, a fix that asks
// first, made and undone, and a refresh after every step.
#include <QFile>
#include <QStatusBar>
#include <QTest>

#include "core/rules/hex_grid.h"
#include "gui/app/main_window.h"
#include "gui/view/map_window.h"
#include "gui/view/problems_dock.h"
#include "gui_support.h"

namespace hexlor {

// Drives the main window over the demo faults map and checks what the Problems dock lists, selects
// and fixes. MakeWindow builds a window whose dialogs are scripted: unsaved-changes questions
// discard, any error dialog fails the test, warnings pass silently, and the dock's fix
// confirmation counts into asked_ and answers with fixAnswer_. init resets the settings, the count
// and the answer before each test, so no test inherits another's answers. Each test calls
// processEvents after opening or editing the map so that the dock's refresh has run before rows
// are looked up. RowOf, Choose and OfferOf find a kind's first row, make it the only selection and
// pick one fix from the dock's offers.
class ProblemsFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  std::unique_ptr<TfrmMDI> MakeWindow() {
    // The game path is set again for every window because init clears settings_ before each test.
    settings_.values[{kEditorKey, "GamePath"}] = game_ + "/ashvale2";
    auto window = std::make_unique<TfrmMDI>(settings_, QString::fromStdString(dir_.File("hexlor.log")));
    window->dialogs.askUnsavedChanges = [](QWidget*) { return QMessageBox::Discard; };
    // QFAIL records the failure with the dialog's text and returns from this lambda, not from the
    // test.
    window->dialogs.showError = [](QWidget*, const QString&, const QString& text, const QString&) {
      QFAIL(qPrintable(text));
    };
    window->dialogs.showWarning = [](QWidget*, const QString&, const QString&) {};
    // Each confirmation counts, so a test can tell a fix that asked from one that did not.
    window->Problems()->confirmFix = [this](QWidget*, const QString&) {
      ++asked_;
      return fixAnswer_;
    };
    window->resize(1200, 860);
    window->show();
    return window;
  }

  QString Faults() const { return QString::fromStdString(game_ + "/ashvale2/data/maps/faults.map"); }

  // The row of the first problem of a kind; null when the panel lists none.
  static QTreeWidgetItem* RowOf(ProblemsDock& dock, MapProblemKind kind) {
    QTreeWidget* tree = dock.Tree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
      QTreeWidgetItem* group = tree->topLevelItem(g);
      // Group headers carry the kind's key followed by " (" in column 1, so a key that merely
      // begins another key's name does not match it; child 0 is that kind's first problem.
      if (group->text(1).startsWith(QString(MapProblemKey(kind)) + " (")) return group->child(0);
    }
    return nullptr;
  }

  static void Choose(ProblemsDock& dock, QTreeWidgetItem* row) {
    // Clearing first leaves the chosen row as the only selection, which is what dock.Offers reads.
    dock.Tree()->clearSelection();
    row->setSelected(true);
  }

  static const FixOffer* OfferOf(const std::vector<FixOffer>& offers, ProblemFix fix) {
    for (const FixOffer& offer : offers) {
      if (offer.fix == fix) return &offer;
    }
    return nullptr;
  }

  int asked_ = 0;
  bool fixAnswer_ = true;

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  void init() {
    settings_.values.clear();
    asked_ = 0;
    fixAnswer_ = true;
  }

  void eachKindIsListedAndCounted() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Faults()));
    ProblemsDock& dock = *window->Problems();
    QCoreApplication::processEvents();
    // One group for each kind, and RowOf finds a row under every one of them.
    QCOMPARE(static_cast<int>(dock.List().Groups().size()), kMapProblemKinds);
    for (int i = 0; i < kMapProblemKinds; ++i) {
      QVERIFY2(RowOf(dock, static_cast<MapProblemKind>(i)) != nullptr, MapProblemKey(static_cast<MapProblemKind>(i)));
    }
    // 7 + 5 + 2 gives 14 problems in all for the map as planted.
    QCOMPARE(window->ProblemCount()->text(), QString("Problems: 7 errors, 5 warnings, 2 hints"));
    QVERIFY(dock.toggleViewAction()->text() == "&Problems");
  }

  void aClickSelectsTheObjectAndShowsIt() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Faults()));
    ProblemsDock& dock = *window->Problems();
    QCoreApplication::processEvents();
    TfrmEnv& env = *window->frmEnv();
    QTreeWidgetItem* row = RowOf(dock, MapProblemKind::kCritterOnBlockedHex);
    QVERIFY(row != nullptr);
    // Emitting itemClicked plays the click without needing the row's position on screen.
    emit dock.Tree()->itemClicked(row, 1);
    CObjSet& objects = *env.Document()->objects;
    QCOMPARE(objects.SelectedCount(), 1);
    objects.SetCurrent(objects.LastSelected());
    // 108 * 200 + 100 = 21700, the same hex the move fix later names in its status message.
    QCOMPARE(objects.GetPosition(), 108 * 200 + 100);
    const GridPoint centre = env.view.ScreenToHex(env.view.Width() / 2, env.view.Height() / 2);
    // The view has scrolled so that the critter lies within two hexes of its centre.
    QVERIFY(hex_grid::Distance(hex_grid::HexAt(centre.x, centre.y), 108 * 200 + 100) <= 2);
  }

  void aFixThatAsksFirstIsOneStepAndUndoBringsTheProblemBack() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Faults()));
    ProblemsDock& dock = *window->Problems();
    QCoreApplication::processEvents();
    Choose(dock, RowOf(dock, MapProblemKind::kCritterOnBlockedHex));
    const std::vector<FixOffer> offers = dock.Offers();
    const FixOffer* move = OfferOf(offers, ProblemFix::kMoveCritter);
    QVERIFY(move != nullptr && move->asksFirst);
    QVERIFY(dock.FixButton()->isEnabled());

    // Declined: Fix returns false after asking once, and no undo step exists.
    fixAnswer_ = false;
    QVERIFY(!dock.Fix(*move));
    QCOMPARE(asked_, 1);
    QVERIFY2(!window->frmEnv()->Document()->CanUndo(), "a cancelled fix changes nothing");

    fixAnswer_ = true;
    QVERIFY(dock.Fix(*move));
    QCOMPARE(asked_, 2);
    QVERIFY(window->statusBar()->currentMessage().startsWith("Moved 1 critter from hex 21700 to "));
    // Accepted: the move is a single undoable step, named by the Undo action.
    QCOMPARE(window->actUndo->text(), QString("&Undo Move 1 critter off blocked hexes"));
    QCoreApplication::processEvents();
    QVERIFY(RowOf(dock, MapProblemKind::kCritterOnBlockedHex) == nullptr);
    // Warnings drop from 5 to 4, so this problem counts as a warning and no other count changes.
    QCOMPARE(window->ProblemCount()->text(), QString("Problems: 7 errors, 4 warnings, 2 hints"));

    window->actUndo->trigger();
    QCoreApplication::processEvents();
    QVERIFY(RowOf(dock, MapProblemKind::kCritterOnBlockedHex) != nullptr);

    // A fix that removes an exact duplicate asks nothing.
    Choose(dock, RowOf(dock, MapProblemKind::kDuplicate));
    const std::vector<FixOffer> duplicate = dock.Offers();
    QVERIFY(OfferOf(duplicate, ProblemFix::kRemoveDuplicate) != nullptr);
    // asked_ stays at 2 because this offer does not ask first.
    QVERIFY(dock.Fix(*OfferOf(duplicate, ProblemFix::kRemoveDuplicate)));
    QCOMPARE(asked_, 2);
    QCoreApplication::processEvents();
    QVERIFY(RowOf(dock, MapProblemKind::kDuplicate) == nullptr);
  }

  // With Check Before Saving on, a save that adds an error lists it and waits for Save anyway;
  // errors the map had when it was opened or saved last are not asked about.
  void checkBeforeSavingListsTheErrorsASaveAdds() {
    const QString copy = QString::fromStdString(dir_.File("faults-copy.map"));
    QVERIFY(QFile::copy(Faults(), copy));
    auto window = MakeWindow();
    QStringList asked;
    bool saveAnyway = false;
    window->dialogs.askSaveWithErrors = [&](QWidget*, const QString& errors) {
      asked.push_back(errors);
      return saveAnyway;
    };
    QVERIFY2(!window->actCheckBeforeSaving->isChecked(), "off by default");
    window->actCheckBeforeSaving->setChecked(true);
    // Checking the action writes "1" into the settings at once.
    QCOMPARE(QString::fromStdString(settings_.values[{kEditorKey, "CheckBeforeSaving"}]), QString("1"));
    QVERIFY(window->OpenMap(copy));
    TfrmEnv& env = *window->frmEnv();
    test::MakeAnEdit(&env);
    window->btnSave->trigger();
    QVERIFY2(asked.isEmpty(), "the planted errors were there when the map was opened");

    MapDocument& document = *env.Document();
    CObjSet& objects = *document.objects;
    ObjectWalk walk;
    // First(0, walk) makes the first object current, so the SetField inside the change writes to
    // it.
    objects.First(0, walk);
    // 40000 + 7 = 40007, the hex the save check names in its single error line.
    document.Change("Move", [&] { objects.SetField(1, 40000 + 7); });
    // The file's bytes before the refused save, so the test can show that the file stayed the
    // same.
    const QByteArray before = [&] { QFile file(copy); file.open(QIODevice::ReadOnly); return file.readAll(); }();
    window->btnSave->trigger();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].startsWith("offGrid: elevation 1, hex 40007") && !asked[0].contains("\n"), qPrintable(asked[0]));
    QVERIFY2(env.IsModified(), "cancelled");
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    saveAnyway = true;
    window->btnSave->trigger();
    QCOMPARE(asked.size(), 2);
    QVERIFY(!env.IsModified());
    test::MakeAnEdit(&env);
    window->btnSave->trigger();
    // No new question: the error was part of the map when it was last saved.
    QCOMPARE(asked.size(), 2);  // "the error is the saved map's now"
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::ProblemsFlowTest)
#include "problems_flow_test.moc"
