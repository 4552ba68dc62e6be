// The terminal side of a program whose output caldern-comspec captured: the
// line that announces it on a cleared screen, and its output shown after it
// ended, a screen at a time or through the sysop's $PAGER, up to the wait for
// ENTER. Keys typed while the program ran are thrown away first, so only a
// key pressed once the output is there goes on. Knows nothing of DOSBox:
// any captured output, once turned into terminal text, is shown the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comspec {

// Clears the terminal (only where standard output is one) and writes the
// line (CP437); the screen then holds one row.
void Announce(const std::string& cp437_line);

// The pages of `text` (UTF-8, lines ended by '\n', no other control
// character) on a terminal `columns` wide: the first page takes at most
// `first_rows` rows, every other `rows`; a line longer than the width takes
// a row per started width. A line too long for a page stands alone on one.
std::vector<std::string_view> Pages(std::string_view text, int first_rows, int rows,
                                    int columns);

// Shows `text` below the `rows_in_use` rows on the screen: at once when it
// fits the terminal (and wherever standard input or output is no terminal),
// else through $PAGER when it is set and not empty (sh -c, the text on its
// standard input), else a page at a time, each but the last waiting for
// ENTER. Then "--- Weiter mit ENTER ---" and the wait. False when a signal
// ended a wait.
bool ShowOutput(std::string_view text, int rows_in_use);

}  // namespace comspec
