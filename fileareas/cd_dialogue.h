// The dialogue of the CD-ROM import: the four answers that all new areas
// share, asked as plain console lines below each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileareas {

struct SharedAnswers {
  int16_t first_area = 0;
  std::string info_prefix;  // at most 15, upper case
  std::string access;       // at most 20, "NORMAL" when empty
  std::string upload_path;  // at most 255
};

// Asks the four answers for an import of `areas` new areas. A first area
// number that is no whole number, lies outside -32768..32767 or gives a
// range that does not fit (AreaRangeConflict), a FileInfo prefix or access
// level with % or ;, and an upload path whose directory does not exist are
// told on the tools' row, ENTER is waited for, and the answer is asked
// again. False when the sysop left with ESC at a question or at such a
// wait: nothing is written.
bool AskSharedAnswers(int areas, SharedAnswers* answers);

// Why a shared answer cannot go into the blocks, as a sentence (CP437, no
// wait for ENTER); empty when it can. A FileInfo prefix or access level
// with % or ;, which the BBS's compiler cuts there in either syntax; an
// upload path (not empty) whose directory does not exist, shown by its
// first `shown` characters.
std::string CutCharacterProblem(std::string_view value);
std::string UploadPathProblem(std::string_view path, size_t shown);

}  // namespace fileareas
