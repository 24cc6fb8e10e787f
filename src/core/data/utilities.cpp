/*
 * Locates the game's data and serves resources by name: a loose file under dataPath wins, then the
 * patch, master and critter archives in that order. Open loose files live in a map keyed by their
 * own handle, while an open archive entry answers the archive's file handle. Seek, read, size,
 * close and source calls therefore first ask ArchiveFor which archive owns a handle, then look in
 * the loose map. OpenResource makes the archives on first use, and ForgetArchives drops them.
 * Settings reads and writes show any error to the user through the prompts object.
 */
#include "core/data/utilities.h"

#include <algorithm>

#include "core/data/critter_suffixes.h"

namespace hexlor {

CUtilites::CUtilites(SettingsStore& settings, UserPrompts& prompts)
    : settings_(settings),
      prompts_(prompts),
      artFolders{"items", "critters", "scenery", "walls", "tiles", "misc", "inven"} {
  // CritterSuffixIndex searches this table with lower_bound, so it must stay sorted without regard
  // to case.
  BuildCritterSuffixes(critterSuffixes);
}

CUtilites::~CUtilites() = default;

void CUtilites::ReadLocations() {
  gamePath = ReadRegistryString(kEditorKey, "GamePath");
  // An empty result, whether the setting is missing or could not be read, falls back to the folder
  // the game's installer recorded.
  if (gamePath.empty()) gamePath = ReadRegistryString(kGameKey, "DestPath");
  dataPath = ReadRegistryString(kEditorKey, "DataPath");
  // With no game folder either, dataPath stays empty.
  if (dataPath.empty()) dataPath = DefaultDataPath(gamePath);
}

std::string CUtilites::DefaultDataPath(const std::string& gamePath) {
  return gamePath.empty() ? std::string() : JoinNativePath(gamePath, "data");
}

std::string CUtilites::ReadRegistryString(const std::string& key, const std::string& name) {
  SettingsResult result = settings_.Read(key, name);
  // An error is shown to the user and yields empty text; any other status besides kOk also yields
  // empty text.
  if (result.status == SettingsResult::Status::kError) {
    prompts_.ShowMessage(result.message, "Error", PromptIcon::kError);
    return {};
  }
  return result.status == SettingsResult::Status::kOk ? result.value : std::string();
}

bool CUtilites::WriteRegistryString(const std::string& key, const std::string& name,
                                    const std::string& text) {
  SettingsResult result = settings_.Write(key, name, text);
  if (result.status == SettingsResult::Status::kError) {
    prompts_.ShowMessage(result.message, "Error", PromptIcon::kError);
  }
  // Only kOk counts as written; a status that is not an error still answers false, without any
  // message.
  return result.status == SettingsResult::Status::kOk;
}

void CUtilites::ForgetArchives() {
  looseFiles_.clear();
  patchArchive.reset();
  masterArchive.reset();
  critterArchive.reset();
}

void CUtilites::MakeArchives() {
  // Made once, on the first request, and never remade: a new game folder takes effect only
  // for archives not made yet.
  if (!patchArchive) patchArchive = std::make_unique<TDatFile>(gamePath + "\\patch000.dat");
  // Archive paths use a backslash whatever the platform, unlike DefaultDataPath, which uses the
  // native separator.
  if (!masterArchive) masterArchive = std::make_unique<TDatFile>(gamePath + "\\master.dat");
  if (!critterArchive) critterArchive = std::make_unique<TDatFile>(gamePath + "\\critter.dat");
}

File CUtilites::OpenLoose(const std::string& relativePath, std::string& path) {
  // The index lists folders once and ignores letter case, so path receives the name as it is
  // actually spelled on disk.
  if (!looseIndex_.Find(dataPath, relativePath, path)) return File();
  File loose = File::OpenRead(path);
  if (loose.IsOpen()) return loose;
  // The folder's listing named a file that is gone (removed, or renamed to another letter
  // case): list that folder again and look once more.
  const std::size_t slash = path.find_last_of('/');
  // Example: "/d/art/x.frm" forgets "/d/art"; a path without a slash forgets "."; a path whose
  // only slash comes first forgets "/".
  looseIndex_.Forget(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
  return looseIndex_.Find(dataPath, relativePath, path) ? File::OpenRead(path) : File();
}

ResourceHandle CUtilites::OpenResource(const std::string& relativePath) {
  MakeArchives();
  std::string loosePath;
  File loose = OpenLoose(relativePath, loosePath);
  if (loose.IsOpen()) {
    const ResourceHandle handle = loose.Handle();
    // Routing calls ask ArchiveFor before this map, so an archive holding the same handle number
    // would take a loose file's calls.
    looseFiles_[handle] = LooseFile{std::move(loose), loosePath};
    return handle;
  }
  // MakeArchives has just run, so both pointers are set even when an archive file failed to open.
  for (TDatFile* archive : {patchArchive.get(), masterArchive.get()}) {
    const int handle = archive->OpenEntry(relativePath);
    if (handle != TDatFile::kInvalidHandle) return handle;
  }
  return critterArchive->OpenEntry(relativePath);
}

TDatFile* CUtilites::ArchiveFor(ResourceHandle handle) const {
  // Archives that could not be opened carry the invalid handle and never match.
  if (handle == kInvalidResource) return nullptr;
  TDatFile* target = nullptr;
  // The loop keeps the last match rather than the first. Null pointers are skipped because
  // ForgetArchives empties all three.
  for (TDatFile* archive : {patchArchive.get(), masterArchive.get(), critterArchive.get()}) {
    if (archive != nullptr && archive->FileHandle() == handle) target = archive;
  }
  return target;
}

CUtilites::LooseFile* CUtilites::LooseFor(ResourceHandle handle) {
  auto it = looseFiles_.find(handle);
  return it == looseFiles_.end() ? nullptr : &it->second;
}

void CUtilites::SeekResource(ResourceHandle handle, std::int32_t offset, int origin) {
  if (TDatFile* archive = ArchiveFor(handle)) {
    archive->SeekEntry(offset, origin);
  } else if (LooseFile* loose = LooseFor(handle)) {
    // An origin outside 0..2 is passed on as origin 0.
    loose->file.Seek(offset, static_cast<SeekOrigin>(origin < 0 || origin > 2 ? 0 : origin));
  }
}

bool CUtilites::ReadResource(ResourceHandle handle, void* buffer, std::uint32_t count,
                             std::uint32_t& got) {
  got = 0;
  if (TDatFile* archive = ArchiveFor(handle)) return archive->ReadEntry(buffer, count, got);
  LooseFile* loose = LooseFor(handle);
  if (loose == nullptr || buffer == nullptr) return false;
  std::size_t transferred = 0;
  const bool ok = loose->file.Read(buffer, count, transferred);
  got = static_cast<std::uint32_t>(transferred);
  return ok;
}

std::uint32_t CUtilites::ResourceSize(ResourceHandle handle, std::uint32_t* high) {
  if (TDatFile* archive = ArchiveFor(handle)) return archive->EntrySize();
  LooseFile* loose = LooseFor(handle);
  if (loose == nullptr) return 0;
  // A negative size counts as 0. Example: a 5 GiB file, 0x140000000 bytes, gives high 1 and
  // returns 0x40000000.
  const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(loose->file.Size(), 0));
  if (high != nullptr) *high = static_cast<std::uint32_t>(size >> 32);
  return static_cast<std::uint32_t>(size);
}

bool CUtilites::CloseResource(ResourceHandle handle) {
  // An archive's handle is only a token: its file stays open with the archive.
  if (ArchiveFor(handle) != nullptr) return true;
  auto it = looseFiles_.find(handle);
  if (it == looseFiles_.end()) return false;
  const bool closed = it->second.file.Close();
  looseFiles_.erase(it);
  return closed;
}

std::string CUtilites::ResourceSource(ResourceHandle handle) const {
  if (const TDatFile* archive = ArchiveFor(handle)) return NativePath(archive->Path());
  auto it = looseFiles_.find(handle);
  return it == looseFiles_.end() ? std::string() : it->second.path;
}

std::string CUtilites::ArtPath(int type, const std::string& name) const {
  const auto index = static_cast<std::uint8_t>(type);
  // The cast to uint8 turns a negative type such as -1 into 255, so it fails this bound as well.
  if (index >= artFolders.size()) return {};  // a caller error: no art folder of that type
  return "art\\" + artFolders[index] + "\\" + name;
}

}  // namespace hexlor
