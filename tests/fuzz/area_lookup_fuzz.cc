// FindAreaDirectory over any filearea.ctl: Maximus's own control file, which
// the sysop edits by hand, and to which the CD-ROM import appends blocks.
//
// The input is an area number (two bytes), the file's bytes up to a byte
// FFh, then a ListPath and an UploadPath for a block appended to it.
//
// Properties: the area found is the one a model written from the BBS's
// rules finds (the first block whose number word is the number; its last
// Download and FileList, as the compiler keeps them, resolved against MaxDir); a
// directory found is an absolute DOS path ending in a backslash without control
// characters; a block appended by WriteAreaBlock is found again when no block before it
// has the number, and the file before it is kept, an end mark 1Ah being
// written over.
#include <cstdint>
#include <string>
#include <vector>

#include "fileareas/area_block.h"
#include "fileareas/area_blocks.h"
#include "fileareas/area_lookup.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace dos = platform::dos;
using fileareas::AreaLookup;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool Header(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  return !words.empty() && words[0][0] != '%' && words[0][0] != ';' &&
         (Lower(words[0]) == "area" || Lower(words[0]) == "filearea");
}

// The rule, written apart from the reader: the first header line whose
// second word is the number; its statements up to an End line or the next
// header; a value is the rest of the line cut at % or ;, without the blanks
// and tabs around it. `certain` is false where a line of the block is longer
// than the reader keeps (its value then is not whole).
struct Expected {
  AreaLookup result = AreaLookup::kNoArea;
  bool certain = true;
  bool has_download = false, has_list = false;
  std::string download, list;
};

std::string Resolved(const std::string& value) {
  if (value.size() >= 2 && value[1] == ':' &&
      ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z')))
    return value;
  if (!value.empty() && (value[0] == '\\' || value[0] == '/')) return "C:" + value;
  return "C:\\MAX\\" + value;
}

bool HasControl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

Expected Model(std::string_view bytes, int16_t number) {
  Expected expected;
  const std::vector<std::string> lines = fuzz::TextLines(bytes, bytes.size() + 1);
  size_t at = 0;
  for (; at < lines.size(); ++at) {
    const std::vector<std::string> words = Words(lines[at]);
    if (Header(lines[at]) && words.size() > 1 && words[1] == std::to_string(number))
      break;
  }
  if (at == lines.size()) return expected;
  for (++at; at < lines.size() && !Header(lines[at]); ++at) {
    if (lines[at].size() > fileareas::kAreaLineLimit) expected.certain = false;
    const std::string line = lines[at].substr(0, lines[at].find_first_of("%;"));
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (Lower(words[0]) == "end") break;
    size_t begin = line.find_first_not_of(" \t");
    begin = line.find_first_of(" \t", begin);
    begin = line.find_first_not_of(" \t", begin);
    std::string value = begin == std::string::npos ? "" : line.substr(begin);
    value = value.substr(0, value.find_last_not_of(" \t") + 1);
    if (Lower(words[0]) == "download") {
      expected.has_download = true;
      expected.download = value;
    }
    if (Lower(words[0]) == "filelist") {
      expected.has_list = true;
      expected.list = value;
    }
  }
  if (!expected.has_download || expected.download.empty()) {
    expected.result = AreaLookup::kNoDownload;
    return expected;
  }
  std::string directory = Resolved(expected.download);
  if (directory.back() != '\\' && directory.back() != '/') directory += '\\';
  const std::string list = expected.has_list && !expected.list.empty()
                               ? Resolved(expected.list)
                               : directory + "FILES.BBS";
  expected.download = directory;
  expected.list = list;
  expected.result = HasControl(directory) || HasControl(list) || directory.size() > 243 ||
                            list.size() > 255
                        ? AreaLookup::kBadPath
                        : AreaLookup::kFound;
  return expected;
}

// The lookup against the model, over the file as it stands.
void Check(const std::string& ctl, int16_t number, const std::string& shown) {
  fileareas::AreaPlace place;
  const AreaLookup result = fileareas::FindAreaDirectory(number, &place);
  const Expected expected = Model(ctl, number);
  if (!expected.certain) return;
  FUZZ_REQUIRE(result == expected.result, "the look-up gives what the rule gives",
               shown + " gave " + std::to_string(static_cast<int>(result)));
  if (result != AreaLookup::kFound) return;
  FUZZ_REQUIRE(place.directory == expected.download && place.list_path == expected.list,
               "the directory and list follow the rule",
               shown + " gave " + fuzz::Shown(place.directory) + " " +
                   fuzz::Shown(place.list_path));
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
  settings::ResetToolParameters();
  settings::ToolParameters().MaxDir = "C:\\MAX";

  const std::string shown = fuzz::Shown(ctl.substr(0, 400));
  Check(ctl, number, shown);
  const bool before = Model(ctl, number).result != AreaLookup::kNoArea;

  // A block appended the import's way is found again. The field values keep
  // no control character, so the block keeps its lines.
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
  Check(after, number, fuzz::Shown(after.substr(0, 400)));

  // Where no block before it has the number and no end mark hides the rest
  // of the file (as on DOS, an end mark before the last 128 bytes does), the
  // appended block is the one found.
  const bool hidden = ctl.find('\x1A') < (ctl.size() > 128 ? ctl.size() - 128 : 0);
  if (!before && !hidden) {
    fileareas::AreaPlace place;
    const AreaLookup result = fileareas::FindAreaDirectory(number, &place);
    FUZZ_REQUIRE(result == AreaLookup::kFound || result == AreaLookup::kBadPath,
                 "an appended area is found", shown);
    if (result == AreaLookup::kFound)
      FUZZ_REQUIRE(place.directory == "F:\\",
                   "an appended area's directory is its Download",
                   fuzz::Shown(place.directory));
  }
  platform::SetEndHook(nullptr);
  return 0;
}
