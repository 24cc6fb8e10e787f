/*
 * Builds the configuration dialog with fixed, absolute geometry and fills it from the shared game
 * location in ShowConfiguration. Paths and code page go back to gameLocation_ and the settings
 * only when OK is pressed, so Cancel discards every edit. Folder choices pass through
 * ChooseFolder, which refuses file system roots and asks again until it gets a folder or a cancel.
 * Choosing a game folder refills the DAT list from disk. Browsing and error reporting run through
 * function members that the constructor sets last, so they can be replaced without real dialogs
 * appearing.
 */
#include "gui/dialogs/config_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace hexlor {
namespace {

// Creates a browse button at a fixed position. Callers connect its clicked signal directly and
// keep no pointer to it.
QToolButton* BrowseButton(QWidget* parent, int x, int y) {
  auto* button = new QToolButton(parent);
  button->setText("...");
  button->setToolTip("Click to browse");
  button->setGeometry(x, y, 24, 22);
  return button;
}

// The edit is read-only, so a folder only ever comes from the stored settings or from the folder
// browser.
QLineEdit* FolderEdit(QWidget* parent, int x, int y) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  edit->setGeometry(x, y, 320, 22);
  return edit;
}

}  // namespace

TfrmConfig::TfrmConfig(CUtilites& gameLocation, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      gameLocation_(gameLocation) {
  setWindowTitle("Hexlor configuration");
  setFixedSize(392, 384);
  auto* gb1 = new QGroupBox(" Ashvale location ", this);
  gb1->setGeometry(8, 8, 376, 180);
  edGameDir = FolderEdit(gb1, 10, 22);
  connect(BrowseButton(gb1, 336, 22), &QToolButton::clicked, this, &TfrmConfig::btnBrowseClick);
  auto* lbl1 = new QLabel("Dat files", gb1);
  lbl1->move(10, 50);
  lvDAT = new QTreeWidget(gb1);
  lvDAT->setGeometry(10, 66, 356, 104);
  lvDAT->setHeaderLabels({"File Name", "Size", "Description"});
  lvDAT->setColumnWidth(0, 120);
  lvDAT->setColumnWidth(1, 80);
  lvDAT->setColumnWidth(2, 170);
  lvDAT->setRootIsDecorated(false);
  lvDAT->setEditTriggers(QAbstractItemView::NoEditTriggers);

  auto* gb2 = new QGroupBox(" Local data location ", this);
  gb2->setGeometry(8, 194, 376, 96);
  edDataDir = FolderEdit(gb2, 10, 22);
  connect(BrowseButton(gb2, 336, 22), &QToolButton::clicked, this, &TfrmConfig::btnBrowse2Click);
  int y = 50;
  // The three resource modes are shown for information only. They are all disabled and never read
  // back. y runs 50, 64, 78, so only the third button, the recommended mode, matches 78 and is
  // checked.
  for (const char* mode : {"Use only DAT resources", "Use only local resources",
                           "Both using resources (Recommended)"}) {
    auto* radio = new QRadioButton(mode, gb2);
    radio->setGeometry(10, y, 300, 14);
    radio->setChecked(y == 78);
    radio->setEnabled(false);
    y += 14;
  }

  auto* gb3 = new QGroupBox(" Texts ", this);
  gb3->setGeometry(8, 296, 376, 50);
  auto* lbl3 = new QLabel("Code page of names and descriptions", gb3);
  lbl3->setGeometry(10, 22, 200, 20);
  cbCodePage = new QComboBox(gb3);
  cbCodePage->setObjectName("cbCodePage");
  cbCodePage->setGeometry(216, 20, 150, 24);
  for (CodePage page : CodePageChoices()) {
    // Each entry keeps its CodePage as int item data. ShowConfiguration finds entries and OK reads
    // them back by that data, never by label text.
    cbCodePage->addItem(QString::fromStdString(CodePageLabel(page)), static_cast<int>(page));
  }
  cbCodePage->setToolTip("Mods write their texts in their own Windows code page; automatic "
                         "guesses it from the game's texts");

  auto* logo = new QLabel("<i><b>Hexlor</b></i>", this);
  logo->setStyleSheet("font: bold italic 20px 'Arial Black'; color: rgb(64,64,64);");
  logo->move(10, 348);
  auto* ok = new QPushButton("&OK", this);
  ok->setDefault(true);
  ok->setGeometry(222, 350, 75, 25);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setGeometry(305, 350, 75, 25);
  connect(ok, &QPushButton::clicked, this, &TfrmConfig::btnOKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  browseForFolder = [](QWidget* owner, const QString& title) {
    return QFileDialog::getExistingDirectory(owner, title);
  };
  showError = [](const QString& caption, const QString& text) {
    QMessageBox::critical(nullptr, caption, text);
  };
}

void TfrmConfig::ShowConfiguration(CodePage codePage) {
  // A code page that is not among the choices gives findData -1, which leaves the combo box with
  // no current item.
  cbCodePage->setCurrentIndex(cbCodePage->findData(static_cast<int>(codePage)));
  edGameDir->setText(QString::fromStdString(gameLocation_.gamePath));
  edDataDir->setText(QString::fromStdString(gameLocation_.dataPath));
  FillDatList();
  // exec blocks until OK or Cancel closes the dialog.
  exec();
}

void TfrmConfig::FillDatList() {
  lvDAT->clear();
  // Lists the *.dat entries of the folder in the edit, hidden and system ones included, in file
  // system order. The Description column is left empty.
  const QDir folder(edGameDir->text());
  const QFileInfoList entries =
      folder.entryInfoList({"*.dat"},
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    auto* item = new QTreeWidgetItem(lvDAT);
    item->setText(0, entry.fileName());
    // The size is the entry's size in bytes, as QFileInfo reports it.
    item->setText(1, QString::number(entry.size()));
  }
}

QString TfrmConfig::ChooseFolder(const QString& title) {
  // An empty answer means cancel. A root folder shows the error and opens the browser again. Any
  // other folder is returned with native separators, e.g. forward slashes become backslashes on
  // Windows.
  for (;;) {
    const QString folder = browseForFolder(this, title);
    if (folder.isEmpty()) return {};
    if (!QDir(folder).isRoot()) return QDir::toNativeSeparators(folder);
    showError("Error", "Cannot be main directory");
  }
}

void TfrmConfig::btnBrowseClick() {
  const QString folder = ChooseFolder("Select Ashvale directory");
  if (folder.isEmpty()) return;
  edGameDir->setText(folder);
  FillDatList();
}

void TfrmConfig::btnBrowse2Click() {
  const QString folder = ChooseFolder("Select local data directory");
  if (!folder.isEmpty()) edDataDir->setText(folder);
}

// Each path is stored in the shared gameLocation_ before being written to the settings, so the
// object and the stored values agree. dataFolderChosen fires before the code page is saved. accept
// closes the dialog only after everything has been written.
void TfrmConfig::btnOKClick() {
  gameLocation_.gamePath = edGameDir->text().toStdString();
  gameLocation_.WriteRegistryString(kEditorKey, "GamePath", gameLocation_.gamePath);
  gameLocation_.dataPath = edDataDir->text().toStdString();
  gameLocation_.WriteRegistryString(kEditorKey, "DataPath", gameLocation_.dataPath);
  emit dataFolderChosen(edDataDir->text());
  const auto codePage = static_cast<CodePage>(cbCodePage->currentData().toInt());
  gameLocation_.WriteRegistryString(kEditorKey, kCodePageValue, CodePageKey(codePage));
  emit codePageChosen(codePage);
  accept();
}

}  // namespace hexlor
