// The file-area tools on large real trees, each beside the Unix tool that
// does the same work, so the ratio shows in one report:
//   ScanTree over 20,000 directories, 5,000 lists skipped  vs  find -P -xdev
//   CopyFile of 200 MB into a fresh target                vs  cp, the same,
//                                              with its start and without it
//   The import's loop over 400 lists (blocks, directories, list copies)
// (The upload's look-up beside grep: bench/lookup_figures.cc.)
// The trees are made once under $TMPDIR and removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/tool_benchmarks.h"
#include "fileareas/cd_areas.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_scan.h"
#include "fileareas/copy_file.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

namespace {
namespace fs = std::filesystem;
namespace dos = platform::dos;

constexpr size_t kCopyBytes = 200u << 20;
constexpr int kImportLists = 400;

// One temporary directory for all trees: C is the BBS, F the CD.
struct Scene {
  std::string top;
  std::string c_root, f_root;
  Scene() {
    top = bench::MadeTemporaryDirectory("bench");
    c_root = top + "/c";
    f_root = top + "/f";
    fs::create_directories(c_root + "/MAX");
    fs::create_directories(c_root + "/DL");
    MakeCd();
    // The lists of the import's loop, each of a CD's usual size.
    for (int list = 0; list < kImportLists; ++list) {
      const std::string dir = f_root + "/IMPORT/L" + std::to_string(list);
      fs::create_directories(dir);
      std::ofstream out(dir + "/FILES.BBS", std::ios::binary);
      for (int line = 0; line < 40; ++line)
        out << "FILE" << line << ".ZIP   Eine Datei der Liste " << list << "\r\n";
    }
    std::ofstream(c_root + "/BIG.ZIP", std::ios::binary) << std::string(kCopyBytes, 'z');
    std::ofstream(top + "/EMPTY", std::ios::binary);
    fs::create_directories(top + "/empty");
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
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Scan() {
  fileareas::StartScanList();
  fileareas::ScanTree("F:\\", "files.bbs");
  fileareas::EndScanList();
}

void BM_ScanTree(benchmark::State& state) {
  TheScene();
  state.SetLabel("ratio <= 1.2");
  for (auto _ : state) Scan();
}
BENCHMARK(BM_ScanTree)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::string> Find(const std::string& root) {
  return {"find", "-P", root, "-xdev", "-iname", "files.bbs"};
}

void BM_ScanTreeReferenceFind(benchmark::State& state) {
  const Scene& scene = TheScene();
  bench::RunToolEach(state, Find(scene.f_root), scene.top + "/find.out",
                     "find -P DIR -xdev -iname files.bbs > FILE; its start included");
}
BENCHMARK(BM_ScanTreeReferenceFind)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scan beside find less its start (find on an empty directory).
void BM_ScanTreeStartApart(benchmark::State& state) {
  TheScene();
  state.SetLabel("ratio <= 1.2");
  for (auto _ : state) Scan();
}
BENCHMARK(BM_ScanTreeStartApart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanTreeStartApartReferenceFind(benchmark::State& state) {
  const Scene& scene = TheScene();
  const std::optional<double> start =
      bench::StartSeconds(Find(scene.top + "/empty"), scene.top + "/find.out");
  if (!start) {
    state.SkipWithError("find not installed");
    return;
  }
  bench::RunToolEach(state, Find(scene.f_root), scene.top + "/find.out",
                     "find as above; less its start", start);
}
BENCHMARK(BM_ScanTreeStartApartReferenceFind)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Both copies go to a target that is not there: overwriting one would add
// the freeing of its blocks, which cp pays in its truncation and CopyFile
// in its rename, and hide what the copy itself costs. The removal is
// outside the time, and so is the writing back of what is still unwritten
// (the source just made, a copy of another benchmark): a copy would
// otherwise wait for the disk on another's behalf.
void Fresh(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  ::sync();
}

void RemoveTarget(benchmark::State& state, const std::string& path) {
  state.PauseTiming();
  Fresh(path);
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
  // A BBS of its own, whose filearea.ctl is a sysop's usual one.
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

std::vector<std::string> Cp(const Scene& scene) {
  return {"cp", scene.c_root + "/BIG.ZIP", scene.c_root + "/DL/CP.ZIP"};
}

void BM_CopyFileReferenceCp(benchmark::State& state) {
  const Scene& scene = TheScene();
  const std::vector<std::string> arguments = Cp(scene);
  bench::RunToolEach(state, arguments, "/dev/null", "cp into a fresh target",
                     std::nullopt, [&] { Fresh(arguments[2]); });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_CopyFileReferenceCp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same copy beside cp less cp's start (cp of an empty file).
void BM_CopyFileStartApart(benchmark::State& state) {
  const Scene& scene = TheScene();
  state.SetLabel("ratio <= 1.3");
  for (auto _ : state) {
    RemoveTarget(state, scene.c_root + "/DL/BIG.ZIP");
    fileareas::CopyFile("C:\\BIG.ZIP", "C:\\DL\\BIG.ZIP");
  }
}
BENCHMARK(BM_CopyFileStartApart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFileStartApartReferenceCp(benchmark::State& state) {
  const Scene& scene = TheScene();
  const std::vector<std::string> arguments = Cp(scene);
  const std::optional<double> start = bench::StartSeconds(
      {"cp", scene.top + "/EMPTY", scene.top + "/EMPTY.CP"}, "/dev/null");
  if (!start) {
    state.SkipWithError("cp not installed");
    return;
  }
  bench::RunToolEach(state, arguments, "/dev/null", "cp as above; less its start", start,
                     [&] { Fresh(arguments[2]); });
}
BENCHMARK(BM_CopyFileStartApartReferenceCp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// cp's start: the copy of an empty file, a figure of its own.
void BM_ProcessStartCp(benchmark::State& state) {
  const Scene& scene = TheScene();
  bench::RunToolEach(state, {"cp", scene.top + "/EMPTY", scene.top + "/EMPTY.CP"},
                     "/dev/null", "report");
}
BENCHMARK(BM_ProcessStartCp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
