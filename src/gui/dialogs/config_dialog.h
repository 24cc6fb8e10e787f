#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

#include "core/data/utilities.h"
#include "core/platform/code_pages.h"

namespace hexlor {

// The configuration dialog: the game folder (with the DAT files it holds), the local data
// folder and the code page of the game's texts, stored in the settings on OK.
class TfrmConfig : public QDialog {
  Q_OBJECT

 public:
  TfrmConfig(CUtilites& gameLocation, QWidget* parent);

  // Fills the dialog from the game location and the code page chosen, and shows it modally.
  void ShowConfiguration(CodePage codePage);
  // Refills the DAT list from the folder in the game folder's edit.
  void FillDatList();

  // The folder browser and the error box; tests put answers and recorders in their place.
  // An empty folder means cancelled.
  std::function<QString(QWidget*, const QString& title)> browseForFolder;
  std::function<void(const QString& caption, const QString& text)> showError;

  QLineEdit* edGameDir;
  QLineEdit* edDataDir;
  QTreeWidget* lvDAT;
  QComboBox* cbCodePage;

 signals:
  void dataFolderChosen(const QString& folder);
  void codePageChosen(CodePage codePage);

 public slots:
  void btnBrowseClick();
  void btnBrowse2Click();
  void btnOKClick();

 private:
  // Asks for a folder until it is not a file system root; empty when cancelled.
  QString ChooseFolder(const QString& title);

  CUtilites& gameLocation_;
};

}  // namespace hexlor
