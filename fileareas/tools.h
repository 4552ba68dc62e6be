// The three file-area tools of the main menu.
#pragma once

namespace fileareas {

bool ImportCdRom();    // choice A; false when the sysop left it with ESC
void LocalDownload();  // choice B
void LocalUpload();    // choice C; CopyFailed tells whether FB runs

}  // namespace fileareas
