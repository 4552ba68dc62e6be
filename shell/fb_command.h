// The command lines of Maximus's file-base builder FB, which depend on the
// syntax of filearea.ctl as it is when FB is started.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The tails of FB, to be run in order; none when the platform starts no
// Maximus program. With filearea.ctl in the older syntax (or none, or
// unreadable) the one tail FbTail gives. In Maximus 3's syntax, where FB
// without arguments builds nothing and a run over every area could write
// over the records of a disc that is not in the drive: after an import that
// made areas, their names, each followed by a blank, in as many runs as keep
// each tail within the 126 characters DOS hands over ("/C M\FB.EXE 20 21 ",
// OS/2 "/C M\RUN FBP.EXE 20 21 /D=M"); otherwise, and where not even one
// name fits, every area but the CD ones: "/C M\FB.EXE -s ", OS/2
// "/C M\RUN FBP.EXE -s /D=M".
std::vector<std::string> FbTails(const std::vector<int>& new_areas);

}  // namespace shell
