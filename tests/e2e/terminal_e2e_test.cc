// The terminal backend end to end: programs in a pseudo-terminal, read back
// through libvterm. The probe program shows the DOS keys and the mouse state
// the backend delivered; CALDERN itself shows that its menu is drawn, chosen
// by key and by click, and that the terminal comes back as it was on every
// way out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

using test_support::PtyOptions;
using test_support::PtySession;

const std::string kProbe = TERMINAL_PROBE;
const std::string kCaldern = CALDERN_BIN_DIR "/caldern";

PtyOptions ProbeOptions(std::vector<std::string> arguments = {}) {
  PtyOptions options;
  options.program = kProbe;
  options.arguments = std::move(arguments);
  options.unset = {"NO_COLOR", "COLORTERM", "CALDERN_ESCDELAY"};
  return options;
}

// The terminal is as the program found it: main screen, no mouse modes,
// autowrap on, cursor shown, the tty's settings as before the start.
void ExpectRestored(const PtySession& session, const std::string& when) {
  EXPECT_FALSE(session.AltScreen()) << when << ": still on the alternate screen";
  EXPECT_FALSE(session.MouseModesOn()) << when << ": mouse modes left on";
  EXPECT_TRUE(session.Screen().Mode(7)) << when << ": autowrap left off";
  EXPECT_TRUE(session.Screen().CursorVisible()) << when << ": cursor left hidden";
  std::string difference;
  EXPECT_TRUE(session.SettingsRestored(&difference)) << when << ": " << difference;
}

// ---- The probe: what the terminal's bytes become ------------------------

class ProbeTest : public ::testing::Test {
 protected:
  void StartProbe(PtyOptions options = ProbeOptions()) {
    session_ = std::make_unique<PtySession>(std::move(options));
    ASSERT_TRUE(session_->Started()) << session_->StartError();
    ASSERT_TRUE(session_->WaitForText("Probe bereit", 1)) << session_->ScreenText();
  }
  // Starts the probe with a shell script as its child program (key "c"
  // starts it), then starts the child and waits for its first line.
  void StartChild(const std::string& script) {
    tree_.WriteFile('C', "child.sh", script);
    PtyOptions options = ProbeOptions();
    options.environment = {{"PROBE_COMSPEC", "/bin/sh"},
                           {"PROBE_TAIL", tree_.HostPath('C', "child.sh")}};
    StartProbe(options);
    session_->SendKeys("c");
    ASSERT_TRUE(session_->WaitForText("Kind hier")) << session_->ScreenText();
  }
  // Waits until the key row shows exactly these DOS key values.
  void ExpectKeys(const std::string& values) {
    EXPECT_TRUE(session_->WaitUntil([&] {
      std::string row = session_->Row(3);
      return row.rfind("Tasten: " + values + " ", 0) == 0;
    })) << "expected keys "
        << values << "\n"
        << session_->ScreenText();
  }
  std::unique_ptr<PtySession> session_;
  test_support::DriveTree tree_;  // where a child's script lies
};

TEST_F(ProbeTest, SetsUpTheTerminalAndPutsItBackAtTheEnd) {
  StartProbe();
  EXPECT_TRUE(session_->AltScreen());
  EXPECT_TRUE(session_->Screen().Mode(1000));
  EXPECT_TRUE(session_->Screen().Mode(1002));
  EXPECT_TRUE(session_->Screen().Mode(1006));
  EXPECT_FALSE(session_->Screen().Mode(7)) << "autowrap is off";
  EXPECT_FALSE(session_->Screen().Mode(2004)) << "bracketed paste is off";
  EXPECT_FALSE(session_->SettingsRestored(nullptr)) << "the tty is in raw mode";
  // The frame's colours: white on blue is bright white (15) on ANSI blue (4).
  test_support::ScreenCell cell = session_->Cell(1, 1);
  EXPECT_EQ(cell.glyph, U'P');
  EXPECT_EQ(cell.foreground, 15);
  EXPECT_EQ(cell.background, 4);

  session_->SendKeys("q");
  ASSERT_TRUE(session_->WaitForExit());
  EXPECT_TRUE(session_->ExitedWith(0));
  ExpectRestored(*session_, "after the end");
}

TEST_F(ProbeTest, TerminalKeysArriveAsDosKeys) {
  StartProbe();
  // a, Up, F1 (SS3), ä, Backspace (7Fh), Ctrl+C, Alt+X, F11, Ctrl+PgUp.
  session_->SendKeys("a\x1b[A\x1bOP\xc3\xa4\x7f\x03\x1bx\x1b[23~\x1b[5;5~");
  ExpectKeys("97 0 72 0 59 132 8 3 0 45 0 133 0 132");
}

// With a delay of 400 ms: a sequence whose rest comes 100 ms after its ESC
// is still one key; a lone ESC is the ESC key, but not before the delay.
TEST_F(ProbeTest, LoneEscArrivesAfterTheDelay) {
  PtyOptions options = ProbeOptions();
  options.environment = {{"CALDERN_ESCDELAY", "400"}};
  StartProbe(options);
  session_->SendKeys("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  session_->SendKeys("[A");
  ExpectKeys("0 72");
  session_->SendKeys("x");
  ExpectKeys("120");
  const auto sent = std::chrono::steady_clock::now();
  session_->SendKeys("\x1b");
  ExpectKeys("120 27");
  // Not long before the 400 ms: a poll's timeout may end a little early.
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(300))
      << "the ESC came before the delay had passed";
}

TEST_F(ProbeTest, BadInputGivesNoKeys) {
  StartProbe();
  // An unknown sequence, broken UTF-8, a character CP437 lacks, a mouse
  // report far outside 80x25, then one real key.
  session_->SendKeys("\x1b[99~\xc3(\xe2\x82\xac\x1b[<0;300;200M\x1b[<0;300;200m");
  session_->SendKeys("z");
  ExpectKeys("40 122");
  EXPECT_TRUE(session_->WaitForText("Maus 80 25 0", 5)) << session_->ScreenText();
}

TEST_F(ProbeTest, PastedTextArrivesAsTypedKeys) {
  StartProbe();
  // A burst in one write, between the marks a terminal with bracketed paste
  // on would send: every key arrives, in order, the marks give nothing.
  std::string pasted = "x";  // the probe's key that clears its key row
  for (int i = 0; i < 300; ++i) pasted += "ad";
  pasted += "Köln ß";
  session_->SendKeys("\x1b[200~" + pasted + "\x1b[201~");
  // The DOS keys expected: "x", the pairs, then K ö l n blank ß in CP437.
  std::vector<uint8_t> expected = {'x'};
  for (int i = 0; i < 300; ++i) expected.insert(expected.end(), {'a', 'd'});
  expected.insert(expected.end(), {75, 148, 108, 110, 32, 225});
  uint32_t hash = 2166136261u;  // FNV-1a, as the probe counts them
  for (uint8_t key : expected) hash = (hash ^ key) * 16777619u;
  const std::string counted =
      "Anzahl " + std::to_string(expected.size()) + " Summe " + std::to_string(hash);
  EXPECT_TRUE(session_->WaitUntil([&] {
    return session_->Row(4).rfind(counted, 0) == 0;
  })) << "expected "
      << counted << "\n"
      << session_->ScreenText();
}

TEST_F(ProbeTest, MouseReportsMoveThePointerAndSetTheButtons) {
  StartProbe();
  session_->MousePress(13, 9);
  EXPECT_TRUE(session_->WaitForText("Maus 13 9 1", 5)) << session_->ScreenText();
  session_->MouseDrag(14, 9);
  EXPECT_TRUE(session_->WaitForText("Maus 14 9 1", 5)) << session_->ScreenText();
  session_->MouseRelease(14, 9);
  EXPECT_TRUE(session_->WaitForText("Maus 14 9 0", 5)) << session_->ScreenText();
  session_->MousePress(20, 9, 2);
  EXPECT_TRUE(session_->WaitForText("Maus 20 9 2", 5)) << session_->ScreenText();
  // The terminal shows its own pointer: no cell is drawn in the DOS
  // pointer's colours, the blank under it stays as its neighbour.
  const test_support::ScreenCell cell = session_->Cell(20, 9),
                                 beside = session_->Cell(21, 9);
  EXPECT_EQ(cell.background, beside.background);
  EXPECT_EQ(cell.foreground, beside.foreground);
}

TEST_F(ProbeTest, WithoutMouseTheTerminalGetsNoMouseModes) {
  StartProbe(ProbeOptions({"--no-mouse"}));
  EXPECT_FALSE(session_->MouseModesOn());
  session_->Click(5, 9);
  session_->SendKeys("k");
  ExpectKeys("107");
}

TEST_F(ProbeTest, TooSmallWindowShowsANoticeAndWaits) {
  StartProbe();
  session_->Resize(60, 20);
  ASSERT_TRUE(session_->WaitForText("Fenster zu klein: 60 x 20", 1))
      << session_->ScreenText();
  EXPECT_TRUE(session_->ScreenContains("Bitte das Fenster vergrößern."));
  // A key typed now was typed at the notice: it is dropped, and the first
  // key after the window is large enough again is the first one taken.
  session_->SendKeys("k");
  session_->Resize(59, 20);
  ASSERT_TRUE(session_->WaitForText("Fenster zu klein: 59 x 20", 1))
      << session_->ScreenText();
  session_->Resize(100, 30);
  ASSERT_TRUE(session_->WaitForText("Probe bereit", 1)) << session_->ScreenText();
  session_->SendKeys("m");
  ExpectKeys("109");
  EXPECT_TRUE(session_->WaitForText("Ende", 25));
}

TEST_F(ProbeTest, MonochromeSendsNoColours) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> environment;
    std::string term;
    const char* what;
  };
  const Row rows[] = {
      {{{"NO_COLOR", "1"}}, "xterm-256color", "NO_COLOR set"},
      {{}, "xterm-mono", "a terminal marked monochrome"},
      {{}, "vt100", "a VT100"},
  };
  for (const Row& row : rows) {
    PtyOptions options = ProbeOptions();
    options.environment = row.environment;
    options.term = row.term;
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText("Probe bereit (mono)", 1) &&
                session.WaitForText("Ende", 25))
        << row.what << "\n"
        << session.ScreenText();
    test_support::ScreenCell title = session.Cell(1, 1), bottom = session.Cell(1, 25);
    EXPECT_EQ(title.foreground, -1) << row.what;
    EXPECT_EQ(title.background, -1) << row.what;
    EXPECT_TRUE(title.bold) << row.what << ": white on blue is bold";
    EXPECT_TRUE(bottom.reverse) << row.what << ": black on light grey is inverse";
  }
  PtyOptions empty = ProbeOptions();
  empty.environment = {{"NO_COLOR", ""}};
  PtySession session(empty);
  EXPECT_TRUE(session.WaitForText("Probe bereit ", 1))
      << "an empty NO_COLOR keeps colours";
  EXPECT_FALSE(session.ScreenContains("mono"));
}

TEST_F(ProbeTest, EveryWayOutRestoresTheTerminal) {
  struct Row {
    int signal_number;  // 0: the run-time error key
    const char* what;
  };
  const Row rows[] = {
      {0, "run-time error"}, {SIGINT, "SIGINT"},   {SIGTERM, "SIGTERM"},
      {SIGHUP, "SIGHUP"},    {SIGQUIT, "SIGQUIT"}, {SIGSEGV, "SIGSEGV"},
      {SIGABRT, "SIGABRT"},  {SIGBUS, "SIGBUS"},
  };
  for (const Row& row : rows) {
    PtyOptions options = ProbeOptions();
    options.separate_stderr = true;
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText("Probe bereit", 1)) << row.what;
    if (row.signal_number == 0)
      session.SendKeys("r");
    else
      session.Signal(row.signal_number);
    ASSERT_TRUE(session.WaitForExit()) << row.what;
    if (row.signal_number == 0) {
      EXPECT_TRUE(session.ExitedWith(5)) << row.what;
      EXPECT_EQ(session.StandardError(), "Runtime error 5 at Probe C:\\TEST\n");
    } else {
      EXPECT_TRUE(session.KilledBy(row.signal_number))
          << row.what << ": wait status " << session.WaitStatus();
    }
    ExpectRestored(session, row.what);
  }
}

TEST_F(ProbeTest, StoppedAndContinuedTakesTheTerminalBack) {
  StartProbe();
  session_->Signal(SIGTSTP);
  // The settings come back right after the screen: wait for both.
  ASSERT_TRUE(session_->WaitUntil([&] {
    return !session_->AltScreen() && session_->SettingsRestored(nullptr);
  })) << "a stop hands the terminal back";
  EXPECT_FALSE(session_->MouseModesOn());
  ASSERT_TRUE(session_->WaitUntil([&] { return session_->Stopped(); }));
  session_->Signal(SIGCONT);
  ASSERT_TRUE(session_->WaitUntil([&] { return session_->AltScreen(); }));
  ASSERT_TRUE(session_->WaitForText("Probe bereit", 1)) << session_->ScreenText();
  session_->SendKeys("k");
  ExpectKeys("107");
}

TEST_F(ProbeTest, ChildProgramGetsTheTerminalAndGivesItBack) {
  StartChild("echo Kind hier\nread line\necho \"gelesen: $line\"\n");
  ASSERT_TRUE(session_->WaitUntil([&] { return session_->SettingsRestored(nullptr); }))
      << "the child has the terminal as we found it";
  EXPECT_FALSE(session_->AltScreen());
  EXPECT_FALSE(session_->MouseModesOn());
  session_->SendKeys("ja\r");
  ASSERT_TRUE(session_->WaitUntil([&] { return session_->AltScreen(); }));
  ASSERT_TRUE(session_->WaitForText("Probe bereit", 1)) << session_->ScreenText();
  EXPECT_TRUE(session_->WaitForText("Ende", 25)) << "the whole frame is repainted";
  EXPECT_TRUE(session_->MouseModesOn());
  session_->SendKeys("k");
  ExpectKeys("99 107");
}

TEST_F(ProbeTest, TerminationWhileAChildRunsEndsBoth) {
  // The child leaves the terminal in raw mode when it is ended.
  StartChild("stty raw -echo\necho Kind hier\nread line\n");
  session_->Signal(SIGTERM);
  ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
  EXPECT_TRUE(session_->KilledBy(SIGTERM)) << "wait status " << session_->WaitStatus();
  ExpectRestored(*session_, "after SIGTERM during a child");
}

// ---- Without a terminal -------------------------------------------------

struct Finished {
  bool ended = false;
  int status = 0;
  std::string standard_error;
};

// Runs a program in a session of its own, with standard input, output and
// error pipes: no terminal and no controlling terminal.
Finished RunWithoutTerminal(const std::string& program) {
  int input[2], output[2], error[2];
  EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(error, O_CLOEXEC), 0);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(input[0], 0);
    dup2(output[1], 1);
    dup2(error[1], 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  close(error[1]);
  Finished finished;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    struct pollfd fd {
      error[0], POLLIN, 0
    };
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t got = read(error[0], buffer, sizeof buffer);
    if (got <= 0) break;  // the end of the program closed the pipe
    finished.standard_error.append(buffer, static_cast<size_t>(got));
  }
  // The pipe is closed or the deadline passed: the program must be gone.
  for (int tries = 0; tries < 2 && !finished.ended; ++tries) {
    if (waitpid(pid, &finished.status, tries == 0 ? WNOHANG : 0) == pid)
      finished.ended = true;
    else
      kill(pid, SIGKILL);
  }
  close(input[1]);
  close(output[0]);
  close(error[0]);
  return finished;
}

TEST(WithoutTerminal, ProbeSaysSoAndEnds) {
  Finished finished = RunWithoutTerminal(kProbe);
  ASSERT_TRUE(finished.ended) << "hung without a terminal";
  EXPECT_TRUE(WIFEXITED(finished.status) && WEXITSTATUS(finished.status) != 0);
  EXPECT_NE(finished.standard_error.find("Kein Terminal"), std::string::npos)
      << finished.standard_error;
}

// ---- CALDERN ------------------------------------------------------------

class CaldernTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.MakeDirectory('C', "MAX");
    tree_.MakeDirectory('C', "CDLIST");
    tree_.WriteFile('C', "MAX/CALDERN.PAR",
                    "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\CDLIST\r\n");
  }
  PtyOptions Options() const {
    PtyOptions options;
    options.program = kCaldern;
    options.environment = {{"CALDERN_DRIVES", tree_.DrivesSpec()},
                           {"COMSPEC", "/bin/true"}};
    options.unset = {"NO_COLOR", "COLORTERM", "CALDERN_ESCDELAY"};
    options.directory = tree_.HostPath('C', "MAX");
    return options;
  }
  // Starts CALDERN and waits for its menu.
  std::unique_ptr<PtySession> StartMenu() {
    auto session = std::make_unique<PtySession>(Options());
    EXPECT_TRUE(session->Started()) << session->StartError();
    EXPECT_TRUE(session->WaitForText("Ihre Eingabe", 22)) << session->ScreenText();
    return session;
  }
  test_support::DriveTree tree_;
};

TEST_F(CaldernTerminalTest, MenuIsReadBackFromTheTerminal) {
  auto session = StartMenu();
  EXPECT_TRUE(session->RowContains(3, "Caldern")) << session->ScreenText();
  EXPECT_TRUE(session->RowContains(9, " 1 - Menus ändern"));
  EXPECT_TRUE(session->RowContains(13, " 0 - ABBRUCH"));
  EXPECT_TRUE(session->RowContains(1, "╔"));
  // White on blue inside the frame, blue on light grey in the title line.
  test_support::ScreenCell choice = session->Cell(5, 9), title = session->Cell(4, 3);
  EXPECT_EQ(choice.foreground, 15);
  EXPECT_EQ(choice.background, 4);
  EXPECT_EQ(title.foreground, 4);
  EXPECT_EQ(title.background, 7);
  EXPECT_EQ(session->Screen().CursorColumn(), 22);
  EXPECT_EQ(session->Screen().CursorRow(), 22);
  EXPECT_TRUE(session->AltScreen());
  EXPECT_TRUE(session->MouseModesOn());
}

// The menu in a terminal of another character set, and a file name typed
// at the upload's first question: ISO-8859-1 on xterm (frames in its line
// drawing, single lines, the umlauts its own bytes, typed bytes read as
// ISO-8859-1), and plain ASCII (LANG=C). A character that cannot be held
// sounds the tone.
TEST_F(CaldernTerminalTest, MenuInTheTerminalsCharacterSet) {
  const std::string locales = tree_.Top() + "/locale";
  std::filesystem::create_directories(locales);
  const std::string make =
      "localedef -i de_DE -f ISO-8859-1 " + locales + "/de_DE.ISO-8859-1 >/dev/null 2>&1";
  if (std::system(make.c_str()) < 0 ||
      !std::filesystem::exists(locales + "/de_DE.ISO-8859-1/LC_CTYPE"))
    GTEST_SKIP() << "localedef cannot make de_DE.ISO-8859-1 (Debian's locales package)";
  struct Row {
    const char* locale;
    PtyOptions::Encoding encoding;
    const char* corner;  // the frame's top left corner, and its top line's end
    const char* top;
    const char* text;   // the second title line
    std::string typed;  // "Ü" typed
    const char* echoed;
    std::string lacking;  // a typed character CP437 lacks
  } rows[] = {
      {"de_DE.ISO-8859-1", PtyOptions::Encoding::kLatin1, "┌", "─┐",
       "Ermöglicht das komfortable ändern", "X\xdcZ", "XÜZ", "\xa4"},
      {"C", PtyOptions::Encoding::kUtf8, "+", "=+", "Ermoglicht das komfortable andern",
       "X\xc3\x9cZ", "XUZ", "\xe2\x82\xac"},
  };
  for (const Row& row : rows) {
    PtyOptions options = Options();
    options.environment.push_back({"LC_ALL", row.locale});
    options.environment.push_back({"LOCPATH", locales});
    options.encoding = row.encoding;
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << row.locale << "\n"
                                                         << session.ScreenText();
    const std::string top = session.Row(1);
    EXPECT_EQ(top.substr(0, std::string(row.corner).size()), row.corner) << row.locale;
    EXPECT_NE(top.find(row.top), std::string::npos) << row.locale << ": " << top;
    EXPECT_TRUE(session.RowContains(4, row.text)) << row.locale << "\n"
                                                  << session.ScreenText();
    // One cell each: the frame's right edge stays in column 80.
    EXPECT_EQ(session.Cell(80, 2).glyph,
              row.encoding == PtyOptions::Encoding::kUtf8 ? U'|' : U'│')
        << row.locale;
    session.SendKeys("C");
    session.SendKeys(row.typed);
    EXPECT_TRUE(session.WaitForText(row.echoed)) << row.locale << "\n"
                                                 << session.ScreenText();
    const int bells = session.Screen().Bells();
    session.SendKeys(row.lacking);
    EXPECT_TRUE(session.WaitUntil([&] { return session.Screen().Bells() > bells; }))
        << row.locale << ": no tone for a character CP437 lacks";
    session.SendKeys("\x1b");
    ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
    session.SendKeys("0");
    ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
    ExpectRestored(session, row.locale);
  }
}

TEST_F(CaldernTerminalTest, ChoiceZeroByKeyEndsWithTheTerminalRestored) {
  auto session = StartMenu();
  session->SendKeys("0");
  ASSERT_TRUE(session->WaitForExit()) << session->ScreenText();
  EXPECT_TRUE(session->ExitedWith(0));
  ExpectRestored(*session, "after choice 0");
}

TEST_F(CaldernTerminalTest, ChoiceZeroByClickEndsWithTheTerminalRestored) {
  auto session = StartMenu();
  session->Click(52, 13);
  ASSERT_TRUE(session->WaitForExit()) << session->ScreenText();
  EXPECT_TRUE(session->ExitedWith(0));
  ExpectRestored(*session, "after a click on 0");
}

TEST_F(CaldernTerminalTest, AKeyThatIsNoChoiceLeavesTheMenuWaiting) {
  auto session = StartMenu();
  session->SendKeys("f");
  session->Click(30, 9);  // a cell of a menu line that is no digit
  session->SendKeys("0");
  ASSERT_TRUE(session->WaitForExit()) << session->ScreenText();
  EXPECT_TRUE(session->ExitedWith(0));
}

TEST_F(CaldernTerminalTest, SignalsEndWithTheTerminalRestored) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT}) {
    auto session = StartMenu();
    session->Signal(signal_number);
    ASSERT_TRUE(session->WaitForExit()) << strsignal(signal_number);
    EXPECT_TRUE(session->KilledBy(signal_number))
        << strsignal(signal_number) << ": wait status " << session->WaitStatus();
    ExpectRestored(*session, strsignal(signal_number));
  }
}

TEST_F(CaldernTerminalTest, SmallWindowShowsTheNoticeAndTheMenuComesBack) {
  auto session = StartMenu();
  session->Resize(79, 25);
  ASSERT_TRUE(session->WaitForText("Fenster zu klein: 79 x 25", 1))
      << session->ScreenText();
  session->Resize(80, 25);
  ASSERT_TRUE(session->WaitForText("Ihre Eingabe", 22)) << session->ScreenText();
  EXPECT_TRUE(session->RowContains(9, " 1 - Menus ändern"));
  EXPECT_FALSE(session->ScreenContains("Fenster zu klein"));
}

TEST_F(CaldernTerminalTest, WithoutATerminalItSaysSoAndEnds) {
  Finished finished = RunWithoutTerminal(kCaldern);
  ASSERT_TRUE(finished.ended) << "hung without a terminal";
  EXPECT_TRUE(WIFEXITED(finished.status) && WEXITSTATUS(finished.status) != 0)
      << "status " << finished.status;
  EXPECT_NE(finished.standard_error.find("Terminal"), std::string::npos)
      << finished.standard_error;
}

// A terminal that cannot place the cursor is refused before anything is
// drawn: TERM unset, "dumb", and a glass teletype compiled by the curses
// library's own compiler into a terminfo directory of the test's.
TEST_F(CaldernTerminalTest, TerminalsWithoutCursorAddressingAreRefused) {
  const std::string terminfo = tree_.Top() + "/terminfo";
  std::filesystem::create_directories(terminfo);
  const std::string source = terminfo + "/glass.src";
  {
    std::ofstream out(source);
    out << "glass|a glass teletype,\n\tam, cols#80, bel=^G, cr=\\r, cud1=\\n,\n";
  }
  const std::string compile = "tic -o '" + terminfo + "' '" + source + "' 2>/dev/null";
  if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "no tic to compile an entry";
  struct Row {
    const char* what;
    const char* term;  // nullptr: unset
    const char* told;
  } rows[] = {
      {"TERM unset", nullptr, "Kein Terminal: TERM ist nicht gesetzt."},
      {"dumb", "dumb", "Kein Terminal: TERM=dumb kann den Cursor nicht setzen."},
      {"a glass teletype", "glass",
       "Kein Terminal: TERM=glass kann den Cursor nicht setzen."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PtyOptions options = Options();
    options.environment.emplace_back("TERMINFO", terminfo);
    if (row.term == nullptr)
      options.unset.push_back("TERM");
    else
      options.term = row.term;
    PtySession session(options);
    ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
    EXPECT_TRUE(session.ExitedWith(1)) << session.WaitStatus();
    EXPECT_TRUE(session.ScreenContains(row.told)) << session.ScreenText();
    EXPECT_FALSE(session.AltScreen()) << "nothing was drawn";
    EXPECT_FALSE(session.MouseModesOn());
  }
}

}  // namespace
