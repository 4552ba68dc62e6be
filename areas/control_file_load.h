// The one reading of filearea.ctl that every command starts from: where it
// lies for the BBS's platform, read under the import's lock.
#pragma once

#include <string>

#include "areas/control_file.h"
#include "areas/run.h"

namespace areas {

// filearea.ctl (MaxDir\filearea.ctl, MaxDir\etc\filearea.ctl for the Unix
// port) in its absolute DOS form, as findings name it.
std::string ControlFilePath();
// Reads a file under the lock the import holds on filearea.ctl while it
// writes (flock): a DOS error number, 0 when read.
int ReadUnderImportLock(const std::string& path, std::string* bytes);
// Reads filearea.ctl under that lock; false with the message in the output when it
// cannot be read (status 2).
bool LoadControlFile(Output* output, ControlFile* file);

}  // namespace areas
