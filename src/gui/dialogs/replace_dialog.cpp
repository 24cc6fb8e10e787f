#include "gui/dialogs/replace_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace hexlor {
namespace {

QComboBox* TypeBox(int type) {
  auto* box = new QComboBox;
  for (int t : {0, 1, 2, 3, 5}) box->addItem(TypeName(t), t);
  box->setCurrentIndex(box->findData(type));
  return box;
}

QSpinBox* NumberBox(int number) {
  auto* spin = new QSpinBox;
  spin->setRange(1, 0xFFFF);
  spin->setValue(number);
  return spin;
}

}  // namespace

TfmReplacePrototype::TfmReplacePrototype(Workspace& workspace, int selectedCount, int elevation,
                                         const ReplaceChoice& proposal, QWidget* parent)
    : QDialog(parent), workspace_(workspace), elevation_(elevation) {
  setWindowTitle("Replace Prototype");
  rbSelected = new QRadioButton(QString("The %1 selected objects").arg(selectedCount));
  rbSelected->setEnabled(selectedCount > 0);
  rbPrototype = new QRadioButton("Every object of prototype");
  (selectedCount > 0 && proposal.targets.selected ? rbSelected : rbPrototype)->setChecked(true);
  cbFromType = TypeBox(proposal.targets.fromType);
  spFrom = NumberBox(proposal.targets.fromNumber);
  lblFromName = new QLabel;
  cbScope = new QComboBox;
  cbScope->addItem(QString("on elevation %1").arg(elevation + 1));
  cbScope->addItem("on every elevation");
  cbScope->setCurrentIndex(proposal.targets.elevation < 0 ? 1 : 0);
  cbToType = TypeBox(proposal.toType);
  spTo = NumberBox(proposal.toNumber);
  lblToName = new QLabel;

  auto* from = new QHBoxLayout;
  from->addWidget(cbFromType);
  from->addWidget(spFrom);
  from->addWidget(lblFromName, 1);
  auto* to = new QHBoxLayout;
  to->addWidget(cbToType);
  to->addWidget(spTo);
  to->addWidget(lblToName, 1);
  auto* form = new QFormLayout;
  form->addRow(rbSelected);
  form->addRow(rbPrototype);
  form->addRow("    ", from);
  form->addRow("    ", cbScope);
  form->addRow("New prototype:", to);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  auto enable = [this] {
    const bool byPrototype = rbPrototype->isChecked();
    cbFromType->setEnabled(byPrototype);
    spFrom->setEnabled(byPrototype);
    cbScope->setEnabled(byPrototype);
    // Objects keep their type: the new prototype's type follows the one replaced.
    if (byPrototype) cbToType->setCurrentIndex(cbFromType->currentIndex());
    cbToType->setEnabled(!byPrototype);
  };
  connect(rbPrototype, &QRadioButton::toggled, this, enable);
  connect(cbFromType, &QComboBox::currentIndexChanged, this, enable);
  for (QSpinBox* spin : {spFrom, spTo}) connect(spin, &QSpinBox::valueChanged, this, &TfmReplacePrototype::ShowNames);
  for (QComboBox* box : {cbFromType, cbToType}) connect(box, &QComboBox::currentIndexChanged, this, &TfmReplacePrototype::ShowNames);
  enable();
  ShowNames();
}

QString TfmReplacePrototype::PrototypeName(int type, int number) const {
  if (!workspace_.prototypes || !workspace_.messages) return {};
  workspace_.prototypes->LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = workspace_.prototypes->Slot(type, static_cast<std::uint32_t>(number));
  if (pro == nullptr || !pro->IsLoaded()) return "(no such prototype)";
  return QString::fromStdString(workspace_.messages->Text(type, pro->TextId()));
}

void TfmReplacePrototype::ShowNames() {
  lblFromName->setText(PrototypeName(cbFromType->currentData().toInt(), spFrom->value()));
  lblToName->setText(PrototypeName(cbToType->currentData().toInt(), spTo->value()));
}

ReplaceChoice TfmReplacePrototype::Choice() const {
  ReplaceChoice choice;
  choice.targets.selected = rbSelected->isChecked();
  choice.targets.fromType = cbFromType->currentData().toInt();
  choice.targets.fromNumber = spFrom->value();
  choice.targets.elevation = cbScope->currentIndex() == 0 ? elevation_ : -1;
  choice.toType = cbToType->currentData().toInt();
  choice.toNumber = spTo->value();
  return choice;
}

}  // namespace hexlor
