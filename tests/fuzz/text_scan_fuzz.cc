// The text reader's fast ways through a long file, over any bytes: lines
// read as views (no copy within a block) mixed with copied lines, and
// whole lines passed over in bulk when a text does not occur in them, as
// the upload's look-up of an area in filearea.ctl reads.
//
// The input is a field limit (one byte), the ways of four steps that repeat
// (one byte, two bits a step: a bulk pass first or not, then a view or a
// copy), the text to pass over lines without (up to a byte FFh), then the
// file's bytes.
//
// Properties: every line read is the old runtime's next line, also across
// the reader's blocks; a bulk pass never passes over a line in which the
// text occurs, never stops inside a line and tells how many lines it passed
// over; the reading ends where the file's lines end.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace dos = platform::dos;

constexpr size_t kLimits[] = {0, 1, 12, 79, 255, 20000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const size_t limit = kLimits[input.Byte() % std::size(kLimits)];
  const uint8_t ways = input.Byte();
  const std::string text = input.Until('\xFF');
  const std::string bytes = input.Rest();

  fuzz::Drives& drives = fuzz::Drives::Get();
  drives.Clear();
  drives.WriteFile('C', "LIST.TXT", bytes);
  dos::TextReader reader;
  FUZZ_REQUIRE(dos::OpenText("C:\\LIST.TXT", &reader) == dos::kOk, "the file opens");

  const std::vector<std::string> lines = fuzz::TextLines(bytes, limit);
  const std::vector<std::string> whole = fuzz::TextLines(bytes, bytes.size() + 1);
  // The first line at or after each line that holds the text: a bulk pass
  // from a line stops there at the latest (at the end when none does).
  std::vector<size_t> stop(whole.size() + 1, whole.size());
  for (size_t line = whole.size(); line-- > 0;)
    stop[line] = text.empty() || whole[line].find(text) != std::string::npos
                     ? line
                     : stop[line + 1];
  // Where the reader stands, as a line number: a bulk pass says how many
  // lines it passed over, so the check follows it step for step, in time
  // linear in the file.
  size_t at = 0;
  for (int step = 0;; ++step) {
    FUZZ_REQUIRE(step <= static_cast<int>(bytes.size()) + 1, "the reading ends");
    const int way = (ways >> (2 * (step % 4))) & 3;
    if ((way & 2) != 0) {
      const size_t passed = dos::SkipTextLinesWithout(reader, text);
      FUZZ_REQUIRE(at + passed <= stop[at],
                   "a bulk pass passes over as many lines as it says",
                   std::to_string(passed) + " in " + fuzz::Shown(bytes.substr(0, 200)));
      at += passed;
    }
    if (dos::TextAtEnd(reader)) break;
    std::string line;
    if ((way & 1) != 0) {
      std::string_view view;
      FUZZ_REQUIRE(dos::ReadTextLineView(reader, limit, &view) == dos::kOk,
                   "a line is read as a view");
      line = std::string(view);
    } else {
      FUZZ_REQUIRE(dos::ReadTextLine(reader, limit, &line) == dos::kOk, "a line is read");
    }
    FUZZ_REQUIRE(at < lines.size() && lines[at] == line,
                 "the line read is the next line of the file",
                 fuzz::Shown(line) + " in " + fuzz::Shown(bytes.substr(0, 200)));
    ++at;
  }
  FUZZ_REQUIRE(at == lines.size(), "the reading ends after the last line",
               fuzz::Shown(bytes.substr(0, 200)));
  FUZZ_REQUIRE(dos::CloseText(reader) == dos::kOk, "the file closes");
  return 0;
}
