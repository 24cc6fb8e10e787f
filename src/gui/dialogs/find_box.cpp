/*
 * A line edit with a case-insensitive, contains-match completer whose list is loaded lazily. The
 * first focus or edit calls the entries callback once, and SetEntries or Reset clears the flag so
 * the next use asks again. Activating a suggestion maps the popup's filtered row back to its row
 * in the full list and reports it through chosen.
 */
#include "gui/dialogs/find_box.h"

#include <QAbstractProxyModel>
#include <QStringListModel>

namespace hexlor {

FindBox::FindBox(const QString& placeholder, QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(placeholder);
  setClearButtonEnabled(true);
  completer_ = new QCompleter(new QStringListModel(this), this);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setMaxVisibleItems(16);
  setCompleter(completer_);
  connect(completer_, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
          [this](const QModelIndex& index) {
            const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
            // The completer hands back an index of its filtering proxy. Mapping it to the source
            // gives the entry's position in the full list, which is what chosen expects.
            const int row = proxy != nullptr ? proxy->mapToSource(index).row() : index.row();
            if (chosen && row >= 0) chosen(row);
          });
  connect(this, &QLineEdit::textEdited, this, [this] { Fill(); });
}

void FindBox::SetEntries(std::function<QStringList()> entries) {
  entries_ = std::move(entries);
  Reset();
}

void FindBox::Reset() {
  filled_ = false;
  clear();
}

void FindBox::focusInEvent(QFocusEvent* event) {
  Fill();
  QLineEdit::focusInEvent(event);
}

void FindBox::Fill() {
  if (filled_ || !entries_) return;
  filled_ = true;
  static_cast<QStringListModel*>(completer_->model())->setStringList(entries_());
}

QStringList NumberedEntries(const std::vector<std::string>& items, int first) {
  QStringList entries;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Example with first 1: item 0 gives number -1 and shows its name alone, while item 1 shows as
    // "0  name" and item 2 as "1  name".
    const int number = static_cast<int>(i) - first;
    entries << (number < 0 ? QString() : QString::number(number) + "  ") + QString::fromStdString(items[i]);
  }
  return entries;
}

}  // namespace hexlor
