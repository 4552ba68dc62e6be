// The lines of one file's entry in an area's file list, written as the
// BBS's file-base builder FB reads them: the name, three blanks and the
// first line of the description; each further line a continuation line,
// blanks and then "|", which FB joins to the entry with a blank between.
// Readers that know no continuation see the first line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fileareas {

// FB reads an entry, joined with its continuation lines, into a buffer of
// this many bytes and drops a continuation that would not fit.
inline constexpr size_t kListLineBytes = 1024;

// The entry's lines, each ended by CR LF (AppendBlock gives them the list's
// own line end). The first line alone when there is no description. What
// would not fit FB's buffer is cut off, so FB keeps every line written.
std::string ListEntryText(std::string_view name, const std::vector<std::string>& lines);

}  // namespace fileareas
