// The local download of menu choice B: one file copied out of a file area
// (any directory) to another place.
#pragma once

#include "fileareas/copy_file.h"

namespace fileareas {

// Menu choice B: asks for the area, the file and the target directory and
// copies the file there. A file of that name in the target is replaced only
// when the sysop says J. kCopied when the copy was made; kLeft when the
// sysop left with ESC or N, nothing written; the copy's failure as CopyFile
// tells it, on the tools' row.
CopyResult LocalDownload();

}  // namespace fileareas
