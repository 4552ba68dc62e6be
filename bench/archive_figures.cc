// The descriptions archives carry, and adopt:
//   - reading the FILE_ID.DIZ of 1,000 ZIP files of 1 MB each (the DIZ
//     behind a member of 1 MB, as zip -z and later additions leave it),
//     per file, beside bsdtar -xOf FILE FILE_ID.DIZ per file with its start
//     (the same on a ZIP that holds the DIZ alone) taken out (ratio 1.2);
//   - caldern-areas adopt of 10,000 files that are no archives into an
//     empty list, beside find over the same directory and wc -l of what it
//     prints, with their start and without it (ratio 2).
// Each time is the median of five runs (bsdtar: of its runs, file by
// file). Output: one line per figure, tab-separated: name, value, unit,
// reference, aim, what the reference is.
#include <archive.h>
#include <archive_entry.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "areas/archive_description.h"
#include "areas/run.h"
#include "bench/reference_tools.h"
#include "platform/dos/dos.h"

namespace {
namespace fs = std::filesystem;

constexpr int kRuns = 5;
constexpr int kArchives = 1000;
constexpr int kFiles = 10000;

// A ZIP of a stored member of `payload` bytes and then the DIZ.
void WriteZip(const std::string& path, size_t payload) {
  struct archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  archive_write_set_format_option(writer, "zip", "compression", "store");
  if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK) std::abort();
  auto member = [&](const char* name, const std::string& bytes) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name);
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(writer, entry);
    archive_write_data(writer, bytes.data(), bytes.size());
    archive_entry_free(entry);
  };
  if (payload > 0) member("PROGRAM.EXE", std::string(payload, 'p'));
  member("FILE_ID.DIZ", "Ein Werkzeug fuer DOS\r\n  zweite Zeile\r\n  dritte Zeile\r\n");
  archive_write_close(writer);
  archive_write_free(writer);
}

template <typename Work>
double Seconds(
    Work work, const std::function<void()>& before = [] {}) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    before();
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return bench::Median(times);
}

void DizFigures(const std::string& top) {
  fs::create_directories(top + "/ZIPS");
  std::vector<std::string> names;
  for (int n = 0; n < kArchives; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "T%04d.ZIP", n);
    names.push_back(name);
    WriteZip(top + "/ZIPS/" + name, 1 << 20);
  }
  WriteZip(top + "/ALONE.ZIP", 0);
  std::string error;
  platform::dos::Reset();
  if (!platform::dos::ConfigureDrives("C=" + top, &error)) std::abort();
  const double ours = Seconds([&] {
    for (const std::string& name : names) {
      areas::ArchiveDescription description;
      if (areas::ReadArchiveDescription("C:\\ZIPS\\" + name, &description) != 0 ||
          description.lines.size() != 3)
        std::abort();
    }
  });
  const std::string out = top + "/bsdtar.out";
  std::vector<double> runs;
  for (const std::string& name : names)
    if (const auto run = bench::TimeTool(
            {"bsdtar", "-xOf", top + "/ZIPS/" + name, "FILE_ID.DIZ"}, out))
      runs.push_back(*run);
  const std::optional<double> start =
      bench::StartSeconds({"bsdtar", "-xOf", top + "/ALONE.ZIP", "FILE_ID.DIZ"}, out);
  const double per_file = ours / kArchives * 1e6;
  if (runs.size() == names.size() && start) {
    bench::Figure("archive DIZ per file (1,000 ZIP of 1 MB) start apart", per_file, "us",
                  (bench::Median(runs) - *start) * 1e6, "ratio <= 1.2",
                  "bsdtar -xOf FILE FILE_ID.DIZ > FILE per file, less its start on a ZIP "
                  "of the DIZ alone");
    bench::Figure("process start: bsdtar", *start * 1e3, "ms", std::nullopt, "report",
                  "bsdtar -xOf on a ZIP of the DIZ alone, median");
  } else {
    bench::Figure("archive DIZ per file (1,000 ZIP of 1 MB) start apart", per_file, "us",
                  std::nullopt, "ratio <= 1.2", "bsdtar not installed");
  }
}

void AdoptFigures(const std::string& top) {
  fs::create_directories(top + "/MAX/AREA");
  std::ofstream(top + "/CALDERN.PAR") << "DOS\r\nVI\r\nC:\\MAX\r\nC:\\CDFILES\r\n";
  std::ofstream(top + "/MAX/filearea.ctl")
      << "FileArea 1\n\tACS\tNormal\n\tDownload\tArea\\\nEnd FileArea\n";
  for (int n = 0; n < kFiles; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.TXT", n);
    std::ofstream(top + "/MAX/AREA/" + name) << "x";
  }
  std::string error;
  platform::dos::Reset();
  if (!platform::dos::ConfigureDrives("C=" + top, &error)) std::abort();
  const std::string list = top + "/MAX/AREA/FILES.BBS";
  const double ours = Seconds(
      [] {
        areas::Output output;
        if (areas::RunOnDrives({"adopt"}, &output) != 0) std::abort();
      },
      [&] { std::ofstream(list, std::ios::trunc); });
  fs::create_directories(top + "/EMPTY");
  const std::string script = "find \"$1\" | wc -l > \"$2\"";
  const std::string out = top + "/find.out";
  bool ran = true;
  const double reference = Seconds([&] {
    ran = ran && bench::RunTool({"sh", "-c", script, "sh", top + "/MAX/AREA", out}, out);
  });
  const std::optional<double> start =
      bench::StartSeconds({"sh", "-c", script, "sh", top + "/EMPTY", out}, out);
  const std::string what = "find DIR | wc -l > FILE over the same directory";
  if (ran && start) {
    bench::Figure("areas adopt (10,000 files)", ours * 1e3, "ms", reference * 1e3,
                  "ratio <= 2", what + "; their start included");
    bench::Figure("areas adopt (10,000 files) start apart", ours * 1e3, "ms",
                  (reference - *start) * 1e3, "ratio <= 2", what + "; less their start");
  } else {
    bench::Figure("areas adopt (10,000 files)", ours * 1e3, "ms", std::nullopt,
                  "ratio <= 2", "find or wc not there");
  }
}

}  // namespace

int main() {
  const std::string top = bench::MadeTemporaryDirectory("archive-bench");
  DizFigures(top);
  AdoptFigures(top);
  std::error_code ignored;
  fs::remove_all(top, ignored);
  return 0;
}
