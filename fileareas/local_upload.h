// The local upload of menu choice C: a file copied into a file area and
// recorded in the list the BBS reads for that area.
#pragma once

namespace fileareas {

// Menu choice C: asks for the file and the area, copies the file and adds
// its line to the area's list; CopyFailed tells whether FB runs.
void LocalUpload();

}  // namespace fileareas
