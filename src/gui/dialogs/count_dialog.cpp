/*
 * Asks for an inventory item's count in a small tool dialog that is reused between questions.
 * AskCount seeds value and the box, centres the dialog on its parent and runs it modally. Every
 * close, whether by OK, Cancel or Escape, goes through done, which lets the dialog close only
 * after FormCloseQuery has parsed the box into value. The arrow buttons change only the shown
 * number, stepping it within kSpinMin..kSpinMax.
 */
#include "gui/dialogs/count_dialog.h"

#include <algorithm>

#include "core/view/object_fields.h"

namespace hexlor {
namespace {

// Five characters hold kSpinMax, 32767.
constexpr int kBoxLength = 5;

QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow, int y) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setGeometry(84, y, 16, 11);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TfmChange::TfmChange(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle("Change items count");
  setFixedSize(181, 59);
  setStyleSheet("QDialog { background: rgb(192,192,192); }");
  edValue = new QLineEdit("1", this);
  edValue->setGeometry(8, 8, 76, 22);
  edValue->setMaxLength(kBoxLength);
  edValue->setStyleSheet("QLineEdit { background: black; color: lime; font-weight: bold; }");
  btnUp = ArrowButton(this, Qt::UpArrow, 8);
  btnDown = ArrowButton(this, Qt::DownArrow, 19);
  btnOK = new QPushButton("OK", this);
  btnOK->setDefault(true);
  btnOK->setGeometry(108, 6, 65, 22);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setGeometry(108, 31, 65, 22);
  connect(btnUp, &QToolButton::clicked, this, [this] { UpDown1Click(1); });
  connect(btnDown, &QToolButton::clicked, this, [this] { UpDown1Click(-1); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::int32_t TfmChange::AskCount(std::int32_t count) {
  previousValue = value;
  value = count;
  SetPosition(count);
  if (parentWidget() != nullptr) {
    move(parentWidget()->geometry().center() - rect().center());
  }
  // Cancel also passes through FormCloseQuery and updates value, but the result is ignored and
  // count is returned unchanged.
  return exec() == QDialog::Accepted ? value : count;
}

void TfmChange::SetPosition(std::int32_t count) {
  const QString text = QString::number(count);
  // A count wider than the box shows whole, so closing reads it back unchanged.
  edValue->setMaxLength(std::max<int>(kBoxLength, static_cast<int>(text.size())));
  edValue->setText(text);
  edValue->selectAll();
}

void TfmChange::UpDown1Click(int step) {
  // shown is preset to kSpinMin before ParseInteger runs, whose result is not checked. The sum is
  // taken in 64 bits after clamping, so 40000 stepped up gives 32767, and 0 stepped down gives 1.
  std::int32_t shown = kSpinMin;
  ParseInteger(edValue->text().toStdString(), shown);
  const std::int64_t next = std::int64_t{std::clamp(shown, kSpinMin, kSpinMax)} + step;
  SetPosition(static_cast<std::int32_t>(std::clamp<std::int64_t>(next, kSpinMin, kSpinMax)));
}

bool TfmChange::FormCloseQuery() {
  std::int32_t number = 0;
  if (ParseInteger(edValue->text().toStdString(), number)) {
    value = number;
    return true;
  }
  value = previousValue;
  SetPosition(value);
  return false;
}

// Overriding done covers accept, reject and Escape alike, so text that does not parse keeps the
// dialog open on every path.
void TfmChange::done(int result) {
  if (FormCloseQuery()) QDialog::done(result);
}

}  // namespace hexlor
