// Archive directory loading, name lookups and entry decompression.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <random>

#include "core/data/dat_archive.h"
#include "core/platform/file.h"
#include "writers/dat_writer.h"

namespace hexlor {
namespace {

// The process id keeps scratch archives of concurrent runs apart.
std::string ScratchPath(const std::string& name) {
  return "/tmp/hexlor-bench-" + std::to_string(::getpid()) + "-" + name;
}

// A newer-generation archive of 30 000 entries in 300 folders, written once.
const std::string& LargeArchive(std::vector<std::string>* names = nullptr) {
  static std::vector<std::string> allNames;
  // The lambda runs once, on the first call, filling allNames and writing the archive; later calls
  // reuse both.
  static const std::string path = [] {
    DatWriter writer(2);
    for (int folder = 0; folder < 300; ++folder) {
      for (int entry = 0; entry < 100; ++entry) {
        std::string name = "art\\critters\\group" + std::to_string(folder) + "\\hm" +
                           std::to_string(entry) + "aa.frm";
        // Every entry holds the single byte "x", so the archive's size is mostly its directory of
        // 30 000 names.
        writer.Add(name, "x", false);
        allNames.push_back(name);
      }
    }
    std::string error;
    const std::string target = ScratchPath("large.dat");
    writer.WriteTo(target, error);
    return target;
  }();
  // Copies all 30 000 names into the caller's vector on every call that asks for them.
  if (names != nullptr) *names = allNames;
  return path;
}

// Compressible bytes that look like game data: runs, repeats and some noise.
std::string GameLikeBytes(std::size_t size) {
  // The fixed seed makes every run produce the same bytes.
  std::mt19937 random(7);
  std::string data;
  data.reserve(size);
  while (data.size() < size) {
    // Kind 0 writes zeros, kind 1 a repeating cycle of 17 letters from 'a', kind 2 random bytes;
    // each run is 8 to 127 bytes long.
    const int kind = random() % 3;
    const std::size_t run = 8 + random() % 120;
    // The size check stops the last run early, so the result is exactly size bytes.
    for (std::size_t i = 0; i < run && data.size() < size; ++i) {
      data.push_back(kind == 0 ? '\0' : kind == 1 ? static_cast<char>('a' + i % 17)
                                                  : static_cast<char>(random()));
    }
  }
  return data;
}

const std::string& EntryData() {
  // 4 << 20 is 4 MiB, generated once and shared by the archive writers and the inflate floor.
  static const std::string data = GameLikeBytes(4 << 20);
  return data;
}

const std::string& CompressedArchive(int generation) {
  // One cached path per generation, so generation must be 0, 1 or 2; an empty path means that
  // archive has not been written yet.
  static std::string paths[3];
  std::string& path = paths[generation];
  if (path.empty()) {
    DatWriter writer(generation);
    writer.Add("maps\\big.map", EntryData(), true);
    std::string error;
    path = ScratchPath("entry" + std::to_string(generation) + ".dat");
    writer.WriteTo(path, error);
  }
  return path;
}

void BM_OpenArchive30000Entries(benchmark::State& state) {
  const std::string& path = LargeArchive();
  for (auto _ : state) {
    TDatFile archive(path);
    benchmark::DoNotOptimize(archive.IsReady());
  }
}
BENCHMARK(BM_OpenArchive30000Entries)->Unit(benchmark::kMillisecond);

void BM_LookupNames(benchmark::State& state) {
  std::vector<std::string> names;
  TDatFile archive(LargeArchive(&names));
  std::mt19937 random(3);
  // Shuffling keeps the lookups from following the order the names were added in.
  std::shuffle(names.begin(), names.end(), random);
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps at 30 000, so a long run cycles through the shuffled names again.
    benchmark::DoNotOptimize(archive.OpenEntry(names[i++ % names.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupNames);

void ReadWholeEntry(benchmark::State& state, int generation) {
  TDatFile archive(CompressedArchive(generation));
  std::vector<char> buffer(EntryData().size());
  for (auto _ : state) {
    // Reopening the entry in each iteration lets every read start again from its beginning.
    archive.OpenEntry("maps\\big.map");
    std::uint32_t got = 0;
    archive.ReadEntry(buffer.data(), static_cast<std::uint32_t>(buffer.size()), got);
    // The buffer is exactly the entry's size, so any smaller count means the entry did not
    // decompress whole.
    if (got != buffer.size()) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

void BM_LzssEntryRead4MiB(benchmark::State& state) { ReadWholeEntry(state, 1); }
BENCHMARK(BM_LzssEntryRead4MiB)->Unit(benchmark::kMillisecond);

void BM_ZlibEntryRead4MiB(benchmark::State& state) { ReadWholeEntry(state, 2); }
BENCHMARK(BM_ZlibEntryRead4MiB)->Unit(benchmark::kMillisecond);

// The floor for the zlib entry read: inflating the same bytes straight from memory.
void BM_DirectInflate4MiB(benchmark::State& state) {
  const std::string& data = EntryData();
  // compressBound gives the worst-case size; compress2 then shrinks packedSize to the real length,
  // which uncompress needs.
  uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
  std::vector<char> out(data.size());
  for (auto _ : state) {
    // Reset in each iteration because uncompress overwrites it with the bytes it produced.
    uLongf outSize = static_cast<uLongf>(out.size());
    uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
               reinterpret_cast<const Bytef*>(packed.data()), packedSize);
    benchmark::DoNotOptimize(outSize);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_DirectInflate4MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hexlor
