// What the game will do, in the window: each overlay and the light preview from the View menu
// (kept in the settings), and Follow on an exit, into this map and into another.
#include <QAction>
#include <QMenu>
#include <QTest>

#include "core/rules/hex_grid.h"
#include "gui/app/main_window.h"
#include "gui/view/map_window.h"
#include "gui_support.h"

namespace hexlor {

class RuleOverlaysFlowTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  std::unique_ptr<TfrmMDI> MakeWindow() {
    auto window = MakeRecordingWindow();
    window->dialogs.chooseAmbient = [](QWidget*, int& percent) {
      percent = 45;
      return true;
    };
    window->resize(1200, 860);
    window->show();
    return window;
  }

  static std::vector<Pixel> Pixels(const TfrmEnv& env) {
    const Surface& surface = *env.MapSurface();
    std::vector<Pixel> pixels;
    for (int y = 0; y < surface.Height(); ++y) {
      pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.Width());
    }
    return pixels;
  }

  std::string Setting(const char* name) { return settings_.values[{kEditorKey, name}]; }

  // Opens the map view's popup menu over a hex of the shown elevation and chooses Follow.
  static void Follow(TfrmEnv& env, int x, int y) {
    const Point anchor = env.view.HexToScreen(x, y);
    emit env.MapPanel()->customContextMenuRequested(QPoint(anchor.x, anchor.y - 4));
    auto* follow = env.findChild<QAction*>("piFollow");
    QVERIFY(follow != nullptr);
    QVERIFY(follow->isEnabled());
    follow->trigger();
  }

  // The hex under the view's centre.
  static int CentreHex(const TfrmEnv& env) {
    const GridPoint hex = env.view.ScreenToHex(env.view.Width() / 2, env.view.Height() / 2);
    return hex_grid::HexAt(hex.x, hex.y);
  }

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
  }

  void init() {
    settings_.values.clear();
    StartRecording(QMessageBox::Discard);
  }

  void eachOverlayFromTheViewMenu() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv& env = *window->frmEnv();
    // Between the player start and the watch house's stairs and ladder.
    QVERIFY(env.ShowHex(0, hex_grid::HexAt(94, 108)));
    const std::vector<Pixel> plain = Pixels(env);
    const struct {
      QAction* action;
      const char* setting;
    } switches[] = {{window->actBlocking, "Blocking"},
                    {window->actReach, "Reach"},
                    {window->actExits, "Exits"},
                    {window->actTriggers, "Triggers"}};
    for (const auto& s : switches) {
      QVERIFY(!s.action->isChecked());
      s.action->trigger();
      QVERIFY2(Pixels(env) != plain, s.setting);
      QCOMPARE(Setting(s.setting), std::string("1"));
      s.action->trigger();
      QVERIFY2(Pixels(env) == plain, s.setting);
      QCOMPARE(Setting(s.setting), std::string("0"));
    }
    QVERIFY(window->lightActions[0]->isChecked());
    window->lightActions[3]->trigger();  // Night
    QVERIFY(env.view.rules.light);
    QCOMPARE(env.view.rules.ambientPercent, 30);
    QVERIFY(Pixels(env) != plain);
    QCOMPARE(Setting("Light"), std::string("30"));
    window->lightActions[1]->trigger();  // Day: full light everywhere is the plain picture
    QVERIFY(Pixels(env) == plain);
    window->lightActions[4]->trigger();  // Other
    QCOMPARE(env.view.rules.ambientPercent, 45);
    QCOMPARE(Setting("Light"), std::string("45"));
    window->actExits->trigger();
    window->close();

    // The next window starts with what was chosen.
    auto again = MakeWindow();
    QVERIFY(again->actExits->isChecked());
    QVERIFY(again->lightActions[4]->isChecked());
    QVERIFY(again->lightActions[4]->text().contains("45"));
    QVERIFY(again->OpenMap(Town()));
    QVERIFY(again->frmEnv()->view.rules.exits);
    QCOMPARE(again->frmEnv()->view.rules.ambientPercent, 45);
  }

  void followStairsAndAnExitGridIntoTheVillage() {
    auto window = MakeWindow();
    QVERIFY(window->OpenMap(Town()));
    TfrmEnv* env = window->frmEnv();
    // The stairs down at (87, 116) lead to (86, 116) of the cellar, elevation 1.
    QVERIFY(env->ShowHex(0, hex_grid::HexAt(87, 116)));
    Follow(*env, 87, 116);
    QTRY_COMPARE(env->view.elevation, 1);
    QCOMPARE(CentreHex(*env), hex_grid::HexAt(86, 116));
    QCOMPARE(window->CurrentFile(), Town());

    // The west road's exit grids lead to Ashgrove (map 1), hex (124, 100), which opens in a
    // tab of its own: the changed town stays open beside it, without a question.
    QVERIFY(env->ShowHex(0, hex_grid::HexAt(57, 100)));
    test::MakeAnEdit(env);
    Follow(*env, 57, 100);
    QTRY_COMPARE(window->CurrentFile(), Village());
    QCOMPARE(questions_, 0);
    QCOMPARE(window->MapWindows().size(), std::size_t{2});
    QCOMPARE(window->frmEnv()->view.elevation, 0);
    QCOMPARE(CentreHex(*window->frmEnv()), hex_grid::HexAt(124, 100));

    // Ashgrove's own exit grids lead back to Millbrook, map 0: its tab comes to the front,
    // with its change, centred on the destination.
    Follow(*window->frmEnv(), 125, 100);
    QTRY_COMPARE(window->CurrentFile(), Town());
    QCOMPARE(window->frmEnv(), env);
    QVERIFY(env->IsModified());
    QCOMPARE(window->MapWindows().size(), std::size_t{2});
    QCOMPARE(CentreHex(*window->frmEnv()), hex_grid::HexAt(59, 100));
    QVERIFY(errors_.isEmpty());

    // The east road leads to map 2, which the demo game does not have.
    QVERIFY(window->frmEnv()->ShowHex(0, hex_grid::HexAt(145, 100)));
    Follow(*window->frmEnv(), 145, 100);
    QTRY_COMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].contains("map 2"));
    QCOMPARE(window->CurrentFile(), Town());
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::RuleOverlaysFlowTest)
#include "rule_overlays_flow_test.moc"
