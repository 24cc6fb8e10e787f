// The start page the main window shows while no map is open: the game and data folders in
// use, Open, the configuration and the recent maps.
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/platform/path_lookup.h"
#include "gui/app/main_window.h"

namespace hexlor {

// Builds the frame as a plain child of mdiArea rather than as an MDI subwindow, so the window
// places it itself. The Open and Configuration buttons reuse the main window's slots. Each recent
// entry keeps its full path in Qt::UserRole for OpenRecent.
void TfrmMDI::BuildStartPage() {
  startPage_ = new QFrame(mdiArea);
  startPage_->setObjectName("startPage");
  startPage_->setStyleSheet(
      "#startPage { background: rgb(236, 233, 224); border: 1px solid rgb(175, 157, 120); }");
  auto* layout = new QVBoxLayout(startPage_);
  layout->setContentsMargins(24, 20, 24, 20);
  auto* title = new QLabel("<b style='font-size: 16pt'>Hexlor</b><br>"
                           "Map editor for Ashvale 1 and Ashvale 2",
                           startPage_);
  layout->addWidget(title);
  startGameFolder_ = new QLabel(startPage_);
  startGameFolder_->setObjectName("startGameFolder");
  startGameFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  startGameFolder_->setWordWrap(true);
  layout->addWidget(startGameFolder_);
  startDataFolder_ = new QLabel(startPage_);
  startDataFolder_->setObjectName("startDataFolder");
  startDataFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  startDataFolder_->setWordWrap(true);
  layout->addWidget(startDataFolder_);
  auto* buttons = new QHBoxLayout;
  startConfigure_ = new QPushButton("Configuration ...", startPage_);
  startConfigure_->setObjectName("startConfigure");
  auto* open = new QPushButton("Open map ...", startPage_);
  open->setObjectName("startOpen");
  buttons->addWidget(open);
  buttons->addWidget(startConfigure_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addWidget(new QLabel("Recent maps (double-click to open):", startPage_));
  startRecent_ = new QListWidget(startPage_);
  startRecent_->setObjectName("startRecent");
  startRecent_->setMinimumHeight(160);
  layout->addWidget(startRecent_);
  connect(open, &QPushButton::clicked, this, &TfrmMDI::btnOpenClick);
  connect(startConfigure_, &QPushButton::clicked, this, &TfrmMDI::btnConfigClick);
  connect(startRecent_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenRecent(item->data(Qt::UserRole).toString()); });
  // The filter calls RefreshStartPage on every resize of the MDI area. Without it, the page would
  // keep the size and position it had when first built.
  mdiArea->installEventFilter(this);
  RefreshStartPage();
}

// Returns at once until BuildStartPage has created the page, so it can be called at any time.
// Otherwise it rebuilds every label and the recent list from gameLocation and recent_, then
// resizes and places the frame.
void TfrmMDI::RefreshStartPage() {
  if (startPage_ == nullptr) return;
  const QString game = QString::fromStdString(NativePath(gameLocation.gamePath));
  // The empty path is checked first, so an unset folder gets the hint about the configuration
  // instead of a "not found" for an empty name.
  if (gameLocation.gamePath.empty()) {
    startGameFolder_->setText("No game folder is set. Choose the Ashvale folder in the "
                              "configuration to see the maps with their art.");
  } else if (!QFileInfo(game).isDir()) {
    startGameFolder_->setText("Game folder: " + game + " (not found)");
  } else {
    startGameFolder_->setText("Game folder: " + game);
  }
  startDataFolder_->setText("Data folder: " + QString::fromStdString(NativePath(gameLocation.dataPath)));
  startRecent_->clear();
  for (const std::string& path : recent_.Paths()) {
    const QString file = QString::fromStdString(path);
    // The label is the file name, an em dash, then the full path. The item data keeps the bare
    // path, so opening never has to parse the label.
    auto* item = new QListWidgetItem(QFileInfo(file).fileName() + "  \u2014  " + file, startRecent_);
    item->setData(Qt::UserRole, file);
    item->setToolTip(file);
  }
  if (recent_.Paths().empty()) {
    // With no flags, the placeholder can't be selected or activated, so it never reaches
    // OpenRecent.
    auto* none = new QListWidgetItem("(none yet)", startRecent_);
    none->setFlags(Qt::NoItemFlags);
  }
  startPage_->adjustSize();
  // The width is the area width minus 40, clamped to 360..640, and the top sits a third of the
  // free height down, at least 10. Example: an area of 1000x700 with a height hint of 400 gives
  // width 640, x (1000-640)/2 = 180 and y (700-400)/3 = 100.
  const QSize size(std::min(640, std::max(360, mdiArea->width() - 40)), startPage_->sizeHint().height());
  startPage_->setGeometry(QRect(QPoint((mdiArea->width() - size.width()) / 2,
                                       std::max(10, (mdiArea->height() - size.height()) / 3)),
                                size));
}

// Only resizes of mdiArea trigger the refresh. The event is not consumed here, and the base class
// filter decides its fate.
bool TfrmMDI::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mdiArea && event->type() == QEvent::Resize) RefreshStartPage();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace hexlor
