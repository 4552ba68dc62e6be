// The one screen row on which the file-area tools talk to the sysop: column
// 3, row 21 of the current window (inside the main menu's window the row of
// its prompt), and the wait for ENTER that follows each of their messages.
#pragma once

#include <string_view>

namespace fileareas {

inline constexpr int kPromptColumn = 3;
inline constexpr int kPromptRow = 21;

// Writes the text at column 3, row 21 in the current colours.
void WriteOnPromptRow(std::string_view text);
// Writes the message there and waits for ENTER; keys typed meanwhile are
// dropped unseen. Without a console (caldern-areas) it does nothing.
void ShowAndWaitForEnter(std::string_view message);

// Blanks the row from column 3 to the window's right edge.
void ClearPromptRow();
// The row cleared, then the message written from column 3.
void ShowOnClearedRow(std::string_view message);
// A message about an answer that cannot be used: the row cleared, the
// message, and the wait for ENTER before the question comes again. False
// when the sysop leaves the dialogue with ESC instead.
bool TellAndWait(std::string_view message);

}  // namespace fileareas
