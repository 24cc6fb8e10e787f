// Checking many maps at once.
//
// Threads: each map is opened and checked on a worker thread, one map at a time per worker.
// Opening a map reads the prototypes of its items and scenery (their kinds fix the record
// sizes), and the prototype set loads on demand and marks what a map uses: it changes when it
// is read. So the calling thread loads every prototype of the game before the workers start,
// and each worker gets a frozen copy of the loaded set (CProSet::FrozenCopy), which reads no
// file, writes no log and keeps its marks to itself. A worker's workspace holds nothing else:
// the map check needs no images, and it takes the scripts list's length as a number.
//
// The image set loads on demand as well, and its images go through the one game location,
// whose archives share a current entry: images stay on the calling thread. While the workers
// go on, it takes each finished map and checks its images, decoding each image id once.
//
// The game's map list is read once, before the workers start; each worker reads the maps its
// maps' exits lead to with its own frozen workspace, each map once.
#include "core/rules/map_batch_check.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "core/platform/utf8_path.h"
#include "core/rules/exit_targets.h"

namespace hexlor {
namespace {

namespace fs = std::filesystem;

bool IsMapName(const fs::path& path) {
  std::string extension = Utf8Text(path.extension());
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".map";
}

bool MapsUnder(const fs::path& folder, std::vector<std::string>& maps, std::string& problem) {
  std::vector<std::string> found;
  std::error_code code;
  fs::recursive_directory_iterator it(folder, code), end;
  for (; !code && it != end; it.increment(code)) {
    if (it->is_regular_file(code) && IsMapName(it->path())) found.push_back(Utf8Text(it->path()));
  }
  if (code) {
    problem = "cannot read the folder " + Utf8Text(folder) + ": " + code.message();
    return false;
  }
  std::sort(found.begin(), found.end());
  maps.insert(maps.end(), found.begin(), found.end());
  return true;
}

// Whether an image loads, asking the image set once per image id and once per tile.
class ImageAnswers {
 public:
  explicit ImageAnswers(CFrmSet& frames) : frames_(frames) {}
  bool operator()(bool tile, std::uint32_t image) {
    auto [answer, first] = answers_[tile ? 1 : 0].try_emplace(image, false);
    if (first) answer->second = tile ? frames_.TileImageLoads(image) : frames_.ObjectImageLoads(image);
    return answer->second;
  }

 private:
  CFrmSet& frames_;
  std::map<std::uint32_t, bool> answers_[2];
};

}  // namespace

bool FindMapFiles(const std::vector<std::string>& paths, std::vector<std::string>& maps,
                  std::string& problem) {
  for (const std::string& path : paths) {
    std::error_code code;
    if (fs::is_directory(Utf8Path(path), code)) {
      if (!MapsUnder(Utf8Path(path), maps, problem)) return false;
    } else if (fs::is_regular_file(Utf8Path(path), code)) {
      maps.push_back(path);
    } else {
      problem = path + " is neither a map file nor a folder";
      return false;
    }
  }
  return true;
}

std::vector<MapCheck> CheckMaps(const std::vector<std::string>& maps, Workspace& workspace,
                                unsigned workers,
                                const std::function<void(std::size_t, std::size_t)>& progress) {
  if (maps.empty()) return {};
  workspace.prototypes->LoadAll();
  const std::size_t scriptCount = workspace.lists ? workspace.lists->ScriptList().size() : 0;
  workers = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(maps.size())));
  NoProgress quiet;
  DrawingDeviceFactory noDevices;
  const MapList mapList = MapList::Load(workspace.gameLocation);
  std::vector<std::unique_ptr<Workspace>> own;
  std::vector<std::unique_ptr<ExitTargetMaps>> targets;
  for (unsigned i = 0; i < workers; ++i) {
    own.push_back(std::make_unique<Workspace>(workspace.gameLocation, workspace.log,
                                              workspace.prompts, quiet, noDevices));
    own.back()->prototypes = std::make_unique<CProSet>(workspace.prototypes->FrozenCopy());
    targets.push_back(std::make_unique<ExitTargetMaps>(*own.back()));
  }

  std::vector<MapCheck> checks(maps.size());
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::deque<std::size_t> done;
  auto work = [&](Workspace& mine, ExitTargetMaps& others) {
    ProblemSources sources;
    sources.scriptCount = scriptCount;
    sources.otherMaps = &others;
    for (std::size_t i = next++; i < maps.size(); i = next++) {
      checks[i] = CheckMapFile(maps[i], mine, mapList, sources);
      std::lock_guard<std::mutex> lock(mutex);
      done.push_back(i);
      finished.notify_one();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work, std::ref(*own[i]), std::ref(*targets[i]));

  std::unique_ptr<ImageAnswers> images;
  if (workspace.frames) images = std::make_unique<ImageAnswers>(*workspace.frames);
  for (std::size_t count = 1; count <= maps.size(); ++count) {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return !done.empty(); });
    const std::size_t i = done.front();
    done.pop_front();
    lock.unlock();
    if (images) CheckMapImages(checks[i], std::ref(*images));
    std::stable_sort(checks[i].problems.begin(), checks[i].problems.end(),
                     [](const MapProblem& a, const MapProblem& b) { return a.offset < b.offset; });
    if (progress) progress(count, maps.size());
  }
  for (std::thread& thread : threads) thread.join();
  return checks;
}

}  // namespace hexlor
