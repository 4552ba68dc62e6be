// Resolving DOS paths to host paths, beside a plain stat of the host path:
// 100,000 paths into a tree five directories deep, in two figures apart
// (a mix of both would hide what the wrong case costs):
//   - spelled as the host spells them: one stat at best;
//   - in capitals, as typed answers come: no name matches exactly, so the
//     directories on the way are looked through for a case variant.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace {
namespace fs = std::filesystem;
namespace dos = platform::dos;

constexpr int kLevels = 5;
constexpr int kFanOut = 4;  // 4^5 = 1024 directories at the bottom
constexpr int kFilesPerDirectory = 8;
constexpr int kPaths = 100000;

struct Tree {
  std::string top;
  std::vector<std::string> exact_paths;  // as the host spells them
  std::vector<std::string> upper_paths;  // the same in capitals
  std::vector<std::string> upper_last;   // only the file's name in capitals
  std::vector<std::string> host_paths;   // the same files on the host

  Tree() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-dos-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    top = pattern;
    // Every directory has mixed-case names, so capitals never match exactly.
    std::vector<std::string> files;  // relative, '/' separated
    Make("", 0, &files);
    std::string error;
    dos::Reset();
    if (!dos::ConfigureDrives("C=" + top, &error)) std::abort();
    unsigned seed = 12345;
    for (int i = 0; i < kPaths; ++i) {
      seed = seed * 1103515245u + 12345u;
      const std::string& relative = files[(seed >> 8) % files.size()];
      std::string dos_path = "C:\\" + relative;
      for (char& c : dos_path)
        if (c == '/') c = '\\';
      upper_paths.push_back(platform::cp437::UpperAscii(dos_path));
      const size_t last = dos_path.rfind('\\') + 1;
      upper_last.push_back(dos_path.substr(0, last) +
                           platform::cp437::UpperAscii(dos_path.substr(last)));
      exact_paths.push_back(dos_path);
      host_paths.push_back(top + "/" + relative);
    }
  }
  ~Tree() {
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }

  void Make(const std::string& relative, int level, std::vector<std::string>* files) {
    fs::create_directories(top + "/" + relative);
    if (level == kLevels) {
      for (int f = 0; f < kFilesPerDirectory; ++f) {
        std::string file = relative + "File" + std::to_string(f) + ".Bbs";
        std::ofstream(top + "/" + file) << "x";
        files->push_back(file);
      }
      return;
    }
    for (int d = 0; d < kFanOut; ++d)
      Make(relative + "Dir" + std::to_string(level) + static_cast<char>('a' + d) + "/",
           level + 1, files);
  }
};

Tree& TheTree() {
  static Tree tree;
  return tree;
}

// The paths are resolved as one operation (a batch of caldern-areas). A
// path in another case than the disc's is looked at name by name, a stat
// and at most one listing each: tens of microseconds, which no dialogue
// shows and a batch pays once per directory.
void Resolve(benchmark::State& state, const std::vector<std::string>& paths,
             const char* aim) {
  state.SetLabel(aim);
  dos::OperationScope operation;
  size_t i = 0;
  std::string host;
  for (auto _ : state) {
    if (dos::Resolve(paths[i], &host) != dos::kOk) state.SkipWithError("miss");
    benchmark::DoNotOptimize(host);
    i = (i + 1) % paths.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void Stat(benchmark::State& state) {
  Tree& tree = TheTree();
  state.SetLabel("stat() of the host path");
  size_t i = 0;
  struct stat info;
  for (auto _ : state) {
    if (::stat(tree.host_paths[i].c_str(), &info) != 0) state.SkipWithError("miss");
    benchmark::DoNotOptimize(info);
    i = (i + 1) % tree.host_paths.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ResolveExactCase(benchmark::State& state) {
  Resolve(state, TheTree().exact_paths, "ratio <= 3");
}
BENCHMARK(BM_ResolveExactCase)->Iterations(kPaths)->UseRealTime();
void BM_ResolveExactCaseReferenceStat(benchmark::State& state) {
  Stat(state);
}
BENCHMARK(BM_ResolveExactCaseReferenceStat)->Iterations(kPaths)->UseRealTime();

void BM_ResolveWrongCase(benchmark::State& state) {
  Resolve(state, TheTree().upper_paths, "<= 60000");
}
BENCHMARK(BM_ResolveWrongCase)->Iterations(kPaths)->UseRealTime();
void BM_ResolveWrongCaseReferenceStat(benchmark::State& state) {
  Stat(state);
}
BENCHMARK(BM_ResolveWrongCaseReferenceStat)->Iterations(kPaths)->UseRealTime();

// The commonest wrong case: the directories as the host spells them, the
// file's name typed in capitals (FILES.BBS for files.bbs).
void BM_ResolveWrongLastName(benchmark::State& state) {
  Resolve(state, TheTree().upper_last, "<= 60000");
}
BENCHMARK(BM_ResolveWrongLastName)->Iterations(kPaths)->UseRealTime();
void BM_ResolveWrongLastNameReferenceStat(benchmark::State& state) {
  Stat(state);
}
BENCHMARK(BM_ResolveWrongLastNameReferenceStat)->Iterations(kPaths)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
