// Text files read as the old runtime read them, over any bytes: every
// control file, list and parameter file the program reads goes through this.
//
// Properties: the lines are the file's bytes up to its first 1Ah, split at
// CR LF, CR or LF, each cut to its field's limit with the rest of the line
// skipped; reading past the end gives empty lines; a read error is never taken for the
// end of the file: the reader or its closing gives it.
#include <errno.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace dos = platform::dos;

// The limits the program's fields have, and two that cross the reader's
// block size.
constexpr size_t kLimits[] = {0, 1, 3, 12, 15, 55, 67, 79, 80, 255, 4095, 5000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const uint8_t choice = input.Byte();
  const size_t limit = kLimits[choice % std::size(kLimits)];
  // One input in eight meets a failing read after a few good ones.
  const bool faulty = (choice & 0x70) == 0x70;
  const int good_reads = choice >> 7;
  const std::string bytes = input.Rest();

  fuzz::Drives& drives = fuzz::Drives::Get();
  drives.Clear();
  drives.WriteFile('C', "LIST.TXT", bytes);
  dos::TextReader reader;
  FUZZ_REQUIRE(dos::OpenText("C:\\LIST.TXT", &reader) == dos::kOk, "the file opens");
  if (faulty) dos::InjectFault(dos::Operation::kRead, EIO, good_reads);

  std::vector<std::string> lines;
  int error = dos::kOk;
  while (!dos::TextAtEnd(reader) && error == dos::kOk) {
    std::string line;
    error = dos::ReadTextLine(reader, limit, &line);
    FUZZ_REQUIRE(line.size() <= limit, "a line never holds more than its field",
                 fuzz::Shown(line));
    if (error == dos::kOk) lines.push_back(line);
    FUZZ_REQUIRE(lines.size() <= bytes.size() + 1, "the reading ends");
  }
  std::string past;
  const int past_error = dos::ReadTextLine(reader, limit, &past);
  const int close_error = dos::CloseText(reader);
  dos::ClearFaults();

  const std::vector<std::string> expected = fuzz::TextLines(bytes, limit);
  if (faulty && (error != dos::kOk || close_error != dos::kOk)) {
    FUZZ_REQUIRE((error == dos::kOk || error == dos::kDiskReadError) &&
                     close_error == dos::kDiskReadError,
                 "a read error is given as 100, to the end");
    FUZZ_REQUIRE(lines.size() <= expected.size() &&
                     std::equal(lines.begin(), lines.end(), expected.begin()),
                 "the lines before a read error are whole and right");
    return 0;
  }
  // Without an error met, the lines are the model's.
  FUZZ_REQUIRE(error == dos::kOk && past_error == dos::kOk && close_error == dos::kOk,
               "no error without a fault");
  FUZZ_REQUIRE(past.empty(), "reading past the end gives an empty line");
  FUZZ_REQUIRE(lines == expected, "the lines follow the old runtime's rules",
               fuzz::Shown(bytes.substr(0, 200)));
  return 0;
}
