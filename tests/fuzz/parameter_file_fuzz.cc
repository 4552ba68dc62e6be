// The parameter file "CALDERN.PAR", read at every start from whatever the
// sysop's editor (or a broken disk) left there, and written by the set-up.
//
// Properties: the loaded settings are the file's first four lines by the
// old runtime's rules (Platform at most 3 characters, the others at most
// 255, missing lines empty, later lines ignored), taken as they stand; a
// read error ends the program with error 100; written and read again, the
// settings come back unchanged and the file is exactly four CR LF lines;
// a write that fails at any step ends the program with an error report and
// leaves the old file whole and no temporary file beside it.
#include <errno.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "settings/tool_parameters_read.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace dos = platform::dos;

// The first four lines, the first cut to 3 characters; missing lines empty.
std::array<std::string, 4> Model(std::string_view bytes) {
  const std::vector<std::string> lines = fuzz::TextLines(bytes, 255);
  std::array<std::string, 4> values;
  for (size_t slot = 0; slot < 4 && slot < lines.size(); ++slot)
    values[slot] = lines[slot];
  values[0] = values[0].substr(0, 3);
  return values;
}

std::array<std::string, 4> Loaded() {
  const settings::ToolParameterSet& p = settings::ToolParameters();
  return {p.Platform, p.EditorPath, p.MaxDir, p.CdListDir};
}

// Runs a step that may end the program; gives the status, or -1.
template <typename Step>
int EndOf(Step step, std::string* report) {
  try {
    step();
  } catch (const platform::ProgramEnded& ended) {
    *report = ended.report;
    return ended.status;
  }
  return -1;
}

size_t FilesIn(const std::string& directory) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    (void)entry;
    ++count;
  }
  return count;
}

struct WriteFault {
  dos::Operation operation;
  int host_errno;
  long short_bytes;
};
constexpr WriteFault kWriteFaults[] = {
    {dos::Operation::kCreate, EACCES, -1}, {dos::Operation::kCreate, ENOSPC, -1},
    {dos::Operation::kWrite, ENOSPC, 0},   {dos::Operation::kWrite, ENOSPC, 5},
    {dos::Operation::kWrite, EIO, -1},     {dos::Operation::kClose, EIO, -1},
    {dos::Operation::kRename, EROFS, -1},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const uint8_t mode = input.Byte();
  const std::string bytes = input.Rest();

  fuzz::Drives& drives = fuzz::Drives::Get();
  drives.Clear();
  drives.WriteFile('C', "CALDERN.PAR", bytes);
  platform::headless::Start();
  platform::ThrowOnEnd();
  settings::ResetToolParameters();

  std::string report;
  if (mode % 4 == 1) {
    dos::InjectFault(dos::Operation::kRead, EIO);
    const int status = EndOf([] { settings::LoadToolParameters(); }, &report);
    FUZZ_REQUIRE(status == 100 && report == "Runtime error 100 at Read C:\\CALDERN.PAR",
                 "a read error ends the load with its report", report);
    platform::SetEndHook(nullptr);
    return 0;
  }

  FUZZ_REQUIRE(EndOf([] { settings::LoadToolParameters(); }, &report) == -1,
               "a parameter file of any content loads", report);
  const std::array<std::string, 4> values = Loaded();
  FUZZ_REQUIRE(values == Model(bytes),
               "the settings are the first four lines as they stand",
               fuzz::Shown(bytes.substr(0, 300)));

  if (mode % 4 == 2) {
    const WriteFault fault = kWriteFaults[mode / 4 % std::size(kWriteFaults)];
    drives.WriteFile('C', "MAX/OUT.PAR", "the old settings\r\n");
    dos::InjectFault(fault.operation, fault.host_errno, 0, fault.short_bytes);
    const int status =
        EndOf([] { settings::WriteParameterFile("C:\\MAX\\OUT.PAR"); }, &report);
    dos::ClearFaults();
    FUZZ_REQUIRE(
        status > 0 &&
            report.rfind("Runtime error " + std::to_string(status) + " at ", 0) == 0,
        "a failed write ends with its report", report);
    FUZZ_REQUIRE(drives.ReadFile('C', "MAX/OUT.PAR") == "the old settings\r\n",
                 "a failed write leaves the old file whole", report);
    FUZZ_REQUIRE(FilesIn(drives.Root('C') + "/MAX") == 1,
                 "a failed write leaves no temporary file", report);
    platform::SetEndHook(nullptr);
    return 0;
  }

  FUZZ_REQUIRE(EndOf([] { settings::WriteParameterFile("C:\\OUT.PAR"); }, &report) == -1,
               "the settings can be written", report);
  const std::string written = drives.ReadFile('C', "OUT.PAR");
  FUZZ_REQUIRE(written == values[0] + "\r\n" + values[1] + "\r\n" + values[2] + "\r\n" +
                              values[3] + "\r\n",
               "the file is the four settings, each ended by CR LF",
               fuzz::Shown(written));
  settings::ResetToolParameters();
  FUZZ_REQUIRE(EndOf([] { settings::ReadParameterFile("C:\\OUT.PAR"); }, &report) == -1,
               "a written file loads", report);
  FUZZ_REQUIRE(Loaded() == values, "written settings come back unchanged",
               fuzz::Shown(written));
  platform::SetEndHook(nullptr);
  return 0;
}
