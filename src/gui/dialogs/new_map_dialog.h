#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <array>

#include "core/map/new_map.h"

namespace hexlor {

// The New command's dialog: the version, the elevations, the name, the floor tile and the
// player's start of a new map. OK is taken only for options a map can be made of; otherwise
// the reason shows in the dialog.
class TfmNewMap : public QDialog {
  Q_OBJECT

 public:
  explicit TfmNewMap(QWidget* parent = nullptr);

  // The options the controls show.
  NewMapOptions Options() const;

  QComboBox* cbVersion;
  std::array<QCheckBox*, ElevationSet::kMax> chkElevation{};
  QLineEdit* edName;
  QSpinBox* spFloor;
  QSpinBox* spStartX;
  QSpinBox* spStartY;
  QComboBox* cbStartElevation;  // the present elevations
  QSpinBox* spDirection;
  QLabel* lblProblem;
  QDialogButtonBox* buttons;

 public slots:
  void done(int result) override;

 private:
  // Offers the checked elevations as start elevations, keeping the choice when it can.
  void ElevationsChanged();
};

}  // namespace hexlor
