#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/platform/log.h"
#include "core/assets/frame_set.h"
#include "core/assets/list_files.h"
#include "core/assets/messages.h"
#include "core/assets/palette.h"
#include "core/assets/prototypes.h"
#include "core/data/utilities.h"
#include "core/platform/code_pages.h"
#include "core/platform/drawing_device.h"
#include "core/platform/progress.h"
#include "core/platform/user_prompts.h"
#include "core/platform/warning_queue.h"

namespace hexlor {

// The objects every map window shares. The game location and the log come from the program;
// the others are built by the initialisation chain (InitWorkspace), each once per run of the
// program, and kept until the workspace goes.
class Workspace {
 public:
  Workspace(CUtilites& gameLocation, CLog& log, UserPrompts& prompts, Progress& progress,
            DrawingDeviceFactory& deviceFactory);
  // Releases the objects in a fixed order: palette, images, prototypes, lists, messages,
  // drawing device.
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Runs the chain: palette, lists, properties window (propertiesLink, the GUI's), prototypes,
  // images, messages, drawing device. Each step logs its outcome; the first failure destroys
  // that step's object and ends the chain with false, so the next run retries it.
  bool InitWorkspace(const std::function<void()>& propertiesLink = {});
  // Another game: drops what the chain built from the game (palette, lists, prototypes,
  // images, texts) and the game's archives, so that the next InitWorkspace loads the game at
  // the game location's folders as they are then. No map may be open.
  void ChangeGame();

  CUtilites& gameLocation;
  CLog& log;
  UserPrompts& prompts;
  Progress& progress;
  // Warnings that loading and drawing find; the GUI shows them outside drawing and loading.
  WarningQueue warnings{log};
  // The code page of the game's texts; the chain lets it learn from the scripts list and the
  // message files, for the automatic choice.
  TextCodec textCodec;

  // A message of the type's file (a prototype's name or description) as UTF-8: as the game
  // reads it (from code page 437) while the automatic choice sees no other code page, else
  // as written in the code page in use. Empty without the message files.
  std::string MessageText(int type, std::uint32_t number) const;
  // Any other text of the game (list lines, map names) as UTF-8.
  std::string GameText(std::string_view bytes) const { return textCodec.Decode(bytes); }
  // The code page chosen anew: the automatic choice guesses from what the chain loaded.
  void ChooseCodePage(CodePage choice);

  // What one map uses of the game's prototypes and images (the palette's local lists). Each
  // load marks its own map's and drops the others', so a map that comes to the front again
  // puts its marks back.
  struct UsageMarks {
    std::vector<std::uint8_t> prototypes;
    std::vector<std::uint8_t> images;
  };
  UsageMarks SaveUsage() const;
  void RestoreUsage(const UsageMarks& marks);

  std::unique_ptr<CPal> palette;
  std::unique_ptr<CListFiles> lists;
  std::unique_ptr<CProSet> prototypes;
  std::unique_ptr<CFrmSet> frames;
  std::unique_ptr<CMsg> messages;
  std::unique_ptr<DrawingDevice> directDraw;

 private:
  template <typename T, typename Make>
  bool Link(std::unique_ptr<T>& object, Make make, const char* success, const char* failure);
  bool DrawingDeviceLink();
  void LearnCodePage();

  DrawingDeviceFactory& deviceFactory_;
};

}  // namespace hexlor
