// The local upload and download on row 21 of the menu's window, with real
// files in temporary drive trees: drive C the BBS, F a floppy.
#include <errno.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "fileareas/copy_file.h"
#include "fileareas/local_download.h"
#include "fileareas/local_upload.h"
#include "platform/text/cp437.h"
#include "tests/fileareas/area_scenario.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
using namespace platform::literals;

// An area 5 block whose Download is FILE\TOOLS\, beside areas 50 and 15
// that must not be taken for it.
const char kFileAreaCtl[] =
    "Area 50\r\n"
    "         FileAccess      NORMAL\r\n"
    "\r\n"
    "         FileInfo        Fuenfzig\r\n"
    "Download                FILE\\FIFTY\\\r\n"
    "End Area\r\n"
    "Area 5\r\n"
    "         FileAccess      NORMAL\r\n"
    "\r\n"
    "         FileInfo        Werkzeuge\r\n"
    "Download                FILE\\TOOLS\\\r\n"
    "End Area\r\n"
    "Area 15\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "                        FILE\\OTHER\\\r\n";

class LocalUploadTest : public AreaScenario {
 protected:
  LocalUploadTest() {
    drives_.WriteFile('C', "MAX/filearea.ctl", kFileAreaCtl);
    drives_.MakeDirectory('C', "MAX/FILE/TOOLS");
    drives_.WriteFile('F', "MAXIMUS.ZIP", "the BBS program");
  }
  void Answers(const char* source, const char* description, const char* area) {
    headless::Line(source);
    headless::Line(description);
    headless::Line(area);
  }
  std::string FilesBbs() const { return C("MAX/FILE/TOOLS/FILES.BBS"); }
};

TEST_F(LocalUploadTest, CopiesIntoTheAreaAndCreatesItsList) {
  Answers("f:\\maximus.zip", "Das BBS-Programm", "5");
  EXPECT_EQ(LocalUpload(), CopyResult::kCopied);
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(C("MAX/FILE/TOOLS/MAXIMUS.ZIP"), "the BBS program");
  EXPECT_EQ(FilesBbs(), "MAXIMUS.ZIP   Das BBS-Programm\r\n");
}

TEST_F(LocalUploadTest, PromptsShareRow21) {
  const std::string description =
      "Das BBS-Programm mit einer langen Beschreibung dahinter";
  Answers("f:\\maximus.zip", description.c_str(), "5");
  LocalUpload();
  // The area prompt is written over the description without clearing the
  // row: the description's end stays visible behind it.
  const std::string described = "Beschreib.: " + description;
  const std::string prompt = "In welche Filearea soll das File  (z.B.: 3 ) : ";
  EXPECT_EQ(PromptRow(described.size() + 2),
            prompt + "5" + described.substr(prompt.size() + 1) + "  ");
}

TEST_F(LocalUploadTest, AppendsToAnExistingList) {
  drives_.WriteFile('C', "MAX/FILE/TOOLS/files.bbs", "OLD.ZIP   Alt\r\n");
  drives_.WriteFile('F', "SONSTWAS1.ZIP", "x");
  Answers("F:\\SONSTWAS1.ZIP", "", "5");
  LocalUpload();
  // The existing list in small letters is used, not a second one.
  EXPECT_EQ(C("MAX/FILE/TOOLS/files.bbs"), "OLD.ZIP   Alt\r\nSONSTWAS.ZIP   \r\n");
  EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/FILES.BBS"));
  EXPECT_EQ(C("MAX/FILE/TOOLS/SONSTWAS.ZIP"), "x");
}

TEST_F(LocalUploadTest, SourceWithoutDirectoryIsReadFromTheCurrentOne) {
  ASSERT_EQ(dos::ChangeDirectory("F:\\"), dos::kOk);
  Answers("maximus.zip", "Relativ", "5");
  LocalUpload();
  EXPECT_EQ(FilesBbs(), "MAXIMUS.ZIP   Relativ\r\n");
}

TEST_F(LocalUploadTest, LineIsCutTo255AndKeepsHighBytes) {
  const std::string description = std::string(300, '\x84');
  Answers("f:\\maximus.zip", description.c_str(), "5");
  LocalUpload();
  EXPECT_EQ(FilesBbs(), "MAXIMUS.ZIP   " + std::string(255 - 14, '\x84') + "\r\n");
}

// No area of that number: the sysop is told on row 21 and asked again;
// ESC there leaves with nothing copied or written, and FB is not run.
TEST_F(LocalUploadTest, UnknownAreaIsAskedAgainAndEscapeCopiesNothing) {
  Answers("f:\\maximus.zip", "Das BBS-Programm", "7");
  headless::Line("");
  headless::Keys("\x1b");
  EXPECT_EQ(LocalUpload(), CopyResult::kLeft);
  EXPECT_TRUE(headless::ScriptUsedUp());
  const std::string prompt = "In welche Filearea soll das File  (z.B.: 3 ) : ";
  EXPECT_EQ(PromptRow(prompt.size() + 2), prompt + "  ")
      << "the row cleared, asked again";
  EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/FILES.BBS"));
  EXPECT_FALSE(drives_.Exists('C', "MAX/MAXIMUS.ZIP"));
}

TEST_F(LocalUploadTest, ShortCopyAddsNoLine) {
  drives_.WriteFile('F', "BIG.ZIP", std::string(3000, 'b'));
  dos::InjectFault(dos::Operation::kWrite, ENOSPC, /*skip=*/0, /*short_bytes=*/10);
  Answers("f:\\big.zip", "Zu gross", "5");
  headless::Line("");
  EXPECT_EQ(LocalUpload(), CopyResult::kTargetFull);
  EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/BIG.ZIP"));
  EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/FILES.BBS"));
}

TEST_F(LocalUploadTest, MissingFileAreaCtlEndsTheProgram) {
  std::filesystem::remove(drives_.HostPath('C', "MAX/filearea.ctl"));
  Answers("f:\\maximus.zip", "x", "5");
  EXPECT_EQ(EndOf([] { LocalUpload(); }).report,
            "Runtime error 2 at Open C:\\MAX\\filearea.ctl");
}

class LocalDownloadTest : public AreaScenario {
 protected:
  LocalDownloadTest() { drives_.WriteFile('C', "MAX/FILE/TOOLS/SONSTWAS.ZIP", "tool"); }
};

TEST_F(LocalDownloadTest, CopiesAndShowsWhatItCopies) {
  drives_.WriteFile('F', "SONSTWAS.ZIP", "an older copy");
  headless::Line("C:\\MAX\\FILE\\TOOLS");
  headless::Line("SONSTWAS.ZIP");
  headless::Line("F:");
  headless::Keys("J");  // the older copy is replaced
  EXPECT_EQ(LocalDownload(), CopyResult::kCopied);
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(drives_.ReadFile('F', "SONSTWAS.ZIP"), "tool");
  const std::string shown =
      "Kopieren von C:\\MAX\\FILE\\TOOLS\\SONSTWAS.ZIP nach F:\\SONSTWAS.ZIP !";
  EXPECT_EQ(PromptRow(shown.size() + 3), shown + "   ");
}

TEST_F(LocalDownloadTest, AnswersAsTyped) {
  struct Case {
    const char* what;
    const char* area;
    const char* name;
    const char* target;
    const char* shown;
    const char* made;  // the host name of the copy on drive F
  };
  const Case cases[] = {
      {"trailing backslash doubles", "C:\\MAX\\FILE\\TOOLS\\", "sonstwas.zip", "F:\\",
       "Kopieren von C:\\MAX\\FILE\\TOOLS\\\\sonstwas.zip nach F:\\\\sonstwas.zip !",
       "sonstwas.zip"},
      {"name cut to 12", "C:\\MAX\\FILE\\TOOLS", "SONSTWAS.ZIPXYZ",
       "F:", "Kopieren von C:\\MAX\\FILE\\TOOLS\\SONSTWAS.ZIP nach F:\\SONSTWAS.ZIP !",
       "SONSTWAS.ZIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Line(c.area);
    headless::Line(c.name);
    headless::Line(c.target);
    LocalDownload();
    EXPECT_EQ(PromptRow(strlen(c.shown)), c.shown);
    EXPECT_EQ(drives_.ReadFile('F', c.made), "tool");
    std::filesystem::remove(drives_.HostPath('F', c.made));
  }
}

// A file of the name in the target is asked about on row 21: J replaces it,
// N and ESC leave it as it was; other keys are not taken. What is no file
// there (a directory, a pipe) is told and the target asked again.
TEST_F(LocalDownloadTest, AFileInTheTargetIsReplacedOnlyAfterJ) {
  const std::string question =
      "Die Datei \"SONSTWAS.ZIP\" gibt es schon. Überschreiben (J/N)?"_cp;
  struct Case {
    const char* keys;
    CopyResult result;
    const char* left;
  } cases[] = {
      {"J", CopyResult::kCopied, "tool"},
      {"xj", CopyResult::kCopied, "tool"},
      {"N", CopyResult::kLeft, "older"},
      {"\x1b", CopyResult::kLeft, "older"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartConsole();
    drives_.WriteFile('F', "SONSTWAS.ZIP", "older");
    headless::Line("C:\\MAX\\FILE\\TOOLS");
    headless::Line("SONSTWAS.ZIP");
    headless::Line("F:");
    headless::Keys(c.keys);
    EXPECT_EQ(LocalDownload(), c.result);
    EXPECT_TRUE(headless::ScriptUsedUp());
    EXPECT_EQ(drives_.ReadFile('F', "SONSTWAS.ZIP"), c.left);
    if (c.result == CopyResult::kLeft) {
      EXPECT_EQ(PromptRow(question.size()), question);
    }
  }

  std::filesystem::remove(drives_.HostPath('F', "SONSTWAS.ZIP"));
  drives_.MakeDirectory('F', "SONSTWAS.ZIP");
  drives_.MakeDirectory('F', "PIPE");
  ASSERT_EQ(mkfifo(drives_.HostPath('F', "PIPE/SONSTWAS.ZIP").c_str(), 0644), 0);
  for (const char* target : {"F:", "F:\\PIPE"}) {
    SCOPED_TRACE(target);
    StartConsole();
    headless::Line("C:\\MAX\\FILE\\TOOLS");
    headless::Line("SONSTWAS.ZIP");
    headless::Line(target);
    headless::Keys("\x1b");
    EXPECT_EQ(LocalDownload(), CopyResult::kLeft);
    const std::string message =
        "\"" + std::string(target) +
        "\\SONSTWAS.ZIP\" ist keine Datei! <ENTER> für weiter..."_cp;
    EXPECT_EQ(PromptRow(message.size()), message);
  }
}

// A target directory that exists but that the disk refuses to write in is a
// fault of the disk, not of the answer: the run-time error report.
TEST_F(LocalDownloadTest, TargetTheDiskRefusesEndsTheProgram) {
  headless::Line("C:\\MAX\\FILE\\TOOLS");
  headless::Line("SONSTWAS.ZIP");
  headless::Line("F:");
  dos::InjectFault(dos::Operation::kCreate, EROFS);
  EXPECT_EQ(EndOf([] { LocalDownload(); }).report,
            "Runtime error 5 at Create F:\\SONSTWAS.ZIP");
}

}  // namespace
}  // namespace fileareas
