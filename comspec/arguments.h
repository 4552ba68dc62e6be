// The arguments a Linux program gets from a DOS command line: each word that
// is a DOS path on a drive ("C:\MAX\menus.ctl") becomes its host path, every
// other word stays as typed. Words are CP437; what comes out is UTF-8, as
// Linux programs read their arguments.
#pragma once

#include <string>
#include <string_view>

namespace comspec {

// Whether a word is an absolute DOS path: a letter, a colon and a backslash
// (or slash).
bool IsDosPath(std::string_view word);

// The host form of one word. A DOS path on a configured drive names the
// existing file in whatever case the host spells it; a file that does not
// exist yet keeps the case as typed in its last component (the editor will
// create it); a missing directory keeps the rest of the path as typed. A
// word on a drive that is not configured stays as it is.
std::string HostArgument(std::string_view word);

}  // namespace comspec
