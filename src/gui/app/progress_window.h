#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

namespace hexlor {

// The small window that shows a map's loading. It never hears from the loaders: it polls the
// shared progress counter every 100 ms.
class TfrmPBar : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmPBar(QWidget* owner);

  // Shows the caption and status ("0" keeps the text shown now), sets the bar's range, shows
  // the counter once, then resets the counter to the minimum and starts polling it.
  void Start(const QString& caption, const QString& status, int minimum, int maximum,
             int& counter);
  // Fills the bar and stops polling.
  void Finish();

  QString Caption() const { return lblCaption->text(); }
  QString Status() const { return lblStatus->text(); }
  int Position() const { return pbar->value(); }
  bool Polling() const { return tm.isActive(); }

 public slots:
  void UpdatePos();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* lblCaption;
  QLabel* lblStatus;
  QProgressBar* pbar;
  QTimer tm;
  int* counter = nullptr;
};

}  // namespace hexlor
