/*
 * Sends each text through WriteOnPromptRow, which fixes its position. ShowAndWaitForEnter writes
 * over whatever stands there, so the tail of a longer earlier text would remain; ShowOnClearedRow
 * and TellAndWait blank the row first.
 */
#include "fileareas/prompt_row.h"

#include <string>

#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "toolkit/text_output.h"

namespace fileareas {

void WriteOnPromptRow(std::string_view text) {
  toolkit::WriteAt(kPromptColumn, kPromptRow, text);
}

void ShowAndWaitForEnter(std::string_view message) {
  // Without a screen (caldern-areas) nobody can answer; its summary tells
  // what the message would have.
  if (platform::console::CurrentBackend() == nullptr) return;
  WriteOnPromptRow(message);
  platform::console::WaitForEnter();
}

void ClearPromptRow() {
  const platform::console::Rect window = platform::console::Window();
  // In a window from column 1 to 80 this gives 80 - 2 = 78 blanks, filling columns 3 to 80.
  WriteOnPromptRow(
      std::string(window.right - window.left + 1 - (kPromptColumn - 1), ' '));
}

void ShowOnClearedRow(std::string_view message) {
  ClearPromptRow();
  WriteOnPromptRow(message);
}

bool TellAndWait(std::string_view message) {
  ShowOnClearedRow(message);
  return platform::console::WaitForEnter(/*escape_leaves=*/true);
}

}  // namespace fileareas
