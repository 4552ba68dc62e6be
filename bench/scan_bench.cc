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
#include <spawn.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileareas/cd_import.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
namespace dos = platform::dos;

struct Scene {
  std::string top, c_root, g_root;
  Scene() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-scan-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    top = pattern;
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

void BM_ScanFilesReferenceFind(benchmark::State& state) {
  const std::string root = TheScene().g_root;
  std::vector<std::string> arguments = {"find",  "-P",     root,
                                        "-xdev", "-iname", "files.bbs"};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // find writes its lines to a file, as the scan writes cdfiles.dat.
  const std::string out = TheScene().top + "/find.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  state.SetLabel("find -P DIR -xdev -iname files.bbs > FILE");
  for (auto _ : state) {
    pid_t pid;
    int status;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 127) {
      state.SkipWithError("find not installed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_ScanFilesReferenceFind)->Unit(benchmark::kMillisecond)->UseRealTime();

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
