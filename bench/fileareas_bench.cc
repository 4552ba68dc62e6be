// The file-area tools on large real trees, each beside the Unix tool that
// does the same work, so the ratio shows in one report:
//   ScanTree over 20,000 directories, 5,000 lists skipped  vs  find -P -xdev
//   FindAreaDirectory of the last of 30,000 areas, in each syntax and
//   line end                                               vs  grep -c
//   CopyFile of 200 MB into a fresh target                vs  cp, the same
//   The import's loop over 400 lists (blocks, directories, list copies)
// The trees are made once under $TMPDIR and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileareas/area_lookup.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_import.h"
#include "fileareas/file_area_files.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
namespace dos = platform::dos;

constexpr int kAreas = 30000;
constexpr size_t kCopyBytes = 200u << 20;
constexpr int kImportLists = 400;

// The four kinds of filearea.ctl, by the benchmark's argument.
struct FileAreaCtl {
  const char* dir;  // the Maximus directory on drive C
  bool file_area;   // Maximus 3's syntax, else the older
  bool crlf;        // CR LF, else LF
  const char* name;
};
constexpr FileAreaCtl kFileAreaCtls[] = {
    {"MAX", false, true, "Area CR LF"},
    {"MAXLF", false, false, "Area LF"},
    {"MAX3", true, true, "FileArea CR LF"},
    {"MAX3LF", true, false, "FileArea LF"},
};

// One temporary directory for all trees: C is the BBS, F the CD.
struct Scene {
  std::string top;
  std::string c_root, f_root;
  Scene() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    top = pattern;
    c_root = top + "/c";
    f_root = top + "/f";
    fs::create_directories(c_root + "/MAX");
    fs::create_directories(c_root + "/DL");
    for (const FileAreaCtl& ctl : kFileAreaCtls)
      fs::create_directories(c_root + "/" + ctl.dir);
    MakeCd();
    MakeFileAreaCtl();
    // The lists of the import's loop, each of a CD's usual size.
    for (int list = 0; list < kImportLists; ++list) {
      const std::string dir = f_root + "/IMPORT/L" + std::to_string(list);
      fs::create_directories(dir);
      std::ofstream out(dir + "/FILES.BBS", std::ios::binary);
      for (int line = 0; line < 40; ++line)
        out << "FILE" << line << ".ZIP   Eine Datei der Liste " << list << "\r\n";
    }
    std::ofstream(c_root + "/BIG.ZIP", std::ios::binary) << std::string(kCopyBytes, 'z');
    std::string error;
    dos::Reset();
    if (!dos::ConfigureDrives("C=" + c_root + ";F=" + f_root, &error)) std::abort();
    platform::headless::Start();
    settings::ToolParameters().MaxDir = "C:\\MAX";
  }
  ~Scene() {
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
  // 20 x 10 x 100 leaves (20,220 directories); every second leaf holds a
  // list, 10,000 in all, and half of them (5,000) have a blank in their
  // name, so the scan lists them as skipped.
  void MakeCd() const {
    int leaf = 0;
    for (int a = 0; a < 20; ++a)
      for (int b = 0; b < 10; ++b)
        for (int c = 0; c < 100; ++c, ++leaf) {
          const std::string name = (leaf % 4 == 2 ? "L " : "L") + std::to_string(c);
          const std::string dir =
              f_root + "/D" + std::to_string(a) + "/S" + std::to_string(b) + "/" + name;
          fs::create_directories(dir);
          if (leaf % 2 == 0) std::ofstream(dir + "/FILES.BBS") << "X.ZIP  x\r\n";
        }
  }
  // One filearea.ctl per syntax and line end, each in a Maximus directory
  // of its own.
  void MakeFileAreaCtl() const {
    for (const FileAreaCtl& ctl : kFileAreaCtls) {
      std::ofstream out(c_root + "/" + ctl.dir + "/filearea.ctl", std::ios::binary);
      for (int n = 1; n <= kAreas; ++n) {
        const fileareas::AreaBlock block{
            static_cast<int16_t>(n),
            "NORMAL",
            "CD1\\D\\S\\L" + std::to_string(n) + "\\",
            "C:\\!MAXFILE\\" + std::to_string(n) + "\\FILES.BBS",
            "F:\\D\\S\\L\\",
            "C:\\MAX\\UPLOAD\\"};
        std::string text = ctl.file_area ? fileareas::FormatFileAreaBlock(block)
                                         : fileareas::FormatAreaBlock(block);
        if (!ctl.crlf) std::erase(text, '\r');
        out << text;
      }
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Runs a reference tool with its output thrown away (or written to
// `output`) and waits for it; false when the tool cannot be started (not
// installed).
bool Run(const std::vector<std::string>& arguments, const char* output = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid;
  const bool started =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status;
  return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) != 127;
}

// A reference benchmark's loop: the tool each iteration; a tool that is not
// there ends the benchmark with that said, instead of a figure.
void RunEach(benchmark::State& state, const std::vector<std::string>& arguments,
             const std::string& what, const char* output = "/dev/null") {
  state.SetLabel(what);
  for (auto _ : state)
    if (!Run(arguments, output)) {
      state.SkipWithError((arguments[0] + " not installed").c_str());
      break;
    }
}

void BM_ScanTree(benchmark::State& state) {
  TheScene();
  state.SetLabel("ratio <= 1.2");
  for (auto _ : state) {
    fileareas::StartScanList();
    fileareas::ScanTree("F:\\", "files.bbs");
    fileareas::EndScanList();
  }
}
BENCHMARK(BM_ScanTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanTreeReferenceFind(benchmark::State& state) {
  RunEach(state, {"find", "-P", TheScene().f_root, "-xdev", "-iname", "files.bbs"},
          "find -P DIR -xdev -iname files.bbs");
}
BENCHMARK(BM_ScanTreeReferenceFind)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindAreaDirectory(benchmark::State& state) {
  TheScene();
  const FileAreaCtl& ctl = kFileAreaCtls[state.range(0)];
  state.SetLabel("ratio <= 1.5");
  settings::ToolParameters().MaxDir = std::string("C:\\") + ctl.dir;
  fileareas::AreaPlace place;
  for (auto _ : state) {
    if (fileareas::FindAreaDirectory(kAreas, &place) != fileareas::AreaLookup::kFound)
      std::abort();
    benchmark::DoNotOptimize(place);
  }
  settings::ToolParameters().MaxDir = "C:\\MAX";
}
BENCHMARK(BM_FindAreaDirectory)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// grep's count written to a file: to /dev/null GNU grep would stop at the
// first match.
void BM_FindAreaDirectoryReferenceGrep(benchmark::State& state) {
  const Scene& scene = TheScene();
  const FileAreaCtl& ctl = kFileAreaCtls[state.range(0)];
  const std::string count = scene.top + "/grep-count";
  RunEach(state,
          {"grep", "-c", "Area " + std::to_string(kAreas),
           scene.c_root + "/" + ctl.dir + "/filearea.ctl"},
          std::string("grep -c KEY filearea.ctl > FILE (") + ctl.name + ")",
          count.c_str());
}
BENCHMARK(BM_FindAreaDirectoryReferenceGrep)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both copies go to a target that is not there: overwriting one would add
// the freeing of its blocks, which cp pays in its truncation and CopyFile
// in its rename, and hide what the copy itself costs. The removal is
// outside the time.
void RemoveTarget(benchmark::State& state, const std::string& path) {
  state.PauseTiming();
  std::error_code ignored;
  fs::remove(path, ignored);
  state.ResumeTiming();
}

void BM_CopyFile(benchmark::State& state) {
  const Scene& scene = TheScene();
  state.SetLabel("ratio <= 1.3");
  for (auto _ : state) {
    RemoveTarget(state, scene.c_root + "/DL/BIG.ZIP");
    fileareas::CopyFile("C:\\BIG.ZIP", "C:\\DL\\BIG.ZIP");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loop alone, as MakeCdAreas runs it after the dialogue: each
// iteration on an emptied filearea.ctl and list directory.
void BM_ImportAreas(benchmark::State& state) {
  const Scene& scene = TheScene();
  state.SetLabel("report");
  std::vector<std::string> directories;
  for (int list = 0; list < kImportLists; ++list)
    directories.push_back("F:\\IMPORT\\L" + std::to_string(list) + "\\");
  fileareas::SharedAnswers answers;
  answers.first_area = 100;
  answers.info_prefix = "CD";
  answers.access = "NORMAL";
  answers.upload_path = "C:\\MAX\\UPLOAD\\";
  settings::ToolParameters().CdListDir = "C:\\CDL";
  // A BBS of its own, so that the 30,000 areas of the look-up stay as they
  // are and the import appends to a sysop's usual filearea.ctl.
  settings::ToolParameters().MaxDir = "C:\\IMPMAX";
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    fs::remove_all(scene.c_root + "/CDL", ignored);
    fs::create_directories(scene.c_root + "/CDL");
    fs::create_directories(scene.c_root + "/IMPMAX");
    std::ofstream(scene.c_root + "/IMPMAX/filearea.ctl", std::ios::binary)
        << "Area 1\r\n    FileInfo  Uploads\r\nEnd Area\r\n";
    state.ResumeTiming();
    fileareas::MakeCdAreas(directories, answers);
  }
  settings::ToolParameters().MaxDir = "C:\\MAX";
}
BENCHMARK(BM_ImportAreas)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFileReferenceCp(benchmark::State& state) {
  const Scene& scene = TheScene();
  state.SetLabel("cp into a fresh target");
  const std::vector<std::string> arguments = {"cp", scene.c_root + "/BIG.ZIP",
                                              scene.c_root + "/DL/CP.ZIP"};
  for (auto _ : state) {
    RemoveTarget(state, arguments[2]);
    if (!Run(arguments)) {
      state.SkipWithError("cp not installed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_CopyFileReferenceCp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
