/*
 * A tool window that edits the open map's header through a properties model: name, player start,
 * map script, elevations, header words, and the global and local variables. Refresh rebuilds every
 * widget from the document with updating_ set, so the change signals those widgets emit along the
 * way are ignored. Each edit handler applies its change through model_ or the document, then calls
 * Edited, which emits mapChanged when something changed, refreshes everything and queues any error
 * message. Error and confirmation boxes go through replaceable function members. With no document,
 * the whole window is disabled.
 */
#include "gui/dialogs/map_properties_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace hexlor {
namespace {

// Maps tab index 0 and 1, used by the widget arrays, onto the model's global and local scopes.
constexpr CMap::Scope kScopes[2] = {CMap::Scope::kGlobal, CMap::Scope::kLocal};

// The range starts at 0, and ShowStart widens it when a stored value lies outside.
QSpinBox* Spin(int maximum) {
  auto* spin = new QSpinBox;
  spin->setRange(0, maximum);
  spin->setKeyboardTracking(false);  // a typed number counts when it is complete
  return spin;
}

// Shows text in a cell. An item that is there is kept (its edit may be the one being
// committed right now), so only its text and editability change.
QTableWidgetItem* SetCell(QTableWidget* table, int row, int column, const QString& text,
                          bool editable) {
  QTableWidgetItem* item = table->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    table->setItem(row, column, item);
  }
  item->setText(text);
  // Only the editable flag is toggled; the item's other flags stay as they were.
  item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

TfrmMapProperties::TfrmMapProperties(Workspace& workspace, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      model_(workspace) {
  setWindowTitle("Map Properties");
  resize(460, 560);
  edName = new QLineEdit;
  edName->setMaxLength(static_cast<int>(header::kNameSize) - 1);  // a stored name shows whole
  connect(edName, &QLineEdit::editingFinished, this, &TfrmMapProperties::NameEdited);
  cbScript = new QComboBox;
  // activated fires only on a user's choice, not when Refresh sets the current index.
  connect(cbScript, &QComboBox::activated, this, &TfrmMapProperties::ScriptChosen);
  findScript = new FindBox("Find a script by name or number");
  findScript->setObjectName("findScript");
  // Numbers start at item 1, so item 0 shows with no number. chosen receives the same list index
  // that cbScript uses, so both paths reach ScriptChosen alike.
  findScript->SetEntries([this] { return NumberedEntries(model_.ScriptItems(), 1); });
  findScript->chosen = [this](int item) { ScriptChosen(item); };
  lblScriptDesc = new QPlainTextEdit;
  lblScriptDesc->setReadOnly(true);
  lblScriptDesc->setFixedHeight(44);
  auto* elevations = new QHBoxLayout;
  for (int e = 0; e < ElevationSet::kMax; ++e) {
    chkElevation[e] = new QCheckBox(QString::number(e + 1));  // the window counts from 1
    elevations->addWidget(chkElevation[e]);
    // clicked fires only on user clicks, not when Refresh calls setChecked.
    connect(chkElevation[e], &QCheckBox::clicked, this,
            [this, e](bool present) { ElevationClicked(e, present); });
  }
  tblWords = new QTableWidget(0, 2);
  tblWords->setHorizontalHeaderLabels({"Name", "Value"});
  tblWords->verticalHeader()->hide();
  tblWords->horizontalHeader()->setStretchLastSection(true);
  tblWords->setColumnWidth(0, 200);
  // itemChanged also fires when ShowWords sets text. WordEdited drops those calls through
  // updating_ and its column check.
  connect(tblWords, &QTableWidget::itemChanged, this, &TfrmMapProperties::WordEdited);
  auto* variables = new QTabWidget;
  variables->addTab(BuildVariablesTab(0), "Global variables");
  variables->addTab(BuildVariablesTab(1), "Local variables");

  auto* form = new QFormLayout;
  form->addRow("Name:", edName);
  form->addRow("Player start:", BuildStartBox());
  form->addRow("Map script:", cbScript);
  form->addRow("", findScript);
  form->addRow("", lblScriptDesc);
  form->addRow("Elevations:", elevations);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(tblWords, 1);
  column->addWidget(variables, 1);
  // These are the default boxes, replaceable like the config dialog's members.
  showError = [](QWidget* owner, const QString& text) {
    QMessageBox::warning(owner, "Map Properties", text);
  };
  confirm = [](QWidget* owner, const QString& question) {
    return QMessageBox::question(owner, "Map Properties", question) == QMessageBox::Yes;
  };
  // The first refresh shows whatever document model_ already holds, or disables the window when
  // there is none.
  Refresh();
}

QWidget* TfrmMapProperties::BuildStartBox() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  spStartX = Spin(header::kHexGrid - 1);
  spStartY = Spin(header::kHexGrid - 1);
  cbStartElevation = new QComboBox;
  spDirection = Spin(header::kDirections - 1);
  row->addWidget(new QLabel("hex"));
  row->addWidget(spStartX);
  row->addWidget(spStartY);
  row->addWidget(new QLabel("elevation"));
  row->addWidget(cbStartElevation);
  row->addWidget(new QLabel("direction"));
  row->addWidget(spDirection);
  // Each box changes its own field: the others keep what the map stores, in range or not.
  connect(spStartX, &QSpinBox::valueChanged, this,
          [this](int x) { StartEdited(&PlayerStart::x, x); });
  connect(spStartY, &QSpinBox::valueChanged, this,
          [this](int y) { StartEdited(&PlayerStart::y, y); });
  connect(spDirection, &QSpinBox::valueChanged, this,
          [this](int direction) { StartEdited(&PlayerStart::direction, direction); });
  connect(cbStartElevation, &QComboBox::activated, this, [this] {
    StartEdited(&PlayerStart::elevation, cbStartElevation->currentData().toInt());
  });
  return box;
}

// scope 0 is global and 1 is local. The table is stored in tblVariables[scope] for ShowVariables
// and RemoveVariable.
QWidget* TfrmMapProperties::BuildVariablesTab(int scope) {
  auto* tab = new QWidget;
  // The values, and beside them what the game's .gam file for the map calls them.
  auto* table = new QTableWidget(0, 2);
  table->setHorizontalHeaderLabels({"Value", "Name"});
  table->horizontalHeader()->setStretchLastSection(true);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Single-row selection gives RemoveVariable one unambiguous current row.
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(table, &QTableWidget::itemChanged, this,
          [this, scope](QTableWidgetItem* item) { VariableEdited(scope, item); });
  btnAddVariable[scope] = new QPushButton("Add");
  btnRemoveVariable[scope] = new QPushButton("Remove");
  connect(btnAddVariable[scope], &QPushButton::clicked, this, [this, scope] { AddVariable(scope); });
  connect(btnRemoveVariable[scope], &QPushButton::clicked, this,
          [this, scope] { RemoveVariable(scope); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAddVariable[scope]);
  buttons->addWidget(btnRemoveVariable[scope]);
  buttons->addStretch(1);
  auto* column = new QVBoxLayout(tab);
  column->addWidget(table, 1);
  column->addLayout(buttons);
  tblVariables[scope] = table;
  return tab;
}

void TfrmMapProperties::SetDocument(MapDocument* document) {
  model_.SetDocument(document);
  Refresh();
}

void TfrmMapProperties::Refresh() {
  // The flag is set before any widget is touched, so every valueChanged, itemChanged and
  // editingFinished raised during the rebuild returns early.
  updating_ = true;
  MapDocument* document = model_.Document();
  const bool open = document != nullptr;
  setEnabled(open);
  edName->setText(open ? StoredName() : QString());
  cbScript->clear();
  for (const std::string& item : model_.ScriptItems()) cbScript->addItem(QString::fromStdString(item));
  cbScript->setCurrentIndex(model_.ScriptItem());  // a number beyond the list shows nothing
  lblScriptDesc->setPlainText(QString::fromStdString(model_.ScriptDescription(model_.ScriptItem())));
  for (int e = 0; e < ElevationSet::kMax; ++e) {
    // The open test short-circuits, so a null document is never dereferenced.
    chkElevation[e]->setChecked(open && document->header->HasElevation(e));
  }
  ShowStart();
  ShowWords();
  ShowVariables(0);
  ShowVariables(1);
  updating_ = false;
}

QString TfrmMapProperties::StoredName() const {
  return QString::fromStdString(model_.Workspace().GameText(model_.Document()->header->Name()));
}

void TfrmMapProperties::ShowStart() {
  MapDocument* document = model_.Document();
  // With no document, the boxes show a value-initialised PlayerStart.
  const PlayerStart start = document != nullptr ? document->header->GetPlayerStart() : PlayerStart{};
  // The stored values as they are, also out of range (the boxes reach them).
  const auto show = [](QSpinBox* spin, int value, int last) {
    // For example, a stored direction of 7 with last 5 gets the range 0..7, and -1 gets -1..5. The
    // box then shows the stored number instead of clamping it, which would emit a changed value.
    spin->setRange(std::min(0, value), std::max(last, value));
    spin->setValue(value);
  };
  show(spStartX, start.x, header::kHexGrid - 1);
  show(spStartY, start.y, header::kHexGrid - 1);
  show(spDirection, start.direction, header::kDirections - 1);
  cbStartElevation->clear();
  if (document == nullptr) return;
  // The text counts from 1, while the item data keeps the zero-based elevation that StartEdited
  // stores.
  for (int e : document->header->PresentElevations()) cbStartElevation->addItem(QString::number(e + 1), e);
  // An extra marked entry for an elevation the map lacks lets findData match it, so the combo box
  // never goes blank.
  if (!document->header->HasElevation(start.elevation)) {
    cbStartElevation->addItem(QString("%1 (not in the map)").arg(start.elevation + 1), start.elevation);
  }
  cbStartElevation->setCurrentIndex(cbStartElevation->findData(start.elevation));
}

void TfrmMapProperties::ShowWords() {
  const std::vector<HeaderWordRow> rows = model_.HeaderRows();
  tblWords->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    SetCell(tblWords, row, 0, QString::fromStdString(rows[i].name), false);
    // The word's offset travels in Qt::UserRole, and WordEdited applies the edit by that offset
    // rather than by row.
    SetCell(tblWords, row, 1, QString::fromStdString(rows[i].value), rows[i].editable)
        ->setData(Qt::UserRole, static_cast<qulonglong>(rows[i].offset));
  }
}

void TfrmMapProperties::ShowVariables(int scope) {
  QTableWidget* table = tblVariables[scope];
  const std::vector<std::string> values = model_.VariableValues(kScopes[scope]);
  // There may be fewer names than values. Rows without a name get an empty second cell.
  const std::vector<std::string>& names = model_.VariableNames(kScopes[scope]);
  table->setRowCount(static_cast<int>(values.size()));
  QStringList numbers;
  for (std::size_t i = 0; i < values.size(); ++i) {
    SetCell(table, static_cast<int>(i), 0, QString::fromStdString(values[i]), true);
    SetCell(table, static_cast<int>(i), 1, i < names.size() ? QString::fromStdString(names[i]) : QString(), false);
    numbers << QString::number(i);
  }
  // Variable rows are numbered from 0, unlike the elevation boxes.
  table->setVerticalHeaderLabels(numbers);
}

void TfrmMapProperties::Edited(bool changed, const std::string& error) {
  if (changed) emit mapChanged();
  // It refreshes even when nothing changed, so a refused edit snaps the widget back to the stored
  // value.
  Refresh();
  if (error.empty()) return;
  // Shown from the event loop: a table edit is still being committed when this runs.
  QMetaObject::invokeMethod(
      this, [this, text = QString::fromStdString(error)] { showError(this, text); },
      Qt::QueuedConnection);
}

void TfrmMapProperties::NameEdited() {
  // Leaving the box unchanged changes nothing, also for a stored name the rules would refuse.
  if (updating_ || model_.Document() == nullptr ||
      edName->text() == StoredName()) {
    return;
  }
  std::string error;
  const bool changed = model_.ApplyName(edName->text().toStdString(), error);
  Edited(changed, error);
}

void TfrmMapProperties::StartEdited(int PlayerStart::*field, int value) {
  if (updating_ || model_.Document() == nullptr) return;
  // The start is read fresh from the document and only the chosen member is replaced, so the other
  // fields keep their stored values.
  PlayerStart start = model_.Document()->header->GetPlayerStart();
  start.*field = value;
  std::string error;
  const bool changed = model_.Document()->SetPlayerStart(start, error);
  Edited(changed, error);
}

void TfrmMapProperties::ScriptChosen(int item) {
  if (updating_ || model_.Document() == nullptr) return;
  std::string error;
  const bool changed = model_.ChooseScript(item, error);
  Edited(changed, error);
}

void TfrmMapProperties::ElevationClicked(int elevation, bool present) {
  if (updating_ || model_.Document() == nullptr) return;
  // Only removal can ask. An empty question means there is nothing to warn about, and the change
  // goes ahead.
  const std::string question = present ? std::string() : model_.RemovalQuestion(elevation);
  if (!question.empty() && !confirm(this, QString::fromStdString(question))) {
    // After a decline, the refresh puts the checkbox back to the stored state.
    Refresh();
    return;
  }
  std::string error;
  const bool changed = model_.Document()->SetElevationPresent(elevation, present, error);
  Edited(changed, error);
}

void TfrmMapProperties::WordEdited(QTableWidgetItem* item) {
  if (updating_ || model_.Document() == nullptr || item->column() != 1) return;
  std::string error;
  // Reads the offset that ShowWords stored with the value cell.
  const auto offset = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
  const bool changed = model_.ApplyHeaderWord(offset, item->text().toStdString(), error);
  Edited(changed, error);
}

void TfrmMapProperties::VariableEdited(int scope, QTableWidgetItem* item) {
  // Only column 0 holds values; the name column is not editable.
  if (updating_ || model_.Document() == nullptr || item->column() != 0) return;
  std::string error;
  const bool changed =
      model_.ApplyVariable(kScopes[scope], item->row(), item->text().toStdString(), error);
  Edited(changed, error);
}

void TfrmMapProperties::AddVariable(int scope) {
  if (model_.Document() == nullptr) return;
  // AddVariable reports only whether something changed and gives no error text. After the refresh
  // has grown the table, the last row is selected for editing.
  Edited(model_.Document()->AddVariable(kScopes[scope]), {});
  tblVariables[scope]->setCurrentCell(tblVariables[scope]->rowCount() - 1, 0);
}

void TfrmMapProperties::RemoveVariable(int scope) {
  // currentRow is -1 when nothing is selected, so Remove then does nothing.
  const int row = tblVariables[scope]->currentRow();
  if (model_.Document() == nullptr || row < 0) return;
  std::string error;
  const bool changed = model_.Document()->RemoveVariable(kScopes[scope], row, error);
  Edited(changed, error);
}

}  // namespace hexlor
