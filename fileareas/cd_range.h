// The check of the CD-ROM import's area range, made when the first area
// number is typed and before anything is written: every number of the
// range must be free in filearea.ctl and under CdListDir, and the range must
// end at 32767 at the latest.
#pragma once

#include <string>

namespace fileareas {

// The message for a range of `count` areas from `first` that does not fit,
// CP437, at most 54 characters: its first conflict and the lowest first
// number, at or above `first`, that would fit (or that none does). Empty
// when the range fits or is empty.
std::string AreaRangeConflict(int first, int count);

}  // namespace fileareas
