#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "core/app/workspace.h"
#include "core/view/map_properties_model.h"
#include "gui/dialogs/find_box.h"

namespace hexlor {

// The map properties window: a tool window over the main window that shows and changes the
// open map as a whole: its name, the player's start, the map script, the elevations it has,
// the header words kept as plain numbers, and the global and local variables. Each edit is
// one change of the map, made at once.
class TfrmMapProperties : public QWidget {
  Q_OBJECT

 public:
  TfrmMapProperties(Workspace& workspace, QWidget* parent);

  // The open map, or null when the map window closes.
  void SetDocument(MapDocument* document);
  // Shows the map as it is now.
  void Refresh();

  // The message of a refused change, and the question asked before an elevation goes with
  // its objects; tests put recorders in their place.
  std::function<void(QWidget*, const QString& text)> showError;
  std::function<bool(QWidget*, const QString& question)> confirm;

  QLineEdit* edName;
  QSpinBox* spStartX;
  QSpinBox* spStartY;
  QComboBox* cbStartElevation;  // the present elevations
  QSpinBox* spDirection;
  QComboBox* cbScript;
  FindBox* findScript;  // picks the map script as cbScript does
  QPlainTextEdit* lblScriptDesc;
  std::array<QCheckBox*, ElevationSet::kMax> chkElevation{};
  QTableWidget* tblWords;  // Name, Value; the values of the plain-number words can be typed
  std::array<QTableWidget*, 2> tblVariables{};  // global, local: Value, and the .gam's Name
  std::array<QPushButton*, 2> btnAddVariable{};
  std::array<QPushButton*, 2> btnRemoveVariable{};

 signals:
  // The map changed: the map window shows it anew and marks it modified.
  void mapChanged();

 private:
  QWidget* BuildStartBox();
  QWidget* BuildVariablesTab(int scope);
  void ShowWords();
  void ShowVariables(int scope);
  // The map's stored name as the code page in use reads it.
  QString StoredName() const;
  void ShowStart();
  void NameEdited();
  // One field of the player start as the user set it; the others stay as the map stores them.
  void StartEdited(int PlayerStart::*field, int value);
  void ScriptChosen(int item);
  void ElevationClicked(int elevation, bool present);
  void WordEdited(QTableWidgetItem* item);
  void VariableEdited(int scope, QTableWidgetItem* item);
  void AddVariable(int scope);
  void RemoveVariable(int scope);
  // After an edit: tells the map window when the map changed, shows why when it was refused,
  // and shows the map as it is now either way.
  void Edited(bool changed, const std::string& error);

  MapPropertiesModel model_;
  bool updating_ = false;
};

}  // namespace hexlor
