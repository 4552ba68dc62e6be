// Reading a parameter file into ToolParameters, by the text rules of every
// reader (a line ends at CR LF, CR or LF, so a file written with printf or a
// Linux editor loads too; 1Ah ends the file; a field keeps its leading
// characters and skips the rest of the line).
#include "settings/tool_parameters_read.h"

#include <array>

#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"

namespace settings {
namespace {

namespace dos = platform::dos;

constexpr size_t kPlatformLimit = 3;
constexpr size_t kPathLimit = 255;

}  // namespace

void ReadParameterFile(std::string_view file_name) {
  dos::TextReader reader;
  if (int error = dos::OpenText(file_name, &reader); error != dos::kOk)
    platform::RuntimeError(error, dos::PlaceOf("Open", file_name));

  ToolParameterSet& parameters = ToolParameters();
  const std::array<std::string*, 4> slots = {&parameters.Platform, &parameters.EditorPath,
                                             &parameters.MaxDir, &parameters.CdListDir};
  for (std::string* slot : slots) slot->clear();
  // At least one line is read, so an empty file gives one empty line.
  size_t index = 0;
  do {
    const size_t limit = index == 0 ? kPlatformLimit : kPathLimit;
    if (int error = dos::ReadTextLine(reader, limit, slots[index]); error != dos::kOk)
      platform::RuntimeError(error, dos::PlaceOf("Read", file_name));
    ++index;
  } while (index < slots.size() && !dos::TextAtEnd(reader));

  if (int error = dos::CloseText(reader); error != dos::kOk)
    platform::RuntimeError(error, dos::PlaceOf("Close", file_name));
}

}  // namespace settings
