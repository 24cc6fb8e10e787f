// The randomized window check: seeded sequences of presses, drags, releases, popup menus, keys,
// menu commands and focus changes on the real main window (offscreen), mixed so that gestures
// get cut off. After every event the map must walk, and the modified mark, Save, Undo and Redo
// must show what a model of the history says: the model keeps the bytes of the map at every
// step it saw end, the step last saved, and the names the steps ended with. A failure prints
// its seed and the shortest sequence found that still fails.
//
// HEXLOR_WINDOW_CHECK_SEQUENCES=N runs N sequences (20 by default), HEXLOR_WINDOW_CHECK_EVENTS=K
// makes each K events long (60), HEXLOR_WINDOW_CHECK_SEED=S replays the sequence of seed S.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <random>

#include "core/platform/file.h"
#include "gui/app/main_window.h"
#include "gui/view/map_window.h"
#include "gui_support.h"

namespace hexlor {
namespace {

// Counts the dialogs that are shown while a paint event is being handled.
class WatchingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Show && painting_ > 0 && receiver->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(receiver);
      if (widget->isWindow() && (widget->isModal() || qobject_cast<QDialog*>(widget)))
        ++dialogsFromPaint;
    }
    const bool paint = event->type() == QEvent::Paint;
    painting_ += paint ? 1 : 0;
    const bool handled = QApplication::notify(receiver, event);
    painting_ -= paint ? 1 : 0;
    return handled;
  }
  bool Painting() const { return painting_ > 0; }
  int dialogsFromPaint = 0;

 private:
  int painting_ = 0;
};

WatchingApplication& App() {
  return *static_cast<WatchingApplication*>(qApp);
}

// The offscreen platform says for every popup and window that it cannot raise or grab: a
// sequence would print thousands of such lines.
QtMessageHandler testLogHandler = nullptr;
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  testLogHandler(type, context, message);
}

int EnvironmentNumber(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

// ---- the events ----

enum class Kind {
  kTool,
  kPalette,
  kPress,
  kMove,
  kRelease,
  kPopup,
  kKey,
  kCommand,
  kFocus,
  kClose
};

// One user action; what a and b mean depends on the kind.
struct Event {
  Kind kind;
  int a = 0;  // which tool, key, command, palette tab, popup entry, focus change; or a point
  int b = 0;  // a second choice: the point's place, a palette cell
};

// The tools a sequence switches between, as indices of the tool bar.
constexpr int kTools[] = {1, 3, 5, 6};  // move objects, select objects, draw floor, draw objects
constexpr const char* kToolNames[] = {"move", "select", "draw floor", "draw objects"};
// What the names of the steps of their gestures begin with.
constexpr const char* kGestureNames[] = {"Move ", "", "Draw ", "Add "};

struct KeyChoice {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* name;
};
constexpr KeyChoice kKeys[] = {
    {Qt::Key_Delete, Qt::NoModifier, "Delete"}, {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"}, {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"}, {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_S, Qt::ControlModifier, "Ctrl+S"}, {Qt::Key_Escape, Qt::NoModifier, "Escape"},
    {Qt::Key_Left, Qt::NoModifier, "Left"},     {Qt::Key_Down, Qt::NoModifier, "Down"},
};

enum class Command {
  kSave,
  kUndo,
  kRedo,
  kSelectAll,
  kInvert,
  kCut,
  kCopy,
  kPaste,
  kDelete,
  kLayer,
  kZoomIn,
  kZoomOut,
  kElevationUp,
  kElevationDown,
  kCount
};
constexpr const char* kCommandNames[] = {
    "Save",    "Undo",     "Redo",         "Select All",    "Invert Selection",
    "Cut",     "Copy",     "Paste",        "Delete",        "layer switch",
    "Zoom In", "Zoom Out", "Elevation Up", "Elevation Down"};

// What the model must do around an event's own effect on the history.
enum class HistoryEffect { kNone, kUndo, kRedo, kSave };

HistoryEffect EffectOf(const Event& event) {
  if (event.kind == Kind::kKey) {
    const char* name = kKeys[event.a].name;
    if (name == std::string("Ctrl+Z")) return HistoryEffect::kUndo;
    if (name == std::string("Ctrl+Y")) return HistoryEffect::kRedo;
    if (name == std::string("Ctrl+S")) return HistoryEffect::kSave;
  }
  if (event.kind == Kind::kCommand) {
    switch (static_cast<Command>(event.a)) {
      case Command::kUndo:
        return HistoryEffect::kUndo;
      case Command::kRedo:
        return HistoryEffect::kRedo;
      case Command::kSave:
        return HistoryEffect::kSave;
      default:
        break;
    }
  }
  return HistoryEffect::kNone;
}

std::string Describe(const Event& event) {
  const std::string a = std::to_string(event.a), b = std::to_string(event.b);
  switch (event.kind) {
    case Kind::kTool:
      return std::string("tool ") + kToolNames[event.a];
    case Kind::kPalette:
      return "palette tab " + a + " cell " + b;
    case Kind::kPress:
      return "left press at point " + a + "/" + b;
    case Kind::kMove:
      return "move by " + a + "/" + b;
    case Kind::kRelease:
      return "left release";
    case Kind::kPopup:
      return "popup menu at point " + a + ", entry " + b;
    case Kind::kKey:
      return std::string("key ") + kKeys[event.a].name;
    case Kind::kCommand:
      return std::string("command ") + kCommandNames[event.a] +
             (static_cast<Command>(event.a) == Command::kLayer ? " " + b : "");
    case Kind::kFocus:
      return event.a == 0 ? "focus-out of the map window" : "focus to the palette search";
    case Kind::kClose:
      return "close the window, cancelled";
  }
  return {};
}

std::vector<Event> Generate(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
  // Weights, in Kind order: drags and keys come often, so that they cut each other off.
  const std::vector<int> weights = {6, 3, 16, 22, 10, 8, 15, 14, 6, 3};
  std::discrete_distribution<int> kinds(weights.begin(), weights.end());
  std::vector<Event> events;
  for (int i = 0; i < count; ++i) {
    Event event{static_cast<Kind>(kinds(random))};
    switch (event.kind) {
      case Kind::kTool:
        event.a = pick(4);
        break;
      case Kind::kPalette:
        event.a = pick(2) == 0 ? 0 : 4;
        event.b = pick(6);
        break;
      case Kind::kPress:
      case Kind::kPopup:
        event.a = pick(1000);
        event.b = pick(1000);
        break;
      case Kind::kMove:
        event.a = pick(161) - 80;
        event.b = pick(121) - 60;
        break;
      case Kind::kRelease:
        break;
      case Kind::kKey:
        event.a = pick(static_cast<int>(std::size(kKeys)));
        break;
      case Kind::kCommand:
        event.a = pick(static_cast<int>(Command::kCount));
        event.b = pick(9);
        break;
      case Kind::kFocus:
        event.a = pick(2);
        break;
      case Kind::kClose:
        break;
    }
    events.push_back(event);
  }
  return events;
}

std::string DescribeAll(const std::vector<Event>& events) {
  std::string text;
  for (std::size_t i = 0; i < events.size(); ++i) {
    text += "  " + std::to_string(i + 1) + ". " + Describe(events[i]) + "\n";
  }
  return text;
}

// ---- the model of the history ----

// What the history must hold: the map's bytes at every step seen to end, the name each step
// was recorded with (learnt when the history first shows it), the current and the saved step.
struct HistoryModel {
  struct Step {
    std::string bytes;
    std::optional<std::string> name;
    std::string prefix;  // what the name must begin with
  };
  std::vector<Step> steps;
  std::size_t position = 0;
  std::optional<std::size_t> saved = 0;

  const std::string& Bytes() const { return steps[position].bytes; }
  bool Modified() const { return saved != position; }
  bool CanUndo() const { return position > 0; }
  bool CanRedo() const { return position + 1 < steps.size(); }
  // A new step after the current one: the steps that could be made again go.
  void Push(std::string bytes, std::optional<std::string> name, std::string prefix) {
    steps.resize(position + 1);
    if (saved && *saved > position) saved.reset();
    steps.push_back({std::move(bytes), std::move(name), std::move(prefix)});
    ++position;
  }
};

// ---- one run of a sequence on a fresh window ----

class WindowRun {
 public:
  // boxes collects the message boxes the window showed, questions counts the questions about
  // unsaved changes.
  WindowRun(std::unique_ptr<TfrmMDI> window, QString file, const QStringList& boxes, int& questions)
      : window_(std::move(window)), file_(std::move(file)), boxes_(boxes), questions_(questions) {}

  // "" when the map opened; the reason otherwise.
  std::string Open() {
    window_->show();
    window_->activateWindow();
    if (!window_->OpenMap(file_)) return "the map does not open";
    window_->toolButtons[0]->trigger();
    Env()->setFocus();
    QApplication::processEvents();
    model_.steps.push_back({Env()->Document()->Serialize(), std::nullopt, ""});
    return Check();
  }

  // "" when the event and the checks after it passed; what went wrong otherwise.
  std::string Play(const Event& event) {
    MapDocument& document = *Env()->Document();
    const std::optional<std::string> pending =
        document.InStep() ? std::optional<std::string>(document.Serialize()) : std::nullopt;
    const bool couldUndo = model_.CanUndo(), couldRedo = model_.CanRedo(),
               modified = model_.Modified();
    if (event.kind == Kind::kClose) {
      if (std::string problem = CancelledClose(); !problem.empty()) return problem;
    } else {
      Perform(event);
    }
    QApplication::processEvents();
    if (!unplayable_.empty()) return unplayable_;
    if (std::string problem = Follow(event, pending, couldUndo, couldRedo, modified);
        !problem.empty()) {
      return problem;
    }
    return Check();
  }

  // Closes the window, the question about unsaved changes answered as the test's recording
  // stub answers it: "" when it was asked exactly when the model has unsaved changes (a step
  // still open that holds changes counts).
  std::string Close() {
    questions_ = 0;
    const bool unsaved = Unsaved();
    window_->close();
    if (questions_ != (unsaved ? 1 : 0)) {
      return std::string("closing asked ") + std::to_string(questions_) + " times about " +
             (unsaved ? "unsaved changes" : "a map without unsaved changes");
    }
    return {};
  }

  TfrmEnv* Env() { return window_->frmEnv(); }

 private:
  bool Unsaved() {
    MapDocument& document = *Env()->Document();
    return model_.Modified() || (document.InStep() && document.Serialize() != model_.Bytes());
  }

  // Closing, cancelled: without unsaved changes the window would close without a question,
  // so then the answer closing would go by is checked instead.
  std::string CancelledClose() {
    if (!Unsaved()) return Env()->HasUnsavedChanges() ? "the map claims unsaved changes" : "";
    if (std::string problem = Close(); !problem.empty()) return problem;
    if (!window_->isVisible() || Env() == nullptr)
      return "the window closed although the question was cancelled";
    return {};
  }

  // ---- performing an event as a user would ----

  // A point of the map view: on a selected object (a % 3 == 0) or any object (1) when one is
  // shown there, else anywhere.
  QPoint PointOf(int a, int b) {
    const QSize size = Env()->MapPanel()->size();
    if (a % 3 < 2) {
      std::vector<QPoint> objects;
      Env()->Renderer()->ForEachPickable(Env()->view, [&](const ObjectSprite& sprite) {
        const QPoint centre((sprite.rect.left + sprite.rect.right) / 2,
                            (sprite.rect.top + sprite.rect.bottom) / 2);
        if (QRect(QPoint(0, 0), size).contains(centre) && (sprite.selected || a % 3 == 1))
          objects.push_back(centre);
      });
      if (!objects.empty()) return objects[static_cast<std::size_t>(b) % objects.size()];
    }
    return QPoint(a * (size.width() - 1) / 999, b * (size.height() - 1) / 999);
  }

  void Perform(const Event& event) {
    QWidget* map = Env()->MapPanel();
    switch (event.kind) {
      case Kind::kTool:
        window_->toolButtons[kTools[event.a]]->trigger();
        toolChanged_ = tool_ != kTools[event.a];
        tool_ = kTools[event.a];
        break;
      case Kind::kPalette:
        PickPalette(event.a, event.b);
        break;
      case Kind::kPress:
        mouse_ = PointOf(event.a, event.b);
        pressTool_ = tool_;
        QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, mouse_);
        break;
      case Kind::kMove:
        mouse_ += QPoint(event.a, event.b);
        mouse_ = QPoint(std::clamp(mouse_.x(), 0, map->width() - 1),
                        std::clamp(mouse_.y(), 0, map->height() - 1));
        QTest::mouseMove(map, mouse_);
        break;
      case Kind::kRelease:
        QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, mouse_);
        break;
      case Kind::kPopup:
        OpenPopup(PointOf(event.a, event.b), static_cast<std::size_t>(event.a / 2 % 7));
        break;
      case Kind::kKey:  // typed into the map window, in the active main window
        TakeFocus();
        QTest::keyClick(Env(), kKeys[event.a].key, kKeys[event.a].modifiers);
        break;
      case Kind::kCommand:
        CommandAction(event)->trigger();
        break;
      case Kind::kFocus:
        ChangeFocus(event.a);
        break;
      case Kind::kClose:
        break;
    }
  }

  void PickPalette(int tab, int cell) {
    Env()->findChild<QTabBar*>("tabc")->setCurrentIndex(tab);
    QWidget* palette = Env()->findChild<QWidget*>("imgObj");
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, QPoint(85 * cell + 40, 30));
  }

  void TakeFocus() {
    window_->activateWindow();
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); }, 1000)) {
      unplayable_ = "the main window does not become active";
    }
    Env()->setFocus();
  }

  // The popup opens on the right press; the entry choice among the enabled ones but Follow
  // (none when there are fewer) is chosen as the menu does: hidden first, then triggered.
  void OpenPopup(QPoint at, std::size_t choice) {
    QWidget* map = Env()->MapPanel();
    QTest::mousePress(map, Qt::RightButton, Qt::NoModifier, at);
    auto* menu = Env()->findChild<QMenu*>();
    if (menu == nullptr || !menu->isVisible()) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, map->mapToGlobal(at));
      QApplication::sendEvent(map, &event);
    }
    popupEnded_ = !Env()->Document()->InStep();
    popupBytes_ = Env()->Document()->Serialize();
    menu = Env()->findChild<QMenu*>();
    if (menu == nullptr) return;
    std::vector<QAction*> entries;
    for (QAction* action : menu->actions()) {
      if (action->isEnabled() && !action->isSeparator() && !action->text().contains("Follow")) {
        entries.push_back(action);
      }
    }
    menu->hide();
    if (choice < entries.size()) entries[choice]->trigger();
  }

  QAction* CommandAction(const Event& event) {
    TfrmMDI& w = *window_;
    switch (static_cast<Command>(event.a)) {
      case Command::kSave:
        return w.btnSave;
      case Command::kUndo:
        return w.actUndo;
      case Command::kRedo:
        return w.actRedo;
      case Command::kSelectAll:
        return w.actSelectAll;
      case Command::kInvert:
        return w.actInvertSelection;
      case Command::kCut:
        return w.actCut;
      case Command::kCopy:
        return w.actCopy;
      case Command::kPaste:
        return w.actPaste;
      case Command::kDelete:
        return w.actDelete;
      case Command::kLayer:
        return w.layerButtons[static_cast<std::size_t>(event.b)];
      case Command::kZoomIn:
        return w.actZoomIn;
      case Command::kZoomOut:
        return w.actZoomOut;
      case Command::kElevationUp:
        return w.actElevationUp;
      case Command::kElevationDown:
        return w.actElevationDown;
      case Command::kCount:
        break;
    }
    return w.actZoomActual;
  }

  // 0: the map window loses the focus (the window system took it); 1: the palette's search
  // field takes it, and the map window takes it back for the keys that follow.
  void ChangeFocus(int how) {
    if (how == 0) {
      QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(Env(), &out);
      return;
    }
    TakeFocus();
    Env()->findChild<QLineEdit*>("edFind")->setFocus();
    QApplication::processEvents();
    Env()->setFocus();
  }

  // ---- what the model says the event did ----

  std::string Follow(const Event& event, const std::optional<std::string>& pending, bool couldUndo,
                     bool couldRedo, bool modified) {
    MapDocument& document = *Env()->Document();
    const HistoryEffect effect = EffectOf(event);
    if (effect == HistoryEffect::kUndo || effect == HistoryEffect::kRedo ||
        effect == HistoryEffect::kSave) {
      const bool applies = effect == HistoryEffect::kUndo   ? couldUndo
                           : effect == HistoryEffect::kRedo ? couldRedo
                                                            : modified;
      if (!applies) return CommandFollows(pending, pending.value_or(model_.Bytes()));
      if (document.InStep()) return "the step open before it is still open";
      EndPending(pending);
      if (effect == HistoryEffect::kUndo) --model_.position;
      if (effect == HistoryEffect::kRedo && model_.CanRedo()) ++model_.position;
      if (effect == HistoryEffect::kSave) return Saved();
      return {};
    }
    switch (event.kind) {
      case Kind::kMove:
        return Settle("");
      case Kind::kPress:
        // A press that begins a gesture ends the one before it, as a step holding exactly its
        // changes; a press of another tool may leave it open.
        if (document.History().Position() == model_.position + 1) EndPending(pending);
        return Settle(GestureName());
      case Kind::kRelease:
      case Kind::kFocus:
        if (document.InStep()) return "the step of the gesture it ends is still open";
        return Settle(GestureName());
      case Kind::kPopup: {
        // The gesture's step ended as the menu opened; the entry chosen makes one of its own.
        if (!popupEnded_) return "the popup menu opened while the gesture's step stayed open";
        EndPending(popupBytes_);
        return CommandFollows(std::nullopt, popupBytes_);
      }
      default:
        // A drag held on through a tool switch would go on as another tool's, in one step.
        if (event.kind == Kind::kTool && toolChanged_ && document.InStep())
          return "the gesture's step stayed open over a tool switch";
        return CommandFollows(pending, pending.value_or(model_.Bytes()));
    }
  }

  // A command or key: it ends an open gesture before it changes the map in a step of its own.
  std::string CommandFollows(const std::optional<std::string>& pending, const std::string& before) {
    MapDocument& document = *Env()->Document();
    if (document.InStep()) {
      if (document.Serialize() != before)
        return "the command's change went into the open step of a gesture";
      return {};
    }
    EndPending(pending);
    return Settle("");
  }

  // The open gesture's changes, seen before the event, became a step of their own.
  void EndPending(const std::optional<std::string>& pending) {
    if (pending && *pending != model_.Bytes()) model_.Push(*pending, std::nullopt, GestureName());
  }

  // What the name of a gesture's step begins with, for the tool it was begun with.
  std::string GestureName() const {
    const auto at = std::find(std::begin(kTools), std::end(kTools), pressTool_);
    return at == std::end(kTools) ? "" : kGestureNames[at - std::begin(kTools)];
  }

  // The map as it is now, when it differs from the model's current step, is a new step; its
  // name is the one the history shows for it, which must begin with prefix.
  std::string Settle(const std::string& prefix) {
    MapDocument& document = *Env()->Document();
    if (document.InStep()) return {};
    std::string bytes = document.Serialize();
    if (bytes == model_.Bytes()) return {};
    model_.Push(std::move(bytes), document.UndoName(), prefix);
    return CheckPrefix(model_.steps.back());
  }

  static std::string CheckPrefix(const HistoryModel::Step& step) {
    if (!step.name || step.name->rfind(step.prefix, 0) == 0) return {};
    return "the step is named \"" + *step.name + "\", not \"" + step.prefix + "...\"";
  }

  std::string Saved() {
    model_.saved = model_.position;
    std::string onDisk;
    if (!ReadWholeFile(file_.toStdString(), onDisk)) return "the saved file cannot be read";
    if (onDisk != model_.Bytes()) return "the saved file differs from the map of the saved step";
    std::string problem;
    auto reopened = MapDocument::Open(file_.toStdString(), window_->GetWorkspace(), problem);
    if (!reopened) return "the saved file does not open: " + problem;
    if (reopened->Serialize() != onDisk) return "the reopened file saves other bytes";
    return {};
  }

  // ---- the checks after every event ----

  std::string Check() {
    if (QApplication::activeModalWidget() != nullptr) return "a modal dialog is open";
    if (App().dialogsFromPaint > 0) return "a dialog opened while the map was drawn";
    if (!boxes_.isEmpty()) return "a message box: " + boxes_.join(" / ").toStdString();
    MapDocument& document = *Env()->Document();
    std::string problem;
    if (!document.objects->CheckWalk(problem)) return "the map does not walk: " + problem;
    if (document.History().Position() != model_.position) {
      return "the history is at step " + std::to_string(document.History().Position()) +
             ", the model at " + std::to_string(model_.position);
    }
    if (!document.InStep()) {
      if (document.HasUnrecordedChanges()) return "a change is in no step of the history";
      const std::string bytes = document.Serialize();
      if (bytes != model_.Bytes())
        return "the map differs from the bytes of step " + std::to_string(model_.position);
      auto reread = MapDocument::FromBytes(bytes, window_->GetWorkspace(), problem);
      if (!reread || reread->Serialize() != bytes)
        return "the map does not read back as itself: " + problem;
    }
    return CheckActions();
  }

  // The name a step was recorded with; learnt from text the first time the history shows it.
  std::string CheckName(std::size_t step, const QString& text, const char* verb) {
    std::optional<std::string>& name = model_.steps[step].name;
    const QString prefix = QString("&") + verb + " ";
    if (!text.startsWith(prefix))
      return std::string(verb) + " reads \"" + text.toStdString() + "\"";
    const std::string shown = text.mid(prefix.size()).toStdString();
    if (!name) {
      name = shown;
      return CheckPrefix(model_.steps[step]);
    }
    if (shown != *name)
      return std::string(verb) + " names \"" + shown + "\", the step was \"" + *name + "\"";
    return {};
  }

  std::string CheckActions() {
    TfrmMDI& w = *window_;
    if (Env()->IsModified() != model_.Modified() || w.btnSave->isEnabled() != model_.Modified()) {
      return std::string("the map shows ") + (Env()->IsModified() ? "" : "not ") +
             "modified, Save " + (w.btnSave->isEnabled() ? "enabled" : "disabled") + ", at step " +
             std::to_string(model_.position);
    }
    if (w.actUndo->isEnabled() != model_.CanUndo()) return "Undo is enabled wrongly";
    if (w.actRedo->isEnabled() != model_.CanRedo()) return "Redo is enabled wrongly";
    if (model_.CanUndo()) {
      if (std::string p = CheckName(model_.position, w.actUndo->text(), "Undo"); !p.empty())
        return p;
    } else if (w.actUndo->text() != "&Undo") {
      return "Undo reads \"" + w.actUndo->text().toStdString() + "\"";
    }
    if (model_.CanRedo()) return CheckName(model_.position + 1, w.actRedo->text(), "Redo");
    if (w.actRedo->text() != "&Redo")
      return "Redo reads \"" + w.actRedo->text().toStdString() + "\"";
    return {};
  }

  std::unique_ptr<TfrmMDI> window_;
  QString file_;
  const QStringList& boxes_;
  int& questions_;
  int tool_ = 0;              // the tool bar's index of the tool in use
  int pressTool_ = 0;         // and of the one in use at the last left press
  bool toolChanged_ = false;  // the last tool event chose another tool
  HistoryModel model_;
  QPoint mouse_{300, 200};
  bool popupEnded_ = false;
  std::string popupBytes_;
  std::string unplayable_;  // why an event could not be played as a user would  // the map as it
                            // was when the popup menu opened
};

}  // namespace

class WindowCheckTest : public test::DemoWindowTest {
  Q_OBJECT

 private:
  // Plays the events on a fresh window over a copy of the town: "" when every check passed,
  // else the first failure, after which event.
  std::string Run(const std::vector<Event>& events) {
    QTemporaryDir folder;
    std::string bytes;
    if (!ReadWholeFile(Town().toStdString(), bytes)) return "the demo town cannot be read";
    const QString file = folder.filePath("town.map");
    if (!WriteFileAtomically(file.toStdString(), bytes.data(), bytes.size()))
      return "no copy of the town";
    QApplication::clipboard()->clear();
    App().dialogsFromPaint = 0;
    StartRecording(QMessageBox::Cancel);
    WindowRun run(MakeWindow(), file, boxes_, questions_);
    std::string problem = run.Open();
    for (std::size_t i = 0; i < events.size() && problem.empty(); ++i) {
      problem = run.Play(events[i]);
      if (!problem.empty()) problem = "after event " + std::to_string(i + 1) + ": " + problem;
    }
    answer_ = QMessageBox::Discard;
    if (problem.empty()) problem = run.Close();
    if (!problem.empty() && problem.rfind("after event", 0) != 0)
      problem = "on closing: " + problem;
    return problem;
  }

  std::unique_ptr<TfrmMDI> MakeWindow() {
    auto window = MakeRecordingWindow();
    auto record = [this](const QString& text) {
      boxes_.push_back(text);
      if (App().Painting()) ++App().dialogsFromPaint;
    };
    window->dialogs.showError = [record](QWidget*, const QString&, const QString& text,
                                         const QString&) { record("error: " + text); };
    window->dialogs.showWarning = [record](QWidget*, const QString&, const QString& text) {
      record("warning: " + text);
    };
    boxes_.clear();
    return window;
  }

  // What kind of failure a problem is: its text without the event and the numbers in it.
  static std::string FailureKind(const std::string& problem) {
    const std::size_t after = problem.find(": ");
    std::string kind = after == std::string::npos ? problem : problem.substr(after + 2);
    return kind.substr(0, std::min(kind.size(), kind.find_first_of("0123456789\"")));
  }

  // The shortest sequence found that fails the same way: chunks, then single events, are
  // dropped while the failure stays.
  std::vector<Event> Shrink(std::vector<Event> events, const std::string& problem) {
    int tries = EnvironmentNumber("HEXLOR_WINDOW_CHECK_SHRINK_TRIES", 400);
    for (std::size_t chunk = events.size() / 2; chunk >= 1 && tries > 0; chunk /= 2) {
      bool dropped = true;
      while (dropped && tries > 0) {
        dropped = false;
        for (std::size_t at = 0; at + chunk <= events.size() && tries > 0; --tries) {
          std::vector<Event> shorter = events;
          shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                        shorter.begin() + static_cast<std::ptrdiff_t>(at + chunk));
          if (FailureKind(Run(shorter)) == FailureKind(problem)) {
            events = std::move(shorter);
            dropped = true;
          } else {
            at += chunk;
          }
        }
      }
    }
    return events;
  }

  QStringList boxes_;

 private slots:
  void initTestCase() {
    const std::string error = WriteDemo();
    QVERIFY2(error.empty(), error.c_str());
    testLogHandler = qInstallMessageHandler(QuietPlatform);
    // A modal dialog would stop the sequence: closed at once, it fails the check.
    auto* closer = new QTimer(this);
    connect(closer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        boxes_.push_back("a modal dialog: " + modal->windowTitle());
        modal->close();
      }
    });
    closer->start(50);
  }

  // Sequences the check shrank failures to, each showing a fault that was mended.
  void sequencesThatFoundFaultsPass() {
    const std::vector<std::pair<std::string, std::vector<Event>>> cases = {
        {"a tool switch during a stroke ends the stroke's step",
         {{Kind::kTool, 3},
          {Kind::kPalette, 0, 4},
          {Kind::kPress, 952, 306},
          {Kind::kMove, 47, -12},
          {Kind::kTool, 2}}},
    };
    for (const auto& [name, events] : cases) {
      const std::string problem = Run(events);
      QVERIFY2(problem.empty(), (name + ": " + problem).c_str());
    }
  }

  void seededSequencesKeepTheHistoryAndTheWindowInStep() {
    const int length = EnvironmentNumber("HEXLOR_WINDOW_CHECK_EVENTS", 60);
    std::vector<std::uint32_t> seeds;
    if (qEnvironmentVariableIsSet("HEXLOR_WINDOW_CHECK_SEED")) {
      seeds.push_back(static_cast<std::uint32_t>(EnvironmentNumber("HEXLOR_WINDOW_CHECK_SEED", 1)));
    } else {
      const int count = EnvironmentNumber("HEXLOR_WINDOW_CHECK_SEQUENCES", 20);
      for (int seed = 1; seed <= count; ++seed) seeds.push_back(static_cast<std::uint32_t>(seed));
    }
    for (std::uint32_t seed : seeds) {
      const std::vector<Event> events = Generate(seed, length);
      const std::string problem = Run(events);
      if (problem.empty()) continue;
      const std::vector<Event> shortest = Shrink(events, problem);
      const std::string message = "seed " + std::to_string(seed) +
                                  " (HEXLOR_WINDOW_CHECK_SEED=" + std::to_string(seed) + "), " +
                                  problem + "\nshortest sequence, failing " + Run(shortest) +
                                  ":\n" + DescribeAll(shortest);
      QFAIL(message.c_str());
    }
  }
};

}  // namespace hexlor

int main(int argc, char** argv) {
  hexlor::WatchingApplication app(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  hexlor::WindowCheckTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_check_test.moc"
