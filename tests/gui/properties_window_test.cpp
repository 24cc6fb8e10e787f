// The object properties window and the item count dialog, offscreen.
#include "gui/dialogs/properties_window.h"

#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "gui/dialogs/count_dialog.h"
#include "support/properties_fixture.h"

namespace hexlor {

// Builds TfrmProperties and TfmChange directly, without a main window, over the fixture's
// two-object map.
class PropertiesWindowTest : public QObject {
  Q_OBJECT

 private:
  // Rows follow the record's words, four bytes apiece: row 22 is labelled [0x58], since 22 * 4 =
  // 88 = 0x58.
  static constexpr int kAmmoCountRow = 22;
  static constexpr int kFlagsRow = 9;

  // A window over a fresh two-object map, with the weapon (or the given hexes) selected.
  std::unique_ptr<TfrmProperties> MakeWindow(const std::vector<std::int32_t>& selected = {1000}) {
    // A fresh document on each call, so no test sees edits made by an earlier one.
    document_ = fixture_.Open(test::PropertiesFixture::TwoObjectMap());
    auto window = std::make_unique<TfrmProperties>(fixture_.workspace, nullptr);
    // Conversion errors are collected instead of shown, so a test can compare their text.
    window->showConversionError = [this](QWidget*, const QString& text) {
      errors_.push_back(text);
    };
    // Filling the list before the first Refresh lets the script box show the record's choice.
    window->FillScriptList();
    window->SetDocument(document_.get());
    // The default hex 1000 picks the weapon: row 1 later shows 0x000003e8, which is 1000.
    test::SelectAt(Objects(), selected);
    window->Refresh();
    window->show();
    return window;
  }
  CObjSet& Objects() { return *document_->objects; }
  // The weapon as the fixture wrote it.
  static MapObject Weapon() { return test::PropertiesFixture::TwoObjectMap().objects[0][1]; }
  // First puts the walk on the first object of elevation 0 and Next steps to the second, the
  // weapon, whose field is then read.
  std::uint32_t WeaponField(int field) {
    ObjectWalk walk;
    Objects().First(0, walk);
    Objects().Next(walk, 0);
    return Objects().GetField(field);
  }
  static QString Panel(const TfrmProperties& window) {
    // The status bar's first label holds the type and subtype text.
    return window.sb->findChild<QLabel*>()->text();
  }

  // Runs AskCount(count) while act plays the user; answers what AskCount answered.
  static std::int32_t Ask(TfmChange& dialog, std::int32_t count, const std::function<void()>& act) {
    // The zero-delay timer fires only once AskCount has started waiting, so act plays the user
    // inside it.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
      act();
      if (dialog.isVisible()) dialog.hide();  // never leave the test waiting
    });
    return dialog.AskCount(count);
  }

  test::PropertiesFixture fixture_;
  std::unique_ptr<MapDocument> document_;
  QStringList errors_;

 private slots:
  void startsEmptyWithItsCaption() {
    TfrmProperties window(fixture_.workspace, nullptr);
    window.FillScriptList();
    QCOMPARE(window.windowTitle(), QString("Properties"));
    QCOMPARE(window.lblMSG1->text(), QString("None selected"));
    // Four entries, with "None" at index 0.
    QCOMPARE(window.cbScript->count(), 4);
    QCOMPARE(window.cbScript->itemText(0), QString("None"));
    QCOMPARE(window.cbScript->itemText(2), QString("bell.int"));
    QVERIFY(!window.cbScript->isEnabled());
    QVERIFY(!window.flags[0]->isEnabled());
    QCOMPARE(window.flags[15]->text(), QString("Solid object"));
    // Object names count flags from 1 while the array counts from 0.
    QCOMPARE(window.flags[15]->objectName(), QString("flag16"));
    QVERIFY(!window.sb1->isEnabled() && !window.sb2->isEnabled());
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
  }

  void showsTheSelectedObject() {
    auto window = MakeWindow();
    // One row for each of the record's 24 words.
    QCOMPARE(window->lv->topLevelItemCount(), 24);
    QCOMPARE(window->lv->topLevelItem(kAmmoCountRow)->text(0), QString("[0x58] Ammo count"));
    QCOMPARE(window->lv->topLevelItem(1)->text(1), QString("0x000003e8"));
    // Row 12 holds the word at 0x30, since 12 * 4 = 48.
    QCOMPARE(window->lv->topLevelItem(12)->text(1),
             QString("0x%1").arg(Weapon().field0x30, 8, 16, QChar('0')));
    QCOMPARE(Panel(*window), QString("Type: ITEMS; SubType: Weapon"));
    QVERIFY(window->windowTitle().startsWith("Properties [0x000"));
    QCOMPARE(window->lblMSG1->text(), QString("Short sword"));
    QCOMPARE(window->lblMSG2->toPlainText(), QString("A plain blade."));
    QCOMPARE(window->cbScript->currentText(), QString("None"));
    QVERIFY(window->cbScript->isEnabled());
    QVERIFY(window->flags[5]->isChecked() && window->flags[5]->isEnabled());
    QVERIFY(!window->flags[15]->isChecked());
  }

  void noneOrSeveralSelectedEmptiesTheList() {
    auto window = MakeWindow();
    const QString caption = window->windowTitle();
    Objects().DeselectAll();
    window->Refresh();
    QCOMPARE(window->lblMSG1->text(), QString("None selected"));
    QCOMPARE(window->lv->topLevelItemCount(), 0);
    QVERIFY(!window->cbScript->isEnabled() && !window->flags[5]->isEnabled());
    QVERIFY(!window->flags[5]->isChecked());
    // With nothing selected, the caption keeps the last object's text.
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(Panel(*window), QString());
    // Two objects selected give "Multiple selection" and an empty list.
    test::SelectAt(Objects(), {500, 1000});
    window->Refresh();
    QCOMPARE(window->lblMSG1->text(), QString("Multiple selection"));
    QCOMPARE(window->lv->topLevelItemCount(), 0);
  }

  void enterAppliesARawValueAndEscRevertsIt() {
    auto window = MakeWindow();
    QSignalSpy changed(window.get(), &TfrmProperties::mapChanged);
    window->lv->setCurrentItem(window->lv->topLevelItem(kAmmoCountRow));
    // The weapon's ammo count starts at 0xe0, 224.
    QCOMPARE(window->ed->text(), QString("0x000000e0"));
    QVERIFY(!window->sb1->isEnabled());
    window->ed->clear();
    // "$A" is read as hexadecimal 10; the two buttons come on once the text differs from the
    // record.
    QTest::keyClicks(window->ed, "$A");
    QVERIFY(window->sb1->isEnabled() && window->sb2->isEnabled());
    QTest::keyClick(window->ed, Qt::Key_Return);
    QCOMPARE(WeaponField(kAmmoCountRow), 10u);
    QCOMPARE(window->lv->topLevelItem(kAmmoCountRow)->text(1), QString("0x0000000a"));
    QCOMPARE(changed.count(), 1);

    // Text that is not a number shows an error and leaves the record, the spy count and the typed
    // text unchanged.
    window->ed->setText("ten");
    QTest::keyClick(window->ed, Qt::Key_Return);
    QCOMPARE(errors_, QStringList{"'ten' is not a valid integer value"});
    QCOMPARE(WeaponField(kAmmoCountRow), 10u);
    QCOMPARE(window->ed->text(), QString("ten"));
    QCOMPARE(changed.count(), 1);

    // Escape puts back the record's value.
    QTest::keyClick(window->ed, Qt::Key_Escape);
    QCOMPARE(window->ed->text(), QString("0x0000000a"));
  }

  void aFlagChangesTheRecordAndMarksTheMap() {
    auto window = MakeWindow();
    QSignalSpy changed(window.get(), &TfrmProperties::mapChanged);
    window->flags[15]->click();
    // flags[15] is bit 15: 0x20 | 0x8000 gives 0x8020, and 0x20 is bit 5, which flags[5] showed
    // checked.
    QCOMPARE(WeaponField(kFlagsRow), 0x8020u);
    QCOMPARE(window->lv->topLevelItem(kFlagsRow)->text(1), QString("0x00008020"));
    QCOMPARE(changed.count(), 1);
    // Clearing the boxes for a multiple selection writes nothing into the last selected.
    test::SelectAt(Objects(), {500, 1000});
    window->Refresh();
    QVERIFY(!window->flags[5]->isChecked() && !window->flags[15]->isChecked());
    QCOMPARE(WeaponField(kFlagsRow), 0x8020u);
    Objects().DeselectAll();
    test::SelectAt(Objects(), {500});
    window->Refresh();
    // The object at hex 500 holds 0x10, bit 4, which flags[4] shows.
    QVERIFY(window->flags[4]->isChecked() && !window->flags[15]->isChecked());
    QCOMPARE(window->lv->topLevelItem(kFlagsRow)->text(1), QString("0x00000010"));
  }

  void onlyTheUsersScriptChoiceAssignsIt() {
    auto window = MakeWindow();
    QSignalSpy changed(window.get(), &TfrmProperties::mapChanged);
    // setCurrentIndex alone leaves field 17 at -1; only the activated signal writes the choice.
    window->cbScript->setCurrentIndex(2);
    QCOMPARE(static_cast<std::int32_t>(WeaponField(17)), -1);
    window->cbScript->setCurrentIndex(1);
    emit window->cbScript->activated(1);
    QCOMPARE(static_cast<std::int32_t>(WeaponField(17)), 0);
    // The script words show what the record holds at once.
    QCOMPARE(window->lv->topLevelItem(17)->text(1), QString::fromStdString(HexValue(WeaponField(17))));
    QCOMPARE(window->lv->topLevelItem(16)->text(1), QString::fromStdString(HexValue(WeaponField(16))));
    QCOMPARE(window->lblScriptDesc->toPlainText(), QString("Town gate"));
    // The last entry of script list 3 carries script number 0, the value field 17 now holds.
    QCOMPARE(Objects().Scripts().Entry(3, Objects().Scripts().Count(3) - 1).ScriptNumber(), 0u);
    QCOMPARE(changed.count(), 1);  // the user's choice marks the map as modified
    emit window->cbScript->activated(1);
    QCOMPARE(changed.count(), 1);  // the same script again changes nothing
    window->Refresh();
    QCOMPARE(window->cbScript->currentIndex(), 1);
  }

  // Beside the Part's names: what the light words and the flags are; the values in hex or
  // decimal, and the edit box says which form it read.
  void namesTheKnownWordsAndReadsEitherForm() {
    auto window = MakeWindow();
    QVERIFY(window->lv->topLevelItem(13)->text(0) == "[0x34] Unknown7");
    QVERIFY(window->lv->topLevelItem(13)->text(2).startsWith("light radius: "));
    QVERIFY(window->lv->topLevelItem(14)->text(2).startsWith("light intensity: "));
    // Bit 5, 0x20, has no name; clicking flags[3] adds 0x8, named flat.
    QCOMPARE(window->lv->topLevelItem(kFlagsRow)->text(2), QString());  // 0x20 has no name
    window->flags[3]->click();
    QCOMPARE(window->lv->topLevelItem(kFlagsRow)->text(2), QString("flat"));
    QCOMPARE(window->flags[3]->text(), QString("Send to back"));
    QCOMPARE(window->flags[3]->toolTip(), QString("0x00000008 flat (drawn beneath others, never blocks)"));
    QCOMPARE(window->flags[31]->toolTip(), QString("0x80000000 shots pass through"));
    QCOMPARE(window->flags[1]->toolTip(), QString());

    window->chkDecimal->setChecked(true);
    // In decimal, row 1 shows 1000, and row 12 shows its word read as signed.
    QCOMPARE(window->lv->topLevelItem(1)->text(1), QString("1000"));
    QCOMPARE(window->lv->topLevelItem(12)->text(1),
             QString::number(static_cast<std::int32_t>(Weapon().field0x30)));
    window->lv->setCurrentItem(window->lv->topLevelItem(kAmmoCountRow));
    window->ed->clear();
    QTest::keyClicks(window->ed, "0x1e");
    // 0x1e is 30, shown back in decimal.
    QCOMPARE(window->lblTyped->text(), QString("read as hexadecimal: 30"));
    window->ed->clear();
    QTest::keyClicks(window->ed, "31");
    // 31 without a prefix is read as decimal and shown as 0x1f.
    QCOMPARE(window->lblTyped->text(), QString("read as decimal: 0x0000001f"));
    QTest::keyClick(window->ed, Qt::Key_Return);
    QCOMPARE(WeaponField(kAmmoCountRow), 31u);
    QCOMPARE(window->lv->topLevelItem(kAmmoCountRow)->text(1), QString("31"));
  }

  // The selected row keeps a highlight under its text, which stays readable.
  void theSelectedRowsTextStaysVisible() {
    auto window = MakeWindow();
    QTreeWidgetItem* item = window->lv->topLevelItem(1);
    window->lv->setCurrentItem(item);
    QCoreApplication::processEvents();
    const QImage shot = window->lv->viewport()->grab().toImage();
    // The rectangle is shrunk by 3 pixels on every side to leave out the row's edges.
    const QRect row = window->lv->visualItemRect(item).adjusted(3, 3, -3, -3);
    QSet<QRgb> colours;
    for (int y = row.top(); y <= row.bottom(); ++y) {
      for (int x = row.left(); x <= row.right(); ++x) colours.insert(shot.pixel(x, y));
    }
    // A single colour would mean either the text or the highlight is missing.
    QVERIFY2(colours.size() > 1, "text and highlight");
  }

  void countDialogAnswers() {
    TfmChange dialog;
    QCOMPARE(dialog.windowTitle(), QString("Change items count"));
    QCOMPARE(dialog.edValue->maxLength(), 5);
    // Builds an act that types the text unless it is null, then clicks the button.
    auto type = [&dialog](const QString& text, QPushButton* button) {
      return [&dialog, text, button] {
        if (!text.isNull()) dialog.edValue->setText(text);
        button->click();
      };
    };
    struct Case {
      std::int32_t count;
      QString typed;  // null: nothing typed
      bool ok;
      std::int32_t answer;
    };
    // Cancel answers the starting count, as the 7 with "12" shows; OK with nothing typed answers
    // the count, even 100000, which is beyond five characters; 0 and -3 are taken as they are.
    const Case cases[] = {{5, QString(), true, 5},
                          {7, "12", true, 12},
                          {7, "12", false, 7},
                          {7, "0", true, 0},
                          {7, "40000", true, 40000},
                          {7, "-3", true, -3},
                          {100000, QString(), true, 100000}};
    for (const Case& c : cases) {
      const std::int32_t answer =
          Ask(dialog, c.count, type(c.typed, c.ok ? dialog.btnOK : dialog.btnCancel));
      QCOMPARE(answer, c.answer);
    }
  }

  void countDialogKeepsATextThatIsNoNumberOpen() {
    TfmChange dialog;
    QCOMPARE(Ask(dialog, 4,
                 [&dialog] {
                   dialog.edValue->setText("12");
                   dialog.btnCancel->click();
                 }),
             4);
    // value keeps the typed 12 although the question was cancelled.
    QCOMPARE(dialog.value, 12);
    bool stayedOpen = false;
    QString shown;
    const std::int32_t answer = Ask(dialog, 6, [&] {
      dialog.edValue->setText("abc");
      dialog.btnOK->click();
      stayedOpen = dialog.isVisible();
      shown = dialog.edValue->text();
      dialog.btnCancel->click();  // the box holds a number again: Cancel closes
    });
    QVERIFY(stayedOpen);
    // The next question opens with the previous text in the box, not with its own count.
    QCOMPARE(shown, QString("12"));  // what the box held when the previous question closed
    QCOMPARE(answer, 6);
    QCOMPARE(dialog.previousValue, 12);

    // A new dialog has no previous text to fall back to.
    TfmChange fresh;  // the first question of a run falls back to the starting value 0
    QCOMPARE(Ask(fresh, 9,
                 [&] {
                   fresh.edValue->clear();
                   // OK on an empty box keeps the dialog open with "0" in it; the second OK
                   // answers 0.
                   fresh.btnOK->click();
                   shown = fresh.edValue->text();
                   fresh.btnOK->click();
                 }),
             0);
    QCOMPARE(shown, QString("0"));
  }

  void countDialogArrowsStayInTheirRange() {
    TfmChange dialog;
    const std::tuple<const char*, int, const char*> cases[] = {
        {"5", 1, "6"}, {"5", -1, "4"}, {"32767", 1, "32767"}, {"1", -1, "1"}, {"abc", 1, "2"}};
    for (const auto& [text, step, after] : cases) {
      dialog.edValue->setText(text);
      dialog.UpDown1Click(step);
      QCOMPARE(dialog.edValue->text(), QString(after));
    }
  }
};

}  // namespace hexlor

QTEST_MAIN(hexlor::PropertiesWindowTest)
#include "properties_window_test.moc"
