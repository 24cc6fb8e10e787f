#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstdint>

namespace hexlor {

// The item count dialog: asks how many pieces of an item an inventory entry holds. Created
// once and reused; between questions it keeps the last count read from its box.
class TfmChange : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSpinMin = 1;
  static constexpr int kSpinMax = 32767;

  explicit TfmChange(QWidget* parent = nullptr);

  // Asks for a new count starting from count: the number typed after OK, count after Cancel.
  std::int32_t AskCount(std::int32_t count);
  // Runs on every attempt to close: reads the box into value and allows closing; a text that
  // is no number refuses, silently, with the box reset to previousValue.
  bool FormCloseQuery();
  // Shows a count in the box, unchanged also outside the arrows' range.
  void SetPosition(std::int32_t count);

  std::int32_t value = 0;          // the count of the current question, then the one read
  std::int32_t previousValue = 1;  // what value held before the current question

  QLineEdit* edValue;
  QToolButton* btnUp;  // the two arrows of UpDown1
  QToolButton* btnDown;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 public slots:
  void UpDown1Click(int step);
  void done(int result) override;
};

}  // namespace hexlor
