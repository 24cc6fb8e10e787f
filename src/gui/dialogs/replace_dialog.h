#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "core/app/workspace.h"
#include "core/map/prototype_replace.h"
#include "gui/dialogs/find_box.h"

namespace hexlor {

// What Replace Prototype is to do: which objects, and which prototype they get.
struct ReplaceChoice {
  ReplaceTargets targets;
  int toType = 0;
  int toNumber = 1;
};

// The Replace Prototype dialog: the selected objects, or every object of one prototype on the
// shown elevation or on all, get another prototype of their object type. The names and
// pictures of both prototypes show beside their numbers; the new one can be found by name.
class TfmReplacePrototype : public QDialog {
  Q_OBJECT

 public:
  // selectedCount objects are selected; elevation is the one shown. The choice's values fill
  // the controls.
  TfmReplacePrototype(Workspace& workspace, int selectedCount, int elevation,
                      const ReplaceChoice& proposal, QWidget* parent = nullptr);

  ReplaceChoice Choice() const;

  QRadioButton* rbSelected;
  QRadioButton* rbPrototype;
  QComboBox* cbFromType;
  QSpinBox* spFrom;
  QComboBox* cbScope;  // this elevation, every elevation
  QComboBox* cbToType;
  QSpinBox* spTo;
  QLabel* lblFromName;
  QLabel* lblToName;
  QLabel* lblFromPicture;
  QLabel* lblToPicture;
  FindBox* findTo;  // finds the new prototype by name or number
  QDialogButtonBox* buttons;

 private:
  QString NameOf(int type, int number) const;
  QPixmap PictureOf(int type, int number) const;
  void ShowNames();

  Workspace& workspace_;
  int elevation_;
};

}  // namespace hexlor
