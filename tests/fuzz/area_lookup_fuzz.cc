// FindAreaDirectory over any filearea.ctl: Maximus's own control file, which
// the sysop edits by hand, and to which the CD-ROM import appends blocks.
//
// The input is an area number (two bytes), the file's bytes up to a byte
// FFh, then a ListPath and an UploadPath for a block appended to it.
//
// Properties: the directory is MaxDir, a backslash and at most 55 characters
// taken by the rule (the last line holding "Area N" not followed by a
// digit; its fourth following line from column 25); no area found gives an
// empty directory; a block appended by WriteAreaBlock is found again with
// its FileList column, and the file before it is kept, an end mark 1Ah being
// written over.
#include <cstdint>
#include <string>
#include <vector>

#include "fileareas/file_area_files.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/program_end.h"
#include "shell/tool_parameters.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace dos = platform::dos;

bool Holds(std::string_view line, std::string_view key) {
  for (size_t at = 0; at + key.size() <= line.size(); ++at) {
    if (line.substr(at, key.size()) != key) continue;
    const size_t after = at + key.size();
    if (after == line.size() || line[after] < '0' || line[after] > '9') return true;
  }
  return false;
}

// The rule: reading past the end gives empty lines, and the four lines after
// a match are read over without being tested.
bool Model(std::string_view bytes, int16_t number, std::string* directory) {
  const std::vector<std::string> lines = fuzz::TextLines(bytes, 79);
  const std::string key = "Area " + std::to_string(number);
  bool found = false;
  for (size_t i = 0; i < lines.size();) {
    if (!Holds(lines[i++], key)) continue;
    const std::string fourth = i + 3 < lines.size() ? lines[i + 3] : "";
    *directory = "C:\\MAX\\" + (fourth.size() > 24 ? fourth.substr(24, 55) : "");
    found = true;
    i += 4;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const int16_t number = input.Int16();
  const std::string ctl = input.Until('\xFF');
  const std::string list_path = input.Until('\xFF');
  const std::string upload_path = input.Rest();

  fuzz::Drives& drives = fuzz::Drives::Get();
  drives.Clear();
  drives.WriteFile('C', "MAX/filearea.ctl", ctl);
  platform::headless::Start();
  platform::ThrowOnEnd();
  shell::ResetToolParameters();
  shell::ToolParameters().MaxDir = "C:\\MAX";

  std::string directory = "untouched";
  std::string expected;
  const bool found = fileareas::FindAreaDirectory(number, &directory);
  const bool expected_found = Model(ctl, number, &expected);
  const std::string shown = fuzz::Shown(ctl.substr(0, 400));
  FUZZ_REQUIRE(found == expected_found, "an area is found where the rule finds one",
               shown);
  if (found) {
    FUZZ_REQUIRE(directory == expected, "the directory follows the rule",
                 shown + " gave " + fuzz::Shown(directory));
    FUZZ_REQUIRE(directory.size() <= 7 + 55, "the directory holds at most 55 characters");
  } else {
    FUZZ_REQUIRE(directory.empty(), "no area gives an empty directory");
  }

  // A block appended the import's way is found again. The field values keep
  // no control character, so the block keeps its nine lines.
  fileareas::AreaBlock block{number, "NORMAL", "CD1\\", list_path, "F:\\", upload_path};
  dos::File file;
  FUZZ_REQUIRE(dos::OpenForAppend("C:\\MAX\\filearea.ctl", &file) == dos::kOk,
               "filearea.ctl opens for appending");
  fileareas::WriteAreaBlock(file, block);
  dos::Close(file);
  const std::string after = drives.ReadFile('C', "MAX/filearea.ctl");
  const std::string kept =
      ctl.substr(0, ctl.find('\x1A', ctl.size() > 128 ? ctl.size() - 128 : 0));
  FUZZ_REQUIRE(after.compare(0, kept.size(), kept) == 0,
               "appending keeps the file before the end mark", shown);
  // The block goes out with the file's first line end, CR LF where it has none.
  const size_t first_end = kept.find_first_of("\r\n");
  std::string line_end = "\r\n";
  if (first_end != std::string::npos && kept[first_end] == '\n') line_end = "\n";
  if (first_end != std::string::npos && kept[first_end] == '\r' &&
      kept.compare(first_end, 2, "\r\n") != 0)
    line_end = "\r";
  const std::string block_end = "End Area" + line_end + line_end;
  FUZZ_REQUIRE(after.size() > kept.size() + 9 * line_end.size() &&
                   after.compare(after.size() - block_end.size(), block_end.size(),
                                 block_end) == 0,
               "the block is appended whole", fuzz::Shown(after.substr(kept.size())));

  // The lookup follows the rule over the longer file too; and where no line
  // before the block names the area (whose following lines would swallow the
  // block's own area line), nothing hides the block and its Upload line does
  // not name the area again, the block's FileList column is the directory.
  const bool found_after = fileareas::FindAreaDirectory(number, &directory);
  FUZZ_REQUIRE(found_after == Model(after, number, &expected) && expected == directory,
               "the lookup follows the rule after an append", fuzz::Shown(directory));
  const std::string key = "Area " + std::to_string(number);
  // The block's values hold no control character: they stand as blanks.
  const auto blanked = [](std::string text) {
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
  };
  const std::string upload_line =
      "         Upload          " + blanked(upload_path.substr(0, 255));
  // An end mark before the last 128 bytes hides the rest of the file from
  // every reader, as on DOS; the append goes behind it all the same.
  const bool hidden = ctl.find('\x1A') < (ctl.size() > 128 ? ctl.size() - 128 : 0);
  if (!expected_found && !hidden && !Holds(upload_line.substr(0, 79), key)) {
    FUZZ_REQUIRE(found_after, "an appended area is found", shown);
    FUZZ_REQUIRE(directory == "C:\\MAX\\ " + blanked(list_path.substr(0, 54)),
                 "an appended area's directory is its FileList column",
                 fuzz::Shown(directory));
  }
  platform::SetEndHook(nullptr);
  return 0;
}
