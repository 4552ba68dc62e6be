// CALDERN as the end-to-end tests start it: in a pseudo-terminal over a
// temporary drive tree, in C:\MAX, with caldern-comspec as COMSPEC and
// nothing of the tester's desktop or DOSBox in its environment; and the
// sysop's answers as he types them once their prompt shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace test_support {

inline PtyOptions CaldernInMaxDir(const DriveTree& tree) {
  PtyOptions options;
  options.program = std::string(CALDERN_BIN_DIR) + "/caldern";
  options.environment = {{"CALDERN_DRIVES", tree.DrivesSpec()},
                         {"COMSPEC", std::string(CALDERN_BIN_DIR) + "/caldern-comspec"}};
  options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX", "NO_COLOR"};
  options.directory = tree.HostPath('C', "MAX");
  return options;
}

// Waits for a prompt, then types the answer and ENTER; a prompt that does
// not come fails the test with the screen.
inline void Answer(PtySession& session, std::string_view prompt,
                   std::string_view answer) {
  ASSERT_TRUE(session.WaitForText(prompt)) << session.ScreenText();
  session.SendKeys(std::string(answer) + "\r");
}

// The import's questions after the drive's (choice A): the first area
// number, the FileInfo prefix cd1, NORMAL access by ENTER, the upload path.
inline void AnswerImportAfterDrive(PtySession& session, std::string_view first_area,
                                   std::string_view upload_path = "C:\\MAX\\UPLOAD\\") {
  Answer(session, "Ab welcher AREA -Nr. soll die CD-Liste beginnen?", first_area);
  Answer(session, "Was soll der FileInfo vorangestellt werden", "cd1");
  Answer(session, "Wer soll Zugriff haben (ENTER=NORMAL)", "");
  Answer(session, "Wie lautet der Upload-Pfad", upload_path);
}

// All of the import's questions, the drive's first.
inline void AnswerImport(PtySession& session, std::string_view drive,
                         std::string_view first_area,
                         std::string_view upload_path = "C:\\MAX\\UPLOAD\\") {
  Answer(session, "Auf welchem Laufwerk soll ich suchen", drive);
  AnswerImportAfterDrive(session, first_area, upload_path);
}

}  // namespace test_support
