// Small rules for the text fields of the file-area files.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// The leading `limit` bytes of a text: every field of these files and every
// answer keeps only as many characters as it holds.
inline std::string Cut(std::string_view text, size_t limit) {
  return std::string(text.substr(0, limit));
}

// Whether a value holds % or ;, where the BBS's compiler cuts a Desc or ACS
// value in either syntax (its comment characters). The import's FileInfo
// prefix and access level are refused with them.
inline bool HasCutCharacter(std::string_view text) {
  return text.find_first_of("%;") != std::string_view::npos;
}

// The text with every control character (below 20h) written as a blank. A
// value of a line that Maximus reads must not hold one: a CR or LF would
// split the line, a 1Ah end the file for every reader of the old runtime.
// Such bytes come from a binary flsearch.ctl or a typed Ctrl key.
inline std::string BlankControls(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return out;
}

}  // namespace fileareas
