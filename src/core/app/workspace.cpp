/*
 * Builds and owns the shared game objects in a fixed chain, where each step relies on the ones
 * before it. The lists feed prototypes and images, the palette feeds images, and the drawing
 * device is handed to the images last. Link makes an object only when it is missing, so a rerun
 * after a failure keeps what was already built and resumes at the failed step. The text codec
 * relearns the code page from the scripts list and the message lines whenever those are loaded or
 * the choice changes.
 */
#include "core/app/workspace.h"

#include "core/platform/draw_result.h"

namespace hexlor {

Workspace::Workspace(CUtilites& gameLocation, CLog& log, UserPrompts& prompts,
                     Progress& progress, DrawingDeviceFactory& deviceFactory)
    : gameLocation(gameLocation),
      log(log),
      prompts(prompts),
      progress(progress),
      deviceFactory_(deviceFactory) {}

Workspace::~Workspace() {
  palette.reset();
  frames.reset();
  prototypes.reset();
  lists.reset();
  messages.reset();
  directDraw.reset();
}

void Workspace::ChangeGame() {
  frames.reset();
  prototypes.reset();
  messages.reset();
  lists.reset();
  palette.reset();
  gameLocation.ForgetArchives();
  warnings.Forget();
}

template <typename T, typename Make>
bool Workspace::Link(std::unique_ptr<T>& object, Make make, const char* success,
                     const char* failure) {
  // An object kept from an earlier run is not rebuilt, but its failed flag is still checked.
  if (!object) object = make();
  if (object->failed) {
    object.reset();
    log.Write(failure);
    return false;
  }
  log.Write(success);
  return true;
}

bool Workspace::InitWorkspace(const std::function<void()>& propertiesLink) {
  if (!Link(palette, [&] { return std::make_unique<CPal>(gameLocation); },
            "Palette init ... OK.", "Failed to init palette.")) {
    return false;
  }
  if (!Link(lists, [&] { return std::make_unique<CListFiles>(gameLocation, progress); },
            "Load LST files ... OK.", "Failed to load LST files")) {
    return false;
  }
  // The first learning happens before the message files exist, so only the scripts list feeds it;
  // the second call, after the messages load, uses both.
  LearnCodePage();
  if (propertiesLink) propertiesLink();
  // The lambdas dereference lists and palette, which the earlier steps have set whenever this
  // point is reached.
  if (!Link(prototypes, [&] { return std::make_unique<CProSet>(gameLocation, log, *lists); },
            "Create PRO structure ... OK.", "Failed to create PRO structure.")) {
    return false;
  }
  auto makeFrames = [&] {
    return std::make_unique<CFrmSet>(gameLocation, log, *lists, *palette, warnings);
  };
  if (!Link(frames, makeFrames,
            "Create FRM structure ... OK.", "Failed to create FRM structure.")) {
    return false;
  }
  if (!Link(messages, [&] { return std::make_unique<CMsg>(gameLocation); },
            "Load MSG files ... OK.", "Failed to load MSG files.")) {
    return false;
  }
  LearnCodePage();
  if (!DrawingDeviceLink()) return false;
  // The images get the device only once it exists, since their loads pass it on to build each
  // sheet surface.
  frames->SetDrawingDevice(directDraw.get());
  return true;
}

Workspace::UsageMarks Workspace::SaveUsage() const {
  UsageMarks marks;
  if (prototypes) marks.prototypes = prototypes->SaveUsage();
  if (frames) marks.images = frames->SaveUsage();
  return marks;
}

void Workspace::RestoreUsage(const UsageMarks& marks) {
  if (prototypes) prototypes->RestoreUsage(marks.prototypes);
  if (frames) frames->RestoreUsage(marks.images);
}

void Workspace::LearnCodePage() {
  std::vector<std::string_view> texts;
  if (lists) texts.assign(lists->ScriptList().begin(), lists->ScriptList().end());
  if (messages) {
    const std::vector<std::string_view> lines = messages->Lines();
    texts.insert(texts.end(), lines.begin(), lines.end());
  }
  textCodec.Learn(texts);
}

void Workspace::ChooseCodePage(CodePage choice) {
  textCodec.Choose(choice);
  LearnCodePage();
}

std::string Workspace::MessageText(int type, std::uint32_t number) const {
  if (!messages) return {};
  // The codec's choice decides whether the message is fetched through Text or through RawText;
  // both results go through Decode.
  if (textCodec.KeepsGameReading()) return textCodec.Decode(messages->Text(type, number));
  return textCodec.Decode(messages->RawText(type, number));
}

bool Workspace::DrawingDeviceLink() {
  // An existing device is kept, so reruns of the chain create it only once.
  if (directDraw) return true;
  std::uint32_t result = kDdOk;
  // Create reports its error code through result, which is logged when no device comes back.
  directDraw = deviceFactory_.Create(result);
  if (!directDraw) {
    log.Write("DDraw create failed.");
    log.Write(CUtilites::DirectDrawErrorText(result));
    return false;
  }
  log.Write("DDraw create ... OK.");
  result = directDraw->SetCooperativeLevel();
  if (result != kDdOk) {
    // The device is dropped, like every failed step, so that the next run tries again.
    directDraw.reset();
    log.Write("Failed to set DirectX cooperative level");
    log.Write(CUtilites::DirectDrawErrorText(result));
    return false;
  }
  log.Write("Set DirectX cooperative level ... OK.");
  return true;
}

}  // namespace hexlor
