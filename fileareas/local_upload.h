// The local upload of menu choice C: a file copied into a file area and
// recorded in the list the BBS reads for that area.
#pragma once

#include "fileareas/copy_file.h"

namespace fileareas {

// Menu choice C: asks for the file, its description and the area, copies
// the file and adds its line to the area's list. kCopied when both were
// made (the menu then runs FB); kLeft when the sysop left with ESC, nothing
// written; the copy's failure as CopyFile tells it.
CopyResult LocalUpload();

}  // namespace fileareas
