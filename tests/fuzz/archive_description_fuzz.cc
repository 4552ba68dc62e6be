// ReadArchiveDescription over any file an upload may be: a sysop takes
// archives from anywhere, and a hostile one must cost little and never
// lead the list astray.
//
// Properties: the file is read (status 0); a description found has lines
// without a control byte, without blanks at their end, and neither starts
// nor ends with an empty line; its list entry begins with the name and
// three blanks, every further line is a continuation line FB joins (blanks,
// then "|"), and the entry as FB joins it fits FB's line of 1,024 bytes;
// nothing is written beside the file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "areas/archive_description.h"
#include "fileareas/list_entry.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Drives& drives = fuzz::Drives::Get();
  drives.Clear();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  drives.WriteFile('C', "UPLOAD.ZIP", bytes);
  areas::ArchiveDescription description;
  const int error = areas::ReadArchiveDescription("C:\\UPLOAD.ZIP", &description);
  const std::string shown = fuzz::Shown(bytes.substr(0, 64));
  FUZZ_REQUIRE(error == 0, "an upload that is a file is read", shown);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(drives.Root('C')))
    ++files;
  FUZZ_REQUIRE(files == 1, "nothing is unpacked beside the archive", shown);
  if (description.found != areas::DescriptionFound::kText) {
    FUZZ_REQUIRE(description.lines.empty(), "no description without one found", shown);
    return 0;
  }
  const auto& lines = description.lines;
  FUZZ_REQUIRE(!lines.empty() && !lines.front().empty() && !lines.back().empty(),
               "no empty line at the start or the end", shown);
  for (const std::string& line : lines) {
    for (char c : line)
      FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 0x20, "no control byte", shown);
    FUZZ_REQUIRE(!line.ends_with(' '), "no blank at a line's end", shown);
  }

  const std::string text = fileareas::ListEntryText("UPLOAD.ZIP", lines);
  FUZZ_REQUIRE(text.starts_with("UPLOAD.ZIP   "), "the entry begins with the name",
               shown);
  // FB's join: the entry line, then for each continuation a blank and what
  // follows its "|", while the whole stays below the buffer's size.
  size_t joined = 0;
  bool first = true;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    FUZZ_REQUIRE(end != std::string::npos, "every line ends in CR LF", shown);
    const std::string_view line(text.data() + at, end - at);
    if (first) {
      joined = line.size();
      first = false;
    } else {
      const size_t bar = line.find_first_not_of(' ');
      FUZZ_REQUIRE(bar > 0 && bar != std::string_view::npos && line[bar] == '|',
                   "a continuation line is blanks and then |", shown);
      const std::string_view rest = line.substr(bar);
      FUZZ_REQUIRE(joined + rest.size() < fileareas::kListLineBytes,
                   "FB keeps every continuation line", shown);
      joined += rest.size() - (rest.size() > 1 && rest[1] == ' ' ? 1 : 0);
    }
    at = end + 2;
  }
  FUZZ_REQUIRE(joined < fileareas::kListLineBytes, "the entry fits FB's line", shown);
  return 0;
}
