// The local download of menu choice B: one file copied out of a file area
// (any directory) to another place.
#pragma once

namespace fileareas {

// Menu choice B: asks for the file and the target and copies it; what goes
// wrong is told on the tools' row and CopyFailed tells it.
void LocalDownload();

}  // namespace fileareas
