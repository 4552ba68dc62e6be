// A DOS program through caldern-comspec at the sysop's terminal, read back
// from a pseudo-terminal of 80x25: the announcement on a cleared screen,
// keys typed during the run thrown away, long output a screen at a time or
// through $PAGER, and the terminal's settings as they were.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "tests/comspec/child_process.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace comspec_test {
namespace {

using std::chrono::seconds;

class DosboxAtTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
    std::filesystem::create_directory(Scratch());
  }

  bool Install(const std::string& image) {
    const std::string built = std::string(CALDERN_DOS_PROGRAMS) + "/" + image;
    if (!std::filesystem::exists(built)) return false;
    tree_.WriteFile('C', image, Slurp(built));
    return true;
  }

  void Start(const std::string& command,
             std::vector<std::pair<std::string, std::string>> extra = {}) {
    test_support::PtyOptions options;
    options.program = ComspecPath();
    options.arguments = {command};
    options.environment = {{"CALDERN_DRIVES", tree_.DrivesSpec()}, {"TMPDIR", Scratch()}};
    options.environment.insert(options.environment.end(), extra.begin(), extra.end());
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX"};
    if (extra.empty()) options.unset.push_back("PAGER");
    options.directory = tree_.Root('C');
    session_ = std::make_unique<test_support::PtySession>(options);
    ASSERT_TRUE(session_->Started()) << session_->StartError();
  }

  // ENTER ends the last wait; the program ends with status 0 and leaves the
  // terminal and the scratch directory as it found them.
  void EndsAfterEnter() {
    session_->SendKeys("\r");
    ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
    EXPECT_TRUE(session_->ExitedWith(0)) << session_->WaitStatus();
    std::string difference;
    EXPECT_TRUE(session_->SettingsRestored(&difference)) << difference;
    EXPECT_TRUE(std::filesystem::is_empty(Scratch()));
  }

  std::string Scratch() const { return tree_.Top() + "/tmp"; }

  test_support::DriveTree tree_{"C"};
  std::unique_ptr<test_support::PtySession> session_;
};

TEST_F(DosboxAtTerminal, KeysTypedWhileItRunsAreThrownAwayAndOneEnterGoesOn) {
  if (!Install("WAIT2.COM")) GTEST_SKIP() << "nasm built no WAIT2.COM";
  Start("/C WAIT2");
  ASSERT_TRUE(
      session_->WaitForText("DOSBox führt C:\\WAIT2.COM aus, im Verzeichnis C:\\.", 1))
      << session_->ScreenText();
  session_->SendKeys("\r\r\r");  // ENTER three times while it runs
  ASSERT_TRUE(session_->WaitForText("Weiter mit ENTER", 0, seconds(30)))
      << session_->ScreenText();
  // Without a window the sysop is told that keys do not reach the program;
  // nothing typed was echoed between the lines.
  EXPECT_TRUE(session_->RowContains(
      2, "Ohne Fenster: Tasten erreichen das Programm nicht. Beenden mit Ctrl+C."))
      << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(3, "WAIT2 wartet 2 Sekunden."))
      << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(4, "fertig.")) << session_->ScreenText();
  EXPECT_FALSE(session_->WaitForExit(std::chrono::milliseconds(1500)))
      << "a key typed during the run dismissed the output";
  EndsAfterEnter();
}

TEST_F(DosboxAtTerminal, LongOutputIsShownAScreenAtATime) {
  if (!Install("LINES60.COM")) GTEST_SKIP() << "nasm built no LINES60.COM";
  Start("/C LINES60");
  ASSERT_TRUE(session_->WaitForText("nächste Seite", 25, seconds(30)))
      << session_->ScreenText();
  // Below the announcement's two rows: lines 1 to 22, the wait on the last
  // row.
  EXPECT_TRUE(session_->RowContains(1, "DOSBox führt C:\\LINES60.COM aus"));
  EXPECT_TRUE(session_->RowContains(3, "Zeile 01")) << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(24, "Zeile 22")) << session_->ScreenText();
  EXPECT_FALSE(session_->ScreenContains("Zeile 23")) << session_->ScreenText();

  session_->SendKeys("\r");
  ASSERT_TRUE(session_->WaitUntil([this] {
    return session_->RowContains(24, "Zeile 46") &&
           session_->RowContains(25, "nächste Seite");
  })) << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(1, "Zeile 23")) << session_->ScreenText();

  session_->SendKeys("\r");
  ASSERT_TRUE(session_->WaitForText("--- Weiter mit ENTER --- ", 25))
      << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(23, "Zeile 60")) << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(24, "fertig.")) << session_->ScreenText();
  EndsAfterEnter();
}

// q at a page's wait, without ENTER, goes on to the last page.
TEST_F(DosboxAtTerminal, QAtAPageGoesToTheEnd) {
  if (!Install("LINES60.COM")) GTEST_SKIP() << "nasm built no LINES60.COM";
  Start("/C LINES60");
  ASSERT_TRUE(session_->WaitForText("q: Ende ---", 25, seconds(30)))
      << session_->ScreenText();
  session_->SendKeys("q");
  ASSERT_TRUE(session_->WaitForText("--- Weiter mit ENTER --- ", 25))
      << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(23, "Zeile 60")) << session_->ScreenText();
  EXPECT_FALSE(session_->ScreenContains("Zeile 46")) << "the middle page was passed over";
  EndsAfterEnter();
}

// Ctrl+C typed while a program waits for a key ends DOSBox: what it wrote is
// shown, and the status is 130. Ctrl+C or SIGTERM at the wait for ENTER ends
// caldern-comspec as a shell would report it. Each way the terminal echoes
// again and the scratch directory is gone.
TEST_F(DosboxAtTerminal, CtrlCAndSignalsEndItWithTheTerminalRestored) {
  if (!Install("WAITKEY.COM") || !Install("EXIT7.COM"))
    GTEST_SKIP() << "nasm built no programs";
  struct Case {
    const char* what;
    const char* command;
    const char* shown;  // waited for before the interruption
    bool typed;         // Ctrl+C typed, else SIGTERM sent
    int status;         // a normal end with it; 0: killed by SIGTERM
  } cases[] = {
      {"Ctrl+C while the program waits for a key", "/C WAITKEY", "WAITKEY.COM aus", true,
       130},
      {"Ctrl+C at the wait for ENTER", "/C EXIT7", "Weiter mit ENTER", true, 130},
      {"SIGTERM at the wait for ENTER", "/C EXIT7", "Weiter mit ENTER", false, 0},
  };
  for (const Case& c : cases) {
    Start(c.command);
    ASSERT_TRUE(session_->WaitForText(c.shown, 0, seconds(30)))
        << c.what << session_->ScreenText();
    if (c.typed) {
      // The program waits for its key only once it has asked for it.
      if (std::string(c.command) == "/C WAITKEY") {
        // WaitUntil looks again only when output comes; the file comes alone.
        const auto deadline = std::chrono::steady_clock::now() + seconds(30);
        while (!tree_.Exists('C', "WAITING.TXT") &&
               std::chrono::steady_clock::now() < deadline)
          session_->Pump(10);
        ASSERT_TRUE(tree_.Exists('C', "WAITING.TXT")) << c.what;
      }
      session_->SendKeys("\x03");
    } else {
      session_->Signal(SIGTERM);
    }
    if (c.status == 130 && std::string(c.command) == "/C WAITKEY") {
      ASSERT_TRUE(session_->WaitForText("Weiter mit ENTER", 0, seconds(30)))
          << c.what << session_->ScreenText();
      EXPECT_TRUE(session_->ScreenContains("Taste?")) << c.what << session_->ScreenText();
      session_->SendKeys("\r");
    }
    ASSERT_TRUE(session_->WaitForExit(seconds(30))) << c.what << session_->ScreenText();
    if (c.status != 0)
      EXPECT_TRUE(session_->ExitedWith(c.status)) << c.what << session_->WaitStatus();
    else
      EXPECT_TRUE(session_->KilledBy(SIGTERM)) << c.what << session_->WaitStatus();
    std::string difference;
    EXPECT_TRUE(session_->SettingsRestored(&difference)) << c.what << difference;
    EXPECT_TRUE(std::filesystem::is_empty(Scratch())) << c.what;
    std::filesystem::remove(tree_.HostPath('C', "WAITING.TXT"));
  }
}

// The pager gets the text on its standard input as the screen would show
// it: glyphs, never a raw control byte.
TEST_F(DosboxAtTerminal, PagerGetsTheTextWithoutControlBytes) {
  if (!Install("NOISE.COM")) GTEST_SKIP() << "nasm built no NOISE.COM";
  const std::string paged = tree_.Top() + "/paged.txt";
  Start("/C NOISE", {{"PAGER", "cat > '" + paged + "'"}});
  ASSERT_TRUE(session_->WaitForText("--- Weiter mit ENTER ---", 0, seconds(60)))
      << session_->ScreenText();
  const std::string text = Slurp(paged);
  EXPECT_NE(text.find("╔══╗ Kasten ←[2J•\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("xyz\nfertig.\n"));
  for (char c : text)
    ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n')
        << "control byte " << int(c) << " reached the pager";
  EndsAfterEnter();
}

}  // namespace
}  // namespace comspec_test
