// The three file-area tools of the main menu.
#pragma once

namespace fileareas {

void ImportCdRom();    // choice A
void LocalDownload();  // choice B
void LocalUpload();    // choice C; CopyFailed tells whether FB runs

}  // namespace fileareas
