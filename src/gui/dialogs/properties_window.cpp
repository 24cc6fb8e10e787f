/*
 * Builds the object properties tool window: a description column with the name, the description, a
 * script combo with its find box and a grid of flag boxes, a tree of the raw fields with their
 * values and known meanings, and an edit row that applies one typed value. Every read and write
 * goes through PropertiesModel; the window only moves text between it and the widgets. Refresh
 * runs ShowFields, which rebuilds the rows, then ShowValues, which fills the rows just built, then
 * ShowObject. Each accepted change re-reads the values and emits mapChanged, and updating_ keeps
 * flag boxes ticked from code from counting as edits.
 */
#include "gui/dialogs/properties_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>

namespace hexlor {
namespace {

QPlainTextEdit* Memo(int height) {
  auto* memo = new QPlainTextEdit;
  memo->setReadOnly(true);
  memo->setFixedHeight(height);
  return memo;
}

// Apply and Revert start disabled; a key pressed in the edit box with a row selected enables them,
// and ShowValues or a new row selection disables them again.
QToolButton* SpeedButton(const QString& glyph, const char* colour) {
  auto* button = new QToolButton;
  button->setText(glyph);
  button->setAutoRaise(true);
  button->setFixedSize(24, 22);
  button->setStyleSheet(QString("QToolButton { color: %1; font-weight: bold; }").arg(colour));
  button->setEnabled(false);
  return button;
}

}  // namespace

TfrmProperties::TfrmProperties(Workspace& workspace, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      model_(workspace) {
  setWindowTitle("Properties");
  resize(480, 420);
  scrbox = new QScrollArea;
  scrbox->setWidgetResizable(true);
  scrbox->setWidget(BuildDescriptionBox());
  lv = new QTreeWidget;
  // Beside the Part's two columns: what a word is known to be.
  lv->setHeaderLabels({"Name", "Value", "Known as"});
  lv->setColumnWidth(0, 130);
  lv->setColumnWidth(1, 80);
  lv->setRootIsDecorated(false);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid lines; a selected row keeps the highlight, so its text stays readable.
  lv->setStyleSheet("QTreeWidget::item { border: 1px solid rgb(224,224,224); }"
                    "QTreeWidget::item:selected { background: palette(highlight); "
                    "color: palette(highlighted-text); }");
  connect(lv, &QTreeWidget::itemSelectionChanged, this, &TfrmProperties::lvSelectItem);
  auto* sides = new QHBoxLayout;
  sides->addWidget(scrbox, 1);
  sides->addWidget(lv, 1);
  sb = new QStatusBar;
  sb->setSizeGripEnabled(true);
  sbPanel = new QLabel;
  sbPanel->setMinimumWidth(120);
  sb->addWidget(sbPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(sides, 1);
  layout->addWidget(BuildEditPanel());
  layout->addWidget(sb);
  // The default shows the model's message in a modal error box.
  showConversionError = [](QWidget* owner, const QString& text) {
    QMessageBox::critical(owner, "Error", text);
  };
  ShowObject();
}

QWidget* TfrmProperties::BuildDescriptionBox() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  lblMSG1 = new QLabel;
  QFont bold = lblMSG1->font();
  bold.setBold(true);
  lblMSG1->setFont(bold);
  lblMSG2 = Memo(64);
  cbScript = new QComboBox;
  // activated: only the user's choice counts; choices made from code change nothing.
  connect(cbScript, &QComboBox::activated, this, &TfrmProperties::cbScriptChange);
  lblScriptDesc = Memo(44);
  findScript = new FindBox("Find a script by name or number");
  findScript->setObjectName("findScript");
  // The entries come from the same script list that fills cbScript, so the index the find box
  // reports is a combo index.
  findScript->SetEntries([this] { return NumberedEntries(model_.ScriptItems(), 1); });
  // Ignored while the combo is disabled, so the find box cannot change a script the combo would
  // not let the user change. setCurrentIndex from code does not emit activated, so the change is
  // made by calling cbScriptChange directly.
  findScript->chosen = [this](int item) {
    if (!cbScript->isEnabled()) return;
    cbScript->setCurrentIndex(item);
    cbScriptChange(item);
  };
  column->addWidget(lblMSG1);
  column->addWidget(lblMSG2);
  column->addWidget(new QLabel("Script filename:"));
  column->addWidget(cbScript);
  column->addWidget(findScript);
  column->addWidget(new QLabel("Script description:"));
  column->addWidget(lblScriptDesc);
  column->addWidget(BuildFlagBoxes());
  column->addStretch(1);
  return box;
}

QWidget* TfrmProperties::BuildFlagBoxes() {
  auto* panel = new QWidget;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  // Columns of 16: bits 0 to 15 fill the first column and later bits the next; bit 20, for
  // example, lands in row 4 of column 1. Object names count from 1.
  for (int bit = 0; bit < kFlagCount; ++bit) {
    QCheckBox* box = new QCheckBox(FlagCaption(bit));
    box->setObjectName(QString("flag%1").arg(bit + 1));
    box->setToolTip(QString::fromStdString(FlagTip(bit)));
    grid->addWidget(box, bit % 16, bit / 16);
    connect(box, &QCheckBox::toggled, this, &TfrmProperties::FlagClick);
    flags[static_cast<std::size_t>(bit)] = box;
  }
  return panel;
}

QWidget* TfrmProperties::BuildEditPanel() {
  pn = new QWidget;
  auto* row = new QHBoxLayout(pn);
  row->setContentsMargins(4, 2, 4, 2);
  ed = new QLineEdit;
  // The filter lets edKeyDown see Return, Enter and Escape; eventFilter still hands the key on, so
  // the edit box gets it too.
  ed->installEventFilter(this);
  lblTyped = new QLabel;
  lblTyped->setObjectName("lblTyped");
  // textEdited fires only for the user's typing, not for setText, so filling the box from a row
  // does not touch lblTyped; lvSelectItem clears it instead.
  connect(ed, &QLineEdit::textEdited, this, [this](const QString& text) {
    lblTyped->setText(QString::fromStdString(HowTyped(text.toStdString())));
  });
  chkDecimal = new QCheckBox("Decimal");
  chkDecimal->setObjectName("chkDecimal");
  chkDecimal->setToolTip("Show the values as decimal numbers; the box reads either form (0x1e or 30)");
  // Switching the form re-reads every value in the other form; this also disables Apply and
  // Revert, as every ShowValues call does.
  connect(chkDecimal, &QCheckBox::toggled, this, &TfrmProperties::ShowValues);
  sb2 = SpeedButton(QString(QChar(0x2717)), "red");
  sb1 = SpeedButton(QString(QChar(0x2713)), "green");
  sb2->setToolTip("Revert");
  sb1->setToolTip("Apply");
  connect(sb1, &QToolButton::clicked, this, &TfrmProperties::sb1Click);
  connect(sb2, &QToolButton::clicked, this, &TfrmProperties::sb2Click);
  row->addWidget(ed, 1);
  row->addWidget(lblTyped);
  row->addWidget(sb2);
  row->addWidget(sb1);
  row->addWidget(chkDecimal);
  return pn;
}

void TfrmProperties::SetDocument(MapDocument* document) {
  model_.SetDocument(document);
}

// The find box is reset along with the combo, since both index the same script list.
void TfrmProperties::FillScriptList() {
  findScript->Reset();
  cbScript->clear();
  for (const std::string& item : model_.ScriptItems()) cbScript->addItem(QString::fromStdString(item));
}

void TfrmProperties::Refresh() {
  ShowFields();
  ShowValues();
  ShowObject();
}

// Updates are off while the rows are rebuilt, so the tree repaints once. The value column is left
// empty for ShowValues. With no rows the status panel stays blank and the title keeps its last
// text.
void TfrmProperties::ShowFields() {
  ed->clear();
  sbPanel->clear();
  const FieldRows rows = model_.Fields();
  lv->setUpdatesEnabled(false);
  lv->clear();
  for (const std::string& name : rows.names) {
    new QTreeWidgetItem(lv, {QString::fromStdString(name), QString()});
  }
  lv->setUpdatesEnabled(true);
  if (rows.names.empty()) return;
  sbPanel->setText(QString::fromStdString(rows.kindCaption));
  setWindowTitle(QString::fromStdString(rows.caption));
}

// The model is asked for exactly as many values and meanings as the tree has rows, and row n of
// each goes into row n of the tree.
void TfrmProperties::ShowValues() {
  sb1->setEnabled(false);
  sb2->setEnabled(false);
  const auto rows = static_cast<std::size_t>(lv->topLevelItemCount());
  const std::vector<std::string> values = model_.Values(rows, chkDecimal->isChecked());
  const std::vector<std::string> meanings = model_.Meanings(rows);
  for (std::size_t row = 0; row < values.size(); ++row) {
    QTreeWidgetItem* item = lv->topLevelItem(static_cast<int>(row));
    item->setText(1, QString::fromStdString(values[row]));
    item->setText(2, QString::fromStdString(meanings[row]));
  }
}

// ResetControls first blanks every control; the script choice and description are filled only for
// an enabled summary, so a disabled combo rests at its first item.
void TfrmProperties::ShowObject() {
  const ObjectSummary summary = model_.Summary();
  ResetControls(summary.enabled, summary.flags);
  if (summary.enabled) {
    cbScript->setCurrentIndex(summary.scriptItem);
    lblScriptDesc->setPlainText(QString::fromStdString(summary.scriptDescription));
  }
  lblMSG1->setText(QString::fromStdString(summary.name));
  lblMSG2->setPlainText(QString::fromStdString(summary.description));
}

// updating_ is held around setChecked because each toggle calls FlagClick, which would otherwise
// write the shown flags back into the record. setCurrentIndex from code does not emit activated,
// so the script is not changed here.
void TfrmProperties::ResetControls(bool enabled, std::uint32_t shownFlags) {
  lblMSG1->clear();
  lblMSG2->clear();
  cbScript->setCurrentIndex(0);
  lblScriptDesc->clear();
  cbScript->setEnabled(enabled);
  findScript->setEnabled(enabled);
  updating_ = true;
  const std::array<bool, kFlagCount> ticks = TicksFromFlags(shownFlags);
  for (std::size_t n = 0; n < flags.size(); ++n) {
    flags[n]->setEnabled(enabled);
    flags[n]->setChecked(ticks[n]);
  }
  updating_ = false;
}

// Puts the selected row's shown value into the edit box; Apply and Revert stay disabled until a
// key is pressed there. Revert reuses this to bring back the shown value.
void TfrmProperties::lvSelectItem() {
  const QList<QTreeWidgetItem*> selected = lv->selectedItems();
  if (selected.isEmpty()) return;
  sb1->setEnabled(false);
  sb2->setEnabled(false);
  ed->setText(selected.front()->text(1));
  lblTyped->clear();
}

bool TfrmProperties::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ed && event->type() == QEvent::KeyPress) {
    edKeyDown(static_cast<QKeyEvent*>(event)->key());
  }
  return QWidget::eventFilter(watched, event);
}

// Keys do nothing without a selected row. The filter calls this before the edit box handles the
// key, so Apply and Revert are enabled at the key press itself, after Return or Escape has been
// handled.
void TfrmProperties::edKeyDown(int key) {
  if (lv->selectedItems().isEmpty()) return;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) sb1Click();
  if (key == Qt::Key_Escape) sb2Click();
  sb1->setEnabled(true);
  sb2->setEnabled(true);
}

// The selected row's index is the field index the model applies to. Only an applied value re-reads
// the values and tells the map window; a refused one shows the model's message and leaves the
// typed text in the box; kIgnored changes nothing on screen.
void TfrmProperties::sb1Click() {
  const QList<QTreeWidgetItem*> selected = lv->selectedItems();
  if (selected.isEmpty()) return;
  std::string error;
  const int row = lv->indexOfTopLevelItem(selected.front());
  switch (model_.ApplyValue(row, ed->text().toStdString(), error)) {
    case PropertiesModel::Apply::kApplied:
      ShowValues();
      emit mapChanged();
      break;
    case PropertiesModel::Apply::kNotANumber:
    case PropertiesModel::Apply::kBreaksMap:
      showConversionError(this, QString::fromStdString(error));
      break;
    case PropertiesModel::Apply::kIgnored:
      break;
  }
}

void TfrmProperties::sb2Click() {
  lvSelectItem();
}

// The description is shown before ChooseScript runs, so it follows the choice even when
// ChooseScript returns false and the record is left as it was.
void TfrmProperties::cbScriptChange(int index) {
  lblScriptDesc->setPlainText(QString::fromStdString(model_.ScriptDescription(index)));
  if (!model_.ChooseScript(index)) return;
  ShowValues();  // the record's script words changed with it
  emit mapChanged();
}

// The whole flag set is rebuilt from every box, not only the one toggled, and handed to the model.
// Ticks set by ResetControls, or made while nothing is selected, are ignored.
void TfrmProperties::FlagClick() {
  if (updating_ || model_.SelectedCount() == 0) return;
  std::array<bool, kFlagCount> ticks{};
  for (std::size_t n = 0; n < flags.size(); ++n) ticks[n] = flags[n]->isChecked();
  if (!model_.ChangeFlags(FlagsFromTicks(ticks))) return;
  ShowValues();
  emit mapChanged();
}

}  // namespace hexlor
