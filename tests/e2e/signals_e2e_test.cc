// Signals and the terminal, end to end: CALDERN in a pseudo-terminal, read
// back through libvterm. A termination signal during a prompt, SIGTERM and
// SIGHUP while a started program runs, a crash signal, Ctrl+C typed at the
// menu, a window made too small while an answer is typed. After each the
// terminal's settings are those from before the start, the main screen is
// back, mouse reporting is off, and no file is half written.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

using test_support::PtyOptions;
using test_support::PtySession;

const std::string kCaldern = CALDERN_BIN_DIR "/caldern";
const std::string kComspec = CALDERN_BIN_DIR "/caldern-comspec";
const char kParameters[] = "DOS\r\nC:\\TOOLS\\EDIT\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n";
const char kFilesBbs[] = "TOOL.ZIP   Ein Werkzeug\r\n";

class SignalsE2e : public ::testing::Test {
 protected:
  SignalsE2e() : tree_("CF") {
    tree_.MakeDirectory('C', "!MAXFILE");
    tree_.MakeDirectory('C', "MAX/UPLOAD");
    tree_.WriteFile('C', "MAX/filearea.ctl",
                    "Area 5\r\n         FileAccess      NORMAL\r\n\r\n"
                    "         FileInfo        Werkzeuge\r\n"
                    "         FileList       FILE\\TOOLS\\\r\nEnd Area\r\n\r\n");
    tree_.WriteFile('C', "MAX/FILE/TOOLS/FILES.BBS", kFilesBbs);
    tree_.WriteFile('F', "UPLOAD.ZIP", std::string(4000, 'u'));
  }
  void WriteParameters() { tree_.WriteFile('C', "MAX/CALDERN.PAR", kParameters); }
  void WriteScript(const std::string& relative, const std::string& text) {
    tree_.WriteFile('C', relative, text);
    chmod(tree_.HostPath('C', relative).c_str(), 0755);
  }
  std::string LogPath() const { return tree_.Top() + "/log"; }
  std::string Log() const {
    std::ifstream in(LogPath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Starts CALDERN in C:\MAX and waits for the text (the menu's prompt, or
  // the set-up's first question).
  void Start(const std::string& first_text, long file_size_limit = -1) {
    PtyOptions options;
    options.file_size_limit = file_size_limit;
    options.program = kCaldern;
    options.environment = {{"CALDERN_DRIVES", tree_.DrivesSpec()}, {"COMSPEC", kComspec}};
    options.unset = {"NO_COLOR", "DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX"};
    options.directory = tree_.HostPath('C', "MAX");
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(session_->Started()) << session_->StartError();
    ASSERT_TRUE(session_->WaitForText(first_text)) << session_->ScreenText();
  }

  // Main screen, no mouse modes, cursor shown, the tty's settings as before.
  void ExpectTerminalRestored(const std::string& when) {
    EXPECT_FALSE(session_->AltScreen()) << when << ": still on the alternate screen";
    EXPECT_FALSE(session_->MouseModesOn()) << when << ": mouse reporting left on";
    EXPECT_TRUE(session_->Screen().CursorVisible()) << when << ": cursor left hidden";
    std::string difference;
    EXPECT_TRUE(session_->SettingsRestored(&difference)) << when << ": " << difference;
  }

  // Waits until the program has read everything typed so far: the
  // terminal's input queue, seen through the program's standard input, is
  // empty.
  bool InputTaken() {
    const std::string tty = "/proc/" + std::to_string(session_->Pid()) + "/fd/0";
    const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool taken = session_->WaitUntil([fd] {
      int waiting = -1;
      return ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0;
    });
    close(fd);
    return taken;
  }

  // Menu choice B: C:\MAX\FILE\TOOLS\BIG.ZIP to drive F.
  void DownloadBigZip() {
    session_->SendKeys("b");
    ASSERT_TRUE(session_->WaitForText("Welche AREA")) << session_->ScreenText();
    session_->SendKeys("C:\\MAX\\FILE\\TOOLS\r");
    ASSERT_TRUE(session_->WaitForText("Welches File")) << session_->ScreenText();
    session_->SendKeys("BIG.ZIP\r");
    ASSERT_TRUE(session_->WaitForText("Wohin kopieren")) << session_->ScreenText();
    session_->SendKeys("F:\r");
    ASSERT_TRUE(session_->WaitForText("Überschreiben (J/N)?")) << session_->ScreenText();
    session_->SendKeys("j");
  }

  test_support::DriveTree tree_;
  std::unique_ptr<PtySession> session_;
};

// ---- A termination or crash signal while a prompt waits -----------------

TEST_F(SignalsE2e, SignalDuringTheSetupLeavesNoParameterFile) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    const std::string when = std::string(strsignal(signal_number)) + " during the set-up";
    std::filesystem::remove(tree_.HostPath('C', "MAX/CALDERN.PAR"));
    Start("Soll es die DOS");
    session_->SendKeys("dos\rc:\\ed");
    ASSERT_TRUE(session_->WaitForText("C:\\ED")) << when << "\n"
                                                 << session_->ScreenText();
    session_->Signal(signal_number);
    ASSERT_TRUE(session_->WaitForExit()) << when;
    EXPECT_TRUE(session_->KilledBy(signal_number))
        << when << ": " << session_->WaitStatus();
    ExpectTerminalRestored(when);
    EXPECT_FALSE(tree_.Exists('C', "MAX/CALDERN.PAR")) << when << ": a parameter file";
  }
}

TEST_F(SignalsE2e, SignalDuringTheUploadsPromptsLeavesTheAreaAsItWas) {
  WriteParameters();
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGABRT}) {
    const std::string when =
        std::string(strsignal(signal_number)) + " at the description";
    Start("Ihre Eingabe");
    session_->SendKeys("C");
    ASSERT_TRUE(session_->WaitForText("Welches File kopieren")) << when;
    session_->SendKeys("f:\\upload.zip\r");
    ASSERT_TRUE(session_->WaitForText("Beschreib.:")) << when << "\n"
                                                      << session_->ScreenText();
    session_->SendKeys("Ein halb");
    ASSERT_TRUE(session_->WaitForText("Ein halb")) << when;
    session_->Signal(signal_number);
    ASSERT_TRUE(session_->WaitForExit()) << when;
    EXPECT_TRUE(session_->KilledBy(signal_number))
        << when << ": " << session_->WaitStatus();
    ExpectTerminalRestored(when);
    EXPECT_EQ(tree_.ReadFile('C', "MAX/FILE/TOOLS/FILES.BBS"), kFilesBbs) << when;
    EXPECT_FALSE(tree_.Exists('C', "MAX/FILE/TOOLS/UPLOAD.ZIP")) << when;
  }
}

// Every other signal whose default ends the process puts the terminal back
// first; SIGPIPE and SIGXFSZ are ignored (the write they stand for fails).
TEST_F(SignalsE2e, FatalSignalsRestoreTheTerminalAndPipeSignalsAreIgnored) {
  WriteParameters();
  for (int signal_number : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
                            SIGPWR, SIGSYS, SIGTRAP, SIGRTMIN, SIGRTMAX}) {
    const std::string when = std::string(strsignal(signal_number)) + " at the menu";
    Start("Ihre Eingabe");
    session_->Signal(signal_number);
    ASSERT_TRUE(session_->WaitForExit()) << when;
    EXPECT_TRUE(session_->KilledBy(signal_number))
        << when << ": " << session_->WaitStatus();
    ExpectTerminalRestored(when);
  }
  Start("Ihre Eingabe");
  session_->Signal(SIGPIPE);
  session_->Signal(SIGXFSZ);
  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit());
  EXPECT_TRUE(session_->ExitedWith(0)) << session_->WaitStatus();
  ExpectTerminalRestored("SIGPIPE and SIGXFSZ at the menu");
}

// ---- While the program is busy ---------------------------------------------

// Lays `lists` directories with a FILES.BBS each on the CD, each with
// `empty` empty directories below it that the scan has to walk.
void LayCd(const test_support::DriveTree& tree, int lists, int empty) {
  for (int list = 0; list < lists; ++list) {
    const std::string dir = "CD/L" + std::to_string(list);
    tree.WriteFile('F', dir + "/FILES.BBS", "FILE" + std::to_string(list) + ".ZIP\r\n");
    for (int e = 0; e < empty; ++e)
      tree.MakeDirectory('F', dir + "/E" + std::to_string(e));
  }
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// SIGTERM while the scan walks a large tree and while the import loop makes
// its areas: the program ends at once (the scan and the loop read no key),
// not when the work is done; every block in filearea.ctl is whole.
TEST_F(SignalsE2e, TerminationDuringTheScanAndTheImportEndsAtOnce) {
  WriteParameters();
  const int kLists = 4000;
  LayCd(tree_, kLists, 0);
  for (int list = 0; list < 40; ++list)
    for (int e = 0; e < 250; ++e)
      tree_.MakeDirectory('F', "CD/L" + std::to_string(list) + "/E" + std::to_string(e));
  const std::string ctl_before = tree_.ReadFile('C', "MAX/filearea.ctl");
  const std::string scan_list = tree_.HostPath('C', "MAX/cdfiles.dat");

  Start("Ihre Eingabe");
  session_->SendKeys("a");
  ASSERT_TRUE(session_->WaitForText("Auf welchem Laufwerk")) << session_->ScreenText();
  session_->SendKeys("f\r");
  ASSERT_TRUE(session_->WaitForText("FILES.BBS")) << session_->ScreenText();
  session_->Signal(SIGTERM);
  ASSERT_TRUE(session_->WaitForExit()) << "SIGTERM during the scan";
  EXPECT_TRUE(session_->KilledBy(SIGTERM)) << session_->WaitStatus();
  ExpectTerminalRestored("SIGTERM during the scan");
  EXPECT_LT(Count(tree_.ReadFile('C', "MAX/cdfiles.dat"), "\r\n"), size_t{kLists})
      << "the scan went on to its end";
  EXPECT_EQ(tree_.ReadFile('C', "MAX/filearea.ctl"), ctl_before);

  Start("Ihre Eingabe");
  session_->SendKeys("a");
  ASSERT_TRUE(session_->WaitForText("Auf welchem Laufwerk")) << session_->ScreenText();
  session_->SendKeys("f\r");
  ASSERT_TRUE(session_->WaitForText("Ab welcher AREA", 0, std::chrono::seconds(60)))
      << session_->ScreenText();
  session_->SendKeys("100\rcd\r\rC:\\MAX\\UPLOAD\\\r");
  // The loop has begun once filearea.ctl grows: watched here without
  // taking in the screen, which would be too slow to catch the loop.
  const std::string ctl_path = tree_.HostPath('C', "MAX/filearea.ctl");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::filesystem::file_size(ctl_path) == ctl_before.size() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  session_->Signal(SIGTERM);
  ASSERT_TRUE(session_->WaitForExit()) << "SIGTERM in the import loop";
  EXPECT_TRUE(session_->KilledBy(SIGTERM)) << session_->WaitStatus();
  ExpectTerminalRestored("SIGTERM in the import loop");
  const std::string ctl = tree_.ReadFile('C', "MAX/filearea.ctl");
  EXPECT_EQ(ctl.compare(0, ctl_before.size(), ctl_before), 0);
  EXPECT_LT(Count(ctl, "End Area"), Count(ctl_before, "End Area") + kLists)
      << "the loop went on to its end";
  EXPECT_EQ(Count(ctl, "Area "), Count(ctl, "End Area")) << "a block cut in half";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree_.Top()))
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
        << "a temporary is left: " << entry.path();
}

// Nobody reads the terminal while the program repaints it after each change
// of the window's size: it blocks writing to it. SIGTERM still ends it at
// once, with the terminal's settings put back and the screen restored.
TEST_F(SignalsE2e, TerminationWhileNobodyReadsTheTerminal) {
  WriteParameters();
  Start("Ihre Eingabe");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int change = 0;
       !session_->BlockedInWrite() && std::chrono::steady_clock::now() < deadline;
       ++change) {
    session_->Resize(change % 2 == 0 ? 100 : 80, change % 2 == 0 ? 30 : 25);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(session_->BlockedInWrite()) << "the program never blocked writing";
  session_->Signal(SIGTERM);
  ASSERT_TRUE(session_->WaitForExitUnread(std::chrono::seconds(2)))
      << "still blocked after SIGTERM";
  EXPECT_TRUE(session_->KilledBy(SIGTERM)) << session_->WaitStatus();
  ExpectTerminalRestored("SIGTERM while nobody reads");
}

// SIGTERM while a download copies a large file: the program ends before
// the copy is done, the older file of the name stays as it was and no
// temporary is left beside it.
TEST_F(SignalsE2e, TerminationDuringACopyKeepsTheOlderFile) {
  WriteParameters();
  tree_.WriteFile('C', "MAX/FILE/TOOLS/BIG.ZIP", std::string(64 << 20, 'b'));
  tree_.WriteFile('F', "BIG.ZIP", "the older BIG.ZIP");
  Start("Ihre Eingabe");
  DownloadBigZip();
  // The copy has begun once its temporary stands beside the target.
  const auto copying = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(tree_.Root('F')))
      if (entry.path().filename().string().find(".~") != std::string::npos) return true;
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!copying() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(copying()) << session_->ScreenText();
  session_->Signal(SIGTERM);
  ASSERT_TRUE(session_->WaitForExit());
  EXPECT_TRUE(session_->KilledBy(SIGTERM)) << session_->WaitStatus();
  ExpectTerminalRestored("SIGTERM during a copy");
  EXPECT_EQ(tree_.ReadFile('F', "BIG.ZIP"), "the older BIG.ZIP");
  EXPECT_FALSE(copying()) << "a temporary is left";
}

// A file size limit below the download's size: the write fails as on a
// full disk (SIGXFSZ is not what ends it), the sysop is told, the older
// file of that name stays, and the program goes on to its normal end.
TEST_F(SignalsE2e, FileSizeLimitDuringADownloadIsAFullDisk) {
  WriteParameters();
  tree_.WriteFile('C', "MAX/FILE/TOOLS/BIG.ZIP", std::string(300000, 'b'));
  tree_.WriteFile('F', "BIG.ZIP", "the older BIG.ZIP");
  Start("Ihre Eingabe", /*file_size_limit=*/100000);
  DownloadBigZip();
  ASSERT_TRUE(session_->WaitForText("Ziellaufwerk voll!")) << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe", 22)) << session_->ScreenText();
  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit());
  EXPECT_TRUE(session_->ExitedWith(0)) << session_->WaitStatus();
  ExpectTerminalRestored("after the file size limit");
  EXPECT_EQ(tree_.ReadFile('F', "BIG.ZIP"), "the older BIG.ZIP");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree_.Root('F')), {}), 2)
      << "BIG.ZIP and UPLOAD.ZIP only";
}

// ---- While a started program runs ----------------------------------------

// SIGTERM and SIGHUP reaching CALDERN while the editor runs are passed on
// to the editor; CALDERN waits for it, puts the terminal back and ends.
TEST_F(SignalsE2e, TerminationWhileTheEditorRunsIsPassedOn) {
  WriteParameters();
  tree_.WriteFile('C', "MAX/menus.ctl", "");
  WriteScript("TOOLS/edit",
              "#!/bin/sh\n"
              "trap 'echo got TERM >> " +
                  LogPath() +
                  "; kill $!; exit 1' TERM\n"
                  "trap 'echo got HUP >> " +
                  LogPath() +
                  "; kill $!; exit 1' HUP\n"
                  "echo EDITOR READY\n"
                  "sleep 60 &\n"
                  "wait $!\n");
  for (int signal_number : {SIGTERM, SIGHUP}) {
    const std::string when =
        std::string(strsignal(signal_number)) + " while the editor runs";
    std::filesystem::remove(LogPath());
    Start("Ihre Eingabe");
    session_->SendKeys("1");
    ASSERT_TRUE(session_->WaitForText("EDITOR READY")) << when << "\n"
                                                       << session_->ScreenText();
    session_->Signal(signal_number);
    ASSERT_TRUE(session_->WaitForExit()) << when;
    EXPECT_EQ(Log(),
              std::string("got ") + (signal_number == SIGTERM ? "TERM" : "HUP") + "\n")
        << when << ": the editor did not get the signal";
    EXPECT_TRUE(session_->KilledBy(signal_number))
        << when << ": " << session_->WaitStatus();
    ExpectTerminalRestored(when);
  }
}

// ---- Keys that are no signal ----------------------------------------------

// Ctrl+C is the character 3, as on the DOS console: no choice. Alone it
// leaves the menu waiting; followed at once by another key it ends the run
// as any key that is no choice does, with status 0 and nothing started.
TEST_F(SignalsE2e, CtrlCAtTheMenuIsNoChoice) {
  WriteParameters();
  WriteScript("MAX/silt", "#!/bin/sh\necho SILT >> " + LogPath() + "\n");

  Start("Ihre Eingabe");
  session_->SendKeys("\x03");
  ASSERT_TRUE(InputTaken()) << "Ctrl+C was not read";
  // The notice of a small window is drawn only once the program waits again
  // after the Ctrl+C: had the key ended it, the notice would never come.
  session_->Resize(60, 20);
  EXPECT_TRUE(session_->WaitForText("Fenster zu klein")) << session_->ScreenText();
  EXPECT_FALSE(session_->Exited()) << "Ctrl+C ended the program";
  session_->Resize(80, 25);
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe")) << session_->ScreenText();
  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit());
  EXPECT_TRUE(session_->ExitedWith(0)) << session_->WaitStatus();
  ExpectTerminalRestored("Ctrl+C, then 0");

  Start("Ihre Eingabe");
  session_->SendKeys(
      "\x03"
      "9");
  ASSERT_TRUE(session_->WaitForExit());
  EXPECT_TRUE(session_->ExitedWith(0)) << session_->WaitStatus();
  EXPECT_EQ(Log(), "") << "the typed-ahead 9 was taken as a choice";
  ExpectTerminalRestored("Ctrl+C with a key typed ahead");
}

// A window made smaller than 80x25 while an answer is typed: the notice is
// shown, keys typed at it are dropped, and the prompt comes back with the
// answer as typed before once the window is large enough.
TEST_F(SignalsE2e, TooSmallWindowDuringAnAnswerDropsWhatIsTypedAtTheNotice) {
  Start("Soll es die DOS");
  session_->SendKeys("d");
  ASSERT_TRUE(session_->WaitForText("?: d")) << session_->ScreenText();
  session_->Resize(70, 20);
  ASSERT_TRUE(session_->WaitForText("Fenster zu klein")) << session_->ScreenText();
  session_->SendKeys("xyz\r");
  session_->Resize(69, 20);
  ASSERT_TRUE(session_->WaitForText("Fenster zu klein: 69 x 20"))
      << session_->ScreenText();
  session_->Resize(80, 25);
  ASSERT_TRUE(session_->WaitUntil([&] {
    return !session_->ScreenContains("Fenster zu klein") &&
           session_->ScreenContains("?: d");
  })) << session_->ScreenText();
  EXPECT_FALSE(session_->ScreenContains("xyz")) << session_->ScreenText();
  session_->SendKeys("os\r");
  ASSERT_TRUE(session_->WaitForText("Welcher Editor")) << session_->ScreenText();
  EXPECT_TRUE(session_->ScreenContains("?: dos")) << session_->ScreenText();
  EXPECT_FALSE(session_->ScreenContains("Fenster zu klein"));
  session_->SendKeys("C:\\EDIT\rc:\\max\rc:\\!maxfile\r");
  ASSERT_TRUE(session_->WaitForText("abgespeichert")) << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(session_->WaitForText("gibt es bereits")) << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe")) << session_->ScreenText();
  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit());
  EXPECT_TRUE(session_->ExitedWith(0));
  EXPECT_EQ(tree_.ReadFile('C', "MAX/CALDERN.PAR"),
            "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  ExpectTerminalRestored("after the window was small");
}

}  // namespace
