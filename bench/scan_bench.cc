// The CD-ROM scan on a tree shaped like a real disc: 2,000 lower-case
// directories of ten files each (20,000 files), a files.bbs in every
// second one. Two figures, each with its reference:
//   ScanTree  vs  find -P DIR -xdev -iname files.bbs          (ratio 1.0)
//   ScanTree  vs  a lean walk written here: openat, getdents64 and d_type,
//                 no stat at all, the least any walk can do    (ratio 1.5)
// The old benchmark tree had one file per directory, which hid a stat per
// entry; here the files outnumber the directories ten to one.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/tool_benchmarks.h"
#include "fileareas/cd_scan.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

namespace {
namespace fs = std::filesystem;
namespace dos = platform::dos;

std::vector<std::string> Find(const std::string& root);

struct Scene {
  std::string top, c_root, g_root;
  std::optional<double> find_start;  // find on an empty directory
  Scene() {
    top = bench::MadeTemporaryDirectory("scan-bench");
    c_root = top + "/c";
    g_root = top + "/g";
    fs::create_directories(c_root + "/MAX");
    int leaf = 0;
    for (int a = 0; a < 20; ++a)
      for (int b = 0; b < 100; ++b, ++leaf) {
        const std::string dir =
            g_root + "/disk" + std::to_string(a) + "/prog" + std::to_string(b);
        fs::create_directories(dir);
        for (int f = 0; f < 10; ++f) {
          const std::string name =
              f == 0 && leaf % 2 == 0 ? "files.bbs" : "file" + std::to_string(f) + ".zip";
          std::ofstream(dir + "/" + name) << "x";
        }
      }
    std::string error;
    dos::Reset();
    if (!dos::ConfigureDrives("C=" + c_root + ";G=" + g_root, &error)) std::abort();
    platform::headless::Start();
    settings::ToolParameters().MaxDir = "C:\\MAX";
    settings::TrustMaxDirDrive();
    fs::create_directories(top + "/empty");
    find_start = bench::StartSeconds(Find(top + "/empty"), top + "/find.out");
  }
  ~Scene() {
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Scan() {
  fileareas::StartScanList();
  fileareas::ScanTree("G:\\", "files.bbs");
  fileareas::EndScanList();
}

void BM_ScanFiles(benchmark::State& state) {
  TheScene();
  state.SetLabel("ratio <= 1.0");
  for (auto _ : state) Scan();
}
BENCHMARK(BM_ScanFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// find writes its lines to a file, as the scan writes cdfiles.dat.
std::vector<std::string> Find(const std::string& root) {
  return {"find", "-P", root, "-xdev", "-iname", "files.bbs"};
}

void BM_ScanFilesReferenceFind(benchmark::State& state) {
  const Scene& scene = TheScene();
  bench::RunToolEach(state, Find(scene.g_root), scene.top + "/find.out",
                     "find -P DIR -xdev -iname files.bbs > FILE; its start included");
}
BENCHMARK(BM_ScanFilesReferenceFind)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scan beside find less the time find takes to start on an empty
// directory: what find's walk alone costs.
void BM_ScanFilesStartApart(benchmark::State& state) {
  TheScene();
  state.SetLabel("ratio <= 1.0");
  for (auto _ : state) Scan();
}
BENCHMARK(BM_ScanFilesStartApart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanFilesStartApartReferenceFind(benchmark::State& state) {
  const Scene& scene = TheScene();
  if (!scene.find_start) {
    state.SkipWithError("find not installed");
    return;
  }
  bench::RunToolEach(state, Find(scene.g_root), scene.top + "/find.out",
                     "find as above; less its start", scene.find_start);
}
BENCHMARK(BM_ScanFilesStartApartReferenceFind)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// find's start: its run over an empty directory, a figure of its own.
void BM_ProcessStartFind(benchmark::State& state) {
  const Scene& scene = TheScene();
  bench::RunToolEach(state, Find(scene.top + "/empty"), scene.top + "/find.out",
                     "report");
}
BENCHMARK(BM_ProcessStartFind)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanFilesBesideWalk(benchmark::State& state) {
  TheScene();
  state.SetLabel("ratio <= 1.5");
  for (auto _ : state) Scan();
}
BENCHMARK(BM_ScanFilesBesideWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a walk can do: each directory opened relative to its parent,
// listed with getdents64, its entries told apart by d_type alone.
int LeanWalk(int parent, const char* name) {
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  int found = 0;
  alignas(dirent64) char buffer[16384];
  std::vector<std::string> below;
  for (;;) {
    const ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (entry->d_name[0] == '.') continue;
      if (entry->d_type == DT_DIR)
        below.emplace_back(entry->d_name);
      else if (strcasecmp(entry->d_name, "files.bbs") == 0)
        ++found;
    }
  }
  for (const std::string& sub : below) found += LeanWalk(fd, sub.c_str());
  close(fd);
  return found;
}

void BM_ScanFilesBesideWalkReferenceGetdents(benchmark::State& state) {
  const std::string root = TheScene().g_root;
  state.SetLabel("lean getdents64 walk by d_type");
  for (auto _ : state) benchmark::DoNotOptimize(LeanWalk(AT_FDCWD, root.c_str()));
}
BENCHMARK(BM_ScanFilesBesideWalkReferenceGetdents)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
