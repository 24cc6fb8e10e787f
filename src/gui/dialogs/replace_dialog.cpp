/*
 * Builds the Replace Prototype dialog from a proposed ReplaceChoice and reads its controls back
 * with Choice. A pair of radio buttons picks the selected objects or every object of one type and
 * number; the old type, number and scope are enabled only for the second, and then the new type is
 * tied to the old. Any change of a type or number redraws both names and pictures through NameOf
 * and PictureOf, which load prototypes from the workspace when they are asked for. The find box
 * lists the prototypes of the current new type and sets the new number from the entry chosen.
 */
#include "gui/dialogs/replace_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/view/object_palette.h"

namespace hexlor {
namespace {

// The type is kept as item data, so Choice reads the type, not the row. A type that is not offered
// leaves findData at -1 and the box with no current item.
QComboBox* TypeBox(int type) {
  auto* box = new QComboBox;
  for (int t : {0, 1, 2, 3, 5}) box->addItem(TypeName(t), t);
  box->setCurrentIndex(box->findData(type));
  return box;
}

// The range is set first so that numbers above the spin box's default maximum of 99 are not
// clamped; prototype numbers start at 1.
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
  // With nothing selected the first choice cannot be taken, and a proposal asking for the
  // selection falls back to the prototype choice.
  rbSelected->setEnabled(selectedCount > 0);
  rbPrototype = new QRadioButton("Every object of prototype");
  (selectedCount > 0 && proposal.targets.selected ? rbSelected : rbPrototype)->setChecked(true);
  cbFromType = TypeBox(proposal.targets.fromType);
  spFrom = NumberBox(proposal.targets.fromNumber);
  lblFromName = new QLabel;
  cbScope = new QComboBox;
  cbScope->addItem(QString("on elevation %1").arg(elevation + 1));
  cbScope->addItem("on every elevation");
  // A negative elevation in the proposal means every elevation.
  cbScope->setCurrentIndex(proposal.targets.elevation < 0 ? 1 : 0);
  cbToType = TypeBox(proposal.toType);
  spTo = NumberBox(proposal.toNumber);
  lblToName = new QLabel;
  lblFromPicture = new QLabel;
  lblToPicture = new QLabel;
  // Both picture labels take the size of the surface PictureOf draws on.
  for (QLabel* picture : {lblFromPicture, lblToPicture}) picture->setFixedSize(kClassicPicture.width, kClassicPicture.height);
  findTo = new FindBox("Find the new prototype by name or number");
  findTo->setObjectName("findTo");
  // The list is built anew whenever the find box asks, from the current new type; entry n - 1
  // shows prototype n, which is why chosen adds 1. Without the lists the find box stays empty. A
  // change of type resets the find box so it does not keep the old type's entries.
  findTo->SetEntries([this] {
    const int type = cbToType->currentData().toInt();
    const auto count = static_cast<int>(workspace_.lists ? workspace_.lists->ProtoList(type).size() : 0);
    QStringList entries;
    for (int number = 1; number <= count; ++number) {
      entries << QString::number(number) + "  " + NameOf(type, number);
    }
    return entries;
  });
  findTo->chosen = [this](int index) { spTo->setValue(index + 1); };

  auto* from = new QHBoxLayout;
  from->addWidget(cbFromType);
  from->addWidget(spFrom);
  from->addWidget(lblFromPicture);
  from->addWidget(lblFromName, 1);
  auto* to = new QHBoxLayout;
  to->addWidget(cbToType);
  to->addWidget(spTo);
  to->addWidget(lblToPicture);
  to->addWidget(lblToName, 1);
  auto* form = new QFormLayout;
  form->addRow(rbSelected);
  form->addRow(rbPrototype);
  form->addRow("    ", from);
  form->addRow("    ", cbScope);
  form->addRow("New prototype:", to);
  form->addRow("", findTo);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // toggled fires on both changes of rbPrototype, so checking rbSelected, which unchecks it, runs
  // this too. Copying the row works because both type boxes come from TypeBox with the same order.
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
  // Setting cbToType inside enable emits currentIndexChanged, so ShowNames also follows the type
  // that enable copies.
  for (QSpinBox* spin : {spFrom, spTo}) connect(spin, &QSpinBox::valueChanged, this, &TfmReplacePrototype::ShowNames);
  for (QComboBox* box : {cbFromType, cbToType}) connect(box, &QComboBox::currentIndexChanged, this, &TfmReplacePrototype::ShowNames);
  connect(cbToType, &QComboBox::currentIndexChanged, findTo, &FindBox::Reset);
  // Run once so the enabled controls and the tied type match the radio checked at the start.
  enable();
  ShowNames();
}

// The prototype is loaded before its slot is read; a slot that stays empty or unloaded shows "(no
// such prototype)". Without prototypes or messages the name is empty.
QString TfmReplacePrototype::NameOf(int type, int number) const {
  if (!workspace_.prototypes || !workspace_.messages) return {};
  workspace_.prototypes->LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = workspace_.prototypes->Slot(type, static_cast<std::uint32_t>(number));
  if (pro == nullptr || !pro->IsLoaded()) return "(no such prototype)";
  return QString::fromStdString(PrototypeName(workspace_, type, number));
}

// The picture is centred on a black surface of the label's size. The QImage only wraps the
// surface's rows, 4 bytes a pixel, so copy() is needed for the pixmap to outlive the surface,
// which goes when the method returns.
QPixmap TfmReplacePrototype::PictureOf(int type, int number) const {
  if (!workspace_.prototypes || !workspace_.frames || !workspace_.lists) return {};
  Surface picture(kClassicPicture.width, kClassicPicture.height);
  picture.Fill(picture.Bounds(), kBlack);
  BlitFittedPicture(PrototypePicture(workspace_, type, number), picture.Width() / 2,
                    picture.Height() / 2, picture);
  const QImage image(reinterpret_cast<const uchar*>(picture.Row(0)), picture.Width(),
                     picture.Height(), picture.Width() * 4, QImage::Format_RGB32);
  return QPixmap::fromImage(image.copy());
}

void TfmReplacePrototype::ShowNames() {
  const int fromType = cbFromType->currentData().toInt();
  const int toType = cbToType->currentData().toInt();
  lblFromName->setText(NameOf(fromType, spFrom->value()));
  lblToName->setText(NameOf(toType, spTo->value()));
  lblFromPicture->setPixmap(PictureOf(fromType, spFrom->value()));
  lblToPicture->setPixmap(PictureOf(toType, spTo->value()));
}

// The old type, number and scope are read even when the selection is chosen. Scope row 0 gives the
// shown elevation, row 1 gives -1 for every elevation.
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
