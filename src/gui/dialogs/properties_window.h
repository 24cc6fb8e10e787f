#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "core/app/workspace.h"
#include "core/map/object_set.h"
#include "core/view/object_fields.h"
#include "core/view/properties_model.h"
#include "gui/dialogs/find_box.h"

namespace hexlor {

// The object properties window: a tool window over the main window that shows the one
// selected object of the open map (name, description, script, flags and every raw field)
// and writes changes straight into its record.
class TfrmProperties : public QWidget {
  Q_OBJECT

 public:
  TfrmProperties(Workspace& workspace, QWidget* parent);

  // The open map, or null when the map window closes. Call Refresh after.
  void SetDocument(MapDocument* document);
  // Fills the script choices from the scripts list: "None", then every script's name.
  void FillScriptList();
  // Shows the current selection again: ShowFields, ShowValues, ShowObject.
  void Refresh();
  void ShowFields();
  void ShowValues();
  void ShowObject();

  // Shows the conversion error of an applied value; tests put a recorder in its place.
  std::function<void(QWidget*, const QString& text)> showConversionError;

  QScrollArea* scrbox;
  QLabel* lblMSG1;
  QPlainTextEdit* lblMSG2;
  QComboBox* cbScript;
  FindBox* findScript;  // picks a script as cbScript does
  QPlainTextEdit* lblScriptDesc;
  std::array<QCheckBox*, kFlagCount> flags{};  // flag1 .. flag32
  QTreeWidget* lv;
  QWidget* pn;
  QLineEdit* ed;
  QLabel* lblTyped;       // how the edit box reads what is typed: hexadecimal or decimal
  QCheckBox* chkDecimal;  // values shown as decimal numbers instead of "0x%.8x"
  QToolButton* sb1;
  QToolButton* sb2;
  QStatusBar* sb;

 signals:
  // A raw value, a flag or the script changed the record: the map window redraws and marks
  // the map as modified.
  void mapChanged();

 public slots:
  void lvSelectItem();
  void edKeyDown(int key);
  void sb1Click();
  void sb2Click();
  void cbScriptChange(int index);
  void FlagClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildDescriptionBox();
  QWidget* BuildFlagBoxes();
  QWidget* BuildEditPanel();
  void ResetControls(bool enabled, std::uint32_t shownFlags);

  PropertiesModel model_;
  QLabel* sbPanel;
  bool updating_ = false;
};

}  // namespace hexlor
