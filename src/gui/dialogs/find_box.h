#pragma once

#include <QCompleter>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace hexlor {

// A box to find one entry of a long list by its name or number: typing offers the entries
// whose text holds what was typed, in any letter case; choosing one calls chosen with the
// entry's index in the list. The list is asked for when the box is first used, so a long one
// costs nothing until then.
class FindBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit FindBox(const QString& placeholder, QWidget* parent = nullptr);

  // The entries, in list order ("12  gate.int"); asked for anew after Reset.
  void SetEntries(std::function<QStringList()> entries);
  void Reset();
  std::function<void(int index)> chosen;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Fill();

  std::function<QStringList()> entries_;
  QCompleter* completer_;
  bool filled_ = false;
};

// The entries of a list of choices for a find box: "number  name" for each item, the number
// being the item's index minus first (the script choices start with "None", item 0, which
// stands for no script: their numbers start at -1).
QStringList NumberedEntries(const std::vector<std::string>& items, int first);

}  // namespace hexlor
