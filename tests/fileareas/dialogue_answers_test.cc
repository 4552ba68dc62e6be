// Every question of the download and the upload against answers a sysop
// mistypes: a path that cannot be used, no whole number, a number out of
// range, ESC, Ctrl+C inside the answer. A wrong answer is told on row 21
// and asked again; ESC at a question or at the message leaves with nothing
// copied or written; nothing ends the program.
#include <filesystem>
#include <string>
#include <vector>

#include "fileareas/copy_file.h"
#include "fileareas/local_download.h"
#include "fileareas/local_upload.h"
#include "platform/text/cp437.h"
#include "tests/fileareas/area_scenario.h"

namespace fileareas {
namespace {
namespace headless = platform::headless;
using namespace platform::literals;

const char kFileAreaCtl[] =
    "Area 5\r\n"
    "         FileAccess      NORMAL\r\n"
    "\r\n"
    "         FileInfo        Werkzeuge\r\n"
    "Download                FILE\\TOOLS\\\r\n"
    "End Area\r\n"
    "Area 6\r\n"
    "         FileInfo        Ohne Download\r\n"
    "End Area\r\n"
    "Area 8\r\n"
    "Download                F:\\NURLESEN\\\r\n"
    "End Area\r\n";

enum class Tool { kUpload, kDownload };

// The three answers that complete each dialogue, in the order asked.
const std::vector<std::string> kGoodUpload = {"f:\\maximus.zip", "Das BBS-Programm", "5"};
const std::vector<std::string> kGoodDownload = {"C:\\MAX\\FILE\\TOOLS", "SONSTWAS.ZIP",
                                                "F:"};

class DialogueAnswersTest : public AreaScenario {
 protected:
  DialogueAnswersTest() {
    drives_.WriteFile('C', "MAX/filearea.ctl", kFileAreaCtl);
    drives_.WriteFile('C', "MAX/FILE/TOOLS/SONSTWAS.ZIP", "tool");
    drives_.WriteFile('F', "MAXIMUS.ZIP", "the BBS program");
    // A directory that takes no new file, as on a disc (read-only as on DOS
    // without its owner's write bit, for root too).
    drives_.MakeDirectory('F', "NURLESEN");
    std::filesystem::permissions(drives_.HostPath('F', "NURLESEN"),
                                 std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }

  static const std::vector<std::string>& Good(Tool tool) {
    return tool == Tool::kUpload ? kGoodUpload : kGoodDownload;
  }
  static CopyResult Run(Tool tool) {
    return tool == Tool::kUpload ? LocalUpload() : LocalDownload();
  }
  // Whether the dialogue's copy and entry were made.
  bool Done(Tool tool) const {
    if (tool == Tool::kUpload)
      return drives_.Exists('C', "MAX/FILE/TOOLS/MAXIMUS.ZIP") &&
             C("MAX/FILE/TOOLS/FILES.BBS") == "MAXIMUS.ZIP   Das BBS-Programm\r\n";
    return drives_.Exists('F', "SONSTWAS.ZIP") &&
           drives_.ReadFile('F', "SONSTWAS.ZIP") == "tool";
  }
  // A fresh console and no copy or entry of an earlier round.
  void Clean() {
    StartConsole();
    std::filesystem::remove(drives_.HostPath('C', "MAX/FILE/TOOLS/MAXIMUS.ZIP"));
    std::filesystem::remove(drives_.HostPath('C', "MAX/FILE/TOOLS/FILES.BBS"));
    std::filesystem::remove(drives_.HostPath('F', "SONSTWAS.ZIP"));
  }
  bool NothingWritten() const {
    return !drives_.Exists('C', "MAX/FILE/TOOLS/MAXIMUS.ZIP") &&
           !drives_.Exists('C', "MAX/FILE/TOOLS/FILES.BBS") &&
           !drives_.Exists('F', "SONSTWAS.ZIP");
  }
};

struct WrongAnswer {
  const char* what;
  Tool tool;
  size_t question;  // 0, 1, 2 in the order asked
  std::string answer;
  std::string message;  // CP437, as row 21 shows it
};

const std::string kNoNumber = "Das ist keine ganze Zahl! <ENTER> für weiter..."_cp;
const std::string kOutOfRange = "Nur -32768 bis 32767 möglich! <ENTER> für weiter..."_cp;

std::vector<WrongAnswer> WrongAnswers() {
  const std::string enter = " <ENTER> für weiter..."_cp;
  return {
      {"upload source on a drive that is none", Tool::kUpload, 0, "q:\\maximus.zip",
       "Laufwerk Q: gibt es nicht!" + enter},
      {"upload source missing", Tool::kUpload, 0, "f:\\fehlt.zip",
       "Die Datei \"F:\\FEHLT.ZIP\" gibt es nicht!" + enter},
      {"upload source empty", Tool::kUpload, 0, "",
       "Die Datei \"\" gibt es nicht!" + enter},
      {"area as a word", Tool::kUpload, 2, "drei", kNoNumber},
      {"area with letters behind", Tool::kUpload, 2, "5x", kNoNumber},
      {"area past 16 bits", Tool::kUpload, 2, "40000", kOutOfRange},
      // What the look-up refuses is asked again as a wrong number is.
      {"area not there", Tool::kUpload, 2, "99", "Filearea 99 gibt es nicht!" + enter},
      {"area without Download", Tool::kUpload, 2, "6",
       "Filearea 6 hat keinen Download-Pfad!" + enter},
      {"area on a read-only directory", Tool::kUpload, 2, "8",
       "Filearea 8 ist schreibgeschützt!"_cp + enter},
      {"area of 10,000 digits", Tool::kUpload, 2, std::string(10000, '7'), kOutOfRange},
      {"area in control bytes and invalid UTF-8", Tool::kUpload, 2, "\x01\xff\xc3(",
       kNoNumber},
      {"download area on a drive that is none", Tool::kDownload, 0, "Q:\\FILES",
       "Laufwerk Q: gibt es nicht!" + enter},
      {"download area missing", Tool::kDownload, 0, "C:\\MAX\\KEIN",
       "Directory \"C:\\MAX\\KEIN\" gibt es nicht!" + enter},
      {"download file missing", Tool::kDownload, 1, "FEHLT.ZIP",
       "Die Datei \"FEHLT.ZIP\" gibt es nicht!" + enter},
      {"download target on a drive that is none", Tool::kDownload, 2,
       "Q:", "Laufwerk Q: gibt es nicht!" + enter},
      {"download target missing", Tool::kDownload, 2, "F:\\KEIN\\ORDNER",
       "Directory \"F:\\KEIN\\ORDNER\" gibt es nicht!" + enter},
      {"download target a file", Tool::kDownload, 2, "F:\\MAXIMUS.ZIP",
       "Directory \"F:\\MAXIMUS.ZIP\" gibt es nicht!" + enter},
      {"download target read-only", Tool::kDownload, 2, "F:\\NURLESEN",
       "Directory \"F:\\NURLESEN\" ist schreibgeschützt!"_cp + enter},
  };
}

TEST_F(DialogueAnswersTest, AWrongAnswerIsToldAndAskedAgain) {
  for (const WrongAnswer& c : WrongAnswers()) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string>& good = Good(c.tool);
    // First round: keys typed at the message's wait are not echoed, and ESC
    // there leaves; the second round presses ENTER there and answers the
    // question again.
    for (bool escape : {true, false}) {
      for (size_t i = 0; i < c.question; ++i) headless::Line(good[i]);
      headless::Line(c.answer);
      if (escape) {
        headless::Keys("xyz\x1b");
      } else {
        headless::Line("");
        for (size_t i = c.question; i < good.size(); ++i) headless::Line(good[i]);
      }
      const CopyResult result = Run(c.tool);
      EXPECT_TRUE(headless::ScriptUsedUp());
      if (escape) {
        EXPECT_EQ(PromptRow(c.message.size() + 3), c.message + "   ");
        EXPECT_EQ(result, CopyResult::kLeft);
        EXPECT_TRUE(NothingWritten());
      } else {
        EXPECT_EQ(result, CopyResult::kCopied);
        EXPECT_TRUE(Done(c.tool));
      }
      Clean();
    }
  }
}

// ESC at each question, after part of an answer is typed, leaves the
// dialogue at once; Ctrl+C inside an answer is dropped and the answer used.
TEST_F(DialogueAnswersTest, EscapeLeavesEveryQuestionAndCtrlCIsDropped) {
  for (Tool tool : {Tool::kUpload, Tool::kDownload}) {
    const std::vector<std::string>& good = Good(tool);
    for (size_t question = 0; question < good.size(); ++question) {
      SCOPED_TRACE(testing::Message() << (tool == Tool::kUpload ? "upload" : "download")
                                      << " question " << question);
      for (size_t i = 0; i < question; ++i) headless::Line(good[i]);
      headless::Keys(good[question].substr(0, 1) + "\x1b");
      EXPECT_EQ(Run(tool), CopyResult::kLeft);  // the menu runs no FB
      EXPECT_TRUE(headless::ScriptUsedUp());
      EXPECT_TRUE(NothingWritten());
      StartConsole();

      for (size_t i = 0; i < good.size(); ++i)
        headless::Line(i == question ? good[i].substr(0, 1) + "\x03" + good[i].substr(1)
                                     : good[i]);
      Run(tool);
      EXPECT_TRUE(headless::ScriptUsedUp());
      EXPECT_TRUE(Done(tool));
      Clean();
    }
  }
}

}  // namespace
}  // namespace fileareas
