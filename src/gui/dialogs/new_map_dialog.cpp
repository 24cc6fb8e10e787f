/*
 * Builds the New map dialog from the defaults of a fresh NewMapOptions, reads its controls back
 * into options with Options, and holds the dialog open while CheckNewMapOptions refuses them. The
 * start elevation list is rebuilt from the checked elevation boxes each time one of them toggles,
 * and once at the end of construction so it is filled before the dialog shows. The options are
 * checked only in done, so every way of accepting goes through the same check.
 */
#include "gui/dialogs/new_map_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace hexlor {
namespace {

// The range is set before the value: a new QSpinBox allows only 0 to 99, and a value set first
// would be clamped into that.
QSpinBox* Spin(int minimum, int maximum, int value) {
  auto* spin = new QSpinBox;
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  return spin;
}

}  // namespace

TfmNewMap::TfmNewMap(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New map");
  const NewMapOptions defaults;
  cbVersion = new QComboBox;
  cbVersion->addItem("Ashvale 2 (version 20)", 20);
  cbVersion->addItem("Ashvale 1 (version 19)", 19);
  auto* elevations = new QHBoxLayout;
  for (int e = 0; e < ElevationSet::kMax; ++e) {
    chkElevation[e] = new QCheckBox(QString::number(e + 1));  // the window counts from 1
    chkElevation[e]->setChecked(defaults.elevations.Has(e));
    elevations->addWidget(chkElevation[e]);
    connect(chkElevation[e], &QCheckBox::toggled, this, &TfmNewMap::ElevationsChanged);
  }
  edName = new QLineEdit(QString::fromStdString(defaults.name));
  edName->setMaxLength(12);
  spFloor = Spin(0, 4095, defaults.floorTile);
  spStartX = Spin(0, header::kHexGrid - 1, defaults.start.x);
  spStartY = Spin(0, header::kHexGrid - 1, defaults.start.y);
  cbStartElevation = new QComboBox;
  spDirection = Spin(0, header::kDirections - 1, defaults.start.direction);
  auto* start = new QHBoxLayout;
  start->addWidget(spStartX);
  start->addWidget(spStartY);
  lblProblem = new QLabel;
  lblProblem->setStyleSheet("color: maroon;");
  lblProblem->setWordWrap(true);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow("Version:", cbVersion);
  form->addRow("Elevations:", elevations);
  form->addRow("Name:", edName);
  form->addRow("Floor tile:", spFloor);
  form->addRow("Player start hex (x, y):", start);
  form->addRow("Player start elevation:", cbStartElevation);
  form->addRow("Player start direction:", spDirection);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(lblProblem);
  column->addWidget(buttons);
  // Runs only after every box and the start combo exist, since it reads all of them.
  ElevationsChanged();
}

void TfmNewMap::ElevationsChanged() {
  // The chosen elevation travels as item data and is read before clear() drops it. Example: with 1
  // and 3 checked and 3 chosen, unchecking 1 leaves "3" alone at index 0, and findData finds it
  // again; unchecking 3 instead finds nothing and index 0 ("1") is taken.
  const QVariant chosen = cbStartElevation->currentData();
  cbStartElevation->clear();
  for (int e = 0; e < ElevationSet::kMax; ++e) {
    if (chkElevation[e]->isChecked()) cbStartElevation->addItem(QString::number(e + 1), e);
  }
  const int again = cbStartElevation->findData(chosen);
  cbStartElevation->setCurrentIndex(again >= 0 ? again : 0);
}

NewMapOptions TfmNewMap::Options() const {
  NewMapOptions options;
  options.version = cbVersion->currentData().toInt();
  for (int e = 0; e < ElevationSet::kMax; ++e) options.elevations.Set(e, chkElevation[e]->isChecked());
  options.name = edName->text().toStdString();
  options.floorTile = static_cast<std::uint16_t>(spFloor->value());
  // With no elevation checked the combo is empty and the start elevation goes out as -1;
  // CheckNewMapOptions decides what that means.
  options.start = {spStartX->value(), spStartY->value(),
                   cbStartElevation->count() > 0 ? cbStartElevation->currentData().toInt() : -1,
                   spDirection->value()};
  return options;
}

// OK and any other accept() both arrive here. Refused options keep the dialog open with the reason
// shown; Cancel closes without a check. The label is cleared on close so a reopened dialog starts
// without an old reason.
void TfmNewMap::done(int result) {
  if (result == QDialog::Accepted) {
    std::string problem;
    if (!CheckNewMapOptions(Options(), problem)) {
      lblProblem->setText(QString::fromStdString(problem));
      return;
    }
  }
  lblProblem->clear();
  QDialog::done(result);
}

}  // namespace hexlor
