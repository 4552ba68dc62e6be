#include "fileareas/prompt_row.h"

#include "platform/console.h"
#include "toolkit/text_output.h"

namespace fileareas {

void WriteOnPromptRow(std::string_view text) {
  toolkit::WriteAt(kPromptColumn, kPromptRow, text);
}

void ShowAndWaitForEnter(std::string_view message) {
  WriteOnPromptRow(message);
  platform::console::ReadLine();
}

}  // namespace fileareas
