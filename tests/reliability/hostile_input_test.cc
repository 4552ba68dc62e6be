// Long and hostile answers at the prompts, typed or pasted: 10,000
// characters, control characters, the bytes 80h-FFh, text with line ends.
// Each field keeps the answer's leading characters up to its limit (the
// console's line holds 255), nothing overflows, and nothing runs that was
// not asked for: what the sysop typed reaches the files as the field holds
// it, and survives being read back.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "platform/text/whole_number.h"
#include "settings/tool_parameters.h"
#include "settings/tool_parameters_read.h"
#include "tests/reliability/reliability_scene.h"

namespace reliability {
namespace {
namespace headless = platform::headless;
namespace cp437 = platform::cp437;

struct Hostile {
  std::string keys;  // typed as one burst, ended by ENTER
  const char* what;
};

std::string Bytes(int first, int last) {
  std::string bytes;
  for (int b = first; b <= last; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

const std::vector<Hostile>& HostileAnswers() {
  static const std::vector<Hostile> answers = {
      {std::string(10000, 'q'), "10,000 characters"},
      {"c:\\" + std::string(9997, '\xDB'),
       "10,000 characters, most of them CP437 blocks"},
      // Every control character that is no line end, Backspace or the zero
      // of an extended key: BEL, TAB, ESC, Ctrl+Z (the DOS end mark) ...
      {"a" + Bytes(1, 7) + "\t\x0B\x0C" + Bytes(14, 31) + "\x7F" + "z",
       "control characters"},
      {Bytes(0x80, 0xFF), "the bytes 80h-FFh"},
      {"c:\\max $(touch PWNED) `touch PWNED2`; rm -rf / | x > y", "shell syntax"},
  };
  return answers;
}

// What the console's line keeps of a burst: the characters before the
// first line end, TAB as a blank and no other control character, at most
// 255.
std::string Typed(const std::string& keys) {
  std::string line;
  for (char c : keys) {
    if (c == '\r' || c == '\n') break;
    if (c == '\t') c = ' ';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    if (line.size() < 255) line.push_back(c);
  }
  return line;
}

// Whether the burst holds ESC before its first line end: at a question that
// can be left it leaves.
bool Leaves(const std::string& keys) {
  const size_t escape = keys.find('\x1b');
  return escape != std::string::npos && escape < keys.find_first_of("\r\n");
}

// Whether the import tells the answer at its drive (1), first number (2),
// FileInfo prefix (3, with % or ; in its 15 characters), access level (4,
// the same in 20) or upload path (5: none of the hostile answers names a
// directory), of the scene's CD of three lists, and waits for ENTER.
bool ImportTells(size_t at, const std::string& keys) {
  if (at < 1 || at > 5) return false;
  if (Leaves(keys)) return false;
  const std::string typed = Typed(keys);
  if (at == 3 || at == 4)
    return typed.substr(0, at == 3 ? 15 : 20).find_first_of("%;") != std::string::npos;
  if (at == 5) return !typed.empty();
  if (at == 1)
    return typed.empty() || !platform::dos::DriveExists(typed[0]) ||
           !std::isalpha(static_cast<unsigned char>(typed[0]));
  int number = 0;
  return platform::ParseWholeNumber(typed, &number) != platform::WholeNumber::kNumber ||
         number > 32765;
}

class HostileInput : public Scene {
 protected:
  HostileInput() {
    LayBbs(/*with_parameter_file=*/false);
    LayCd();
  }
  // Runs the set-up with the answers, then the menu's 0; gives the lines
  // of the CALDERN.PAR it wrote ("" when none was written).
  std::string SavedSetup(const std::vector<std::string>& answers) {
    std::filesystem::remove(drives_.HostPath('C', "MAX/CALDERN.PAR"));
    const Outcome outcome = RunCaldern([&] {
      for (const std::string& answer : answers) headless::Keys(answer + "\r");
      headless::Line("");  // <ENTER> für weiter
      headless::Line("");  // after "gibt es bereits", else no choice
      headless::Keys("0");
    });
    EXPECT_NE(outcome.kind, Outcome::kWaiting) << outcome;
    ExpectSoundReport(outcome, "set-up");
    return drives_.Exists('C', "MAX/CALDERN.PAR")
               ? drives_.ReadFile('C', "MAX/CALDERN.PAR")
               : "";
  }
};

// Each of the four set-up answers in turn: the file holds the field as the
// prompt keeps it (3 or 255 characters, a to z upper-cased but for the
// editor), and loading the file again gives the same settings. No hostile
// answer names a known platform or a Maximus directory that exists: it is
// said and asked again, and the sound one typed then is kept. A burst with ESC in it ends
// the set-up at that question with nothing written.
TEST_F(HostileInput, SetupAnswersKeepTheirLeadingCharacters) {
  const std::vector<std::string> sound = {"dos", "C:\\EDIT", "c:\\max", "c:\\!maxfile"};
  const size_t limits[] = {3, 255, 255, 255};
  constexpr size_t kPlatform = 0, kEditor = 1, kMaxDir = 2;
  for (const Hostile& hostile : HostileAnswers()) {
    for (size_t field = 0; field < 4; ++field) {
      std::vector<std::string> answers = sound;
      answers[field] = hostile.keys;
      std::vector<std::string> typed = answers;
      if (field == kPlatform || field == kMaxDir) {
        typed.insert(typed.begin() + static_cast<std::ptrdiff_t>(field) + 1,
                     {"", sound[field]});
        answers[field] = sound[field];
      }
      const std::string file = SavedSetup(typed);
      const std::string when =
          std::string(hostile.what) + " as answer " + std::to_string(field + 1);
      if (Leaves(hostile.keys)) {
        EXPECT_EQ(file, "") << when;
        continue;
      }
      std::vector<std::string> expected;
      std::string lines;
      for (size_t i = 0; i < 4; ++i) {
        const std::string kept = Typed(answers[i]).substr(0, limits[i]);
        expected.push_back(i == kEditor ? kept : cp437::UpperAscii(kept));
        lines += expected.back() + "\r\n";
      }
      EXPECT_EQ(file, lines) << when;

      settings::ResetToolParameters();
      drives_.WriteFile('C', "MAX/COPY.PAR", file);
      EXPECT_EQ(platform::dos::ChangeDirectory("C:\\MAX"), 0);
      settings::ReadParameterFile("C:\\MAX\\COPY.PAR");
      const settings::ToolParameterSet& loaded = settings::ToolParameters();
      EXPECT_EQ((std::vector<std::string>{loaded.Platform, loaded.EditorPath,
                                          loaded.MaxDir, loaded.CdListDir}),
                expected)
          << when << ": the settings do not survive their file";
      std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
    }
  }
}

}  // namespace
}  // namespace reliability

namespace reliability {
namespace {

// The bytes a value of Maximus's files may hold: control characters would
// split or end its lines, so they stand there as blanks.
std::string Blanked(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

// The line of a keyword in the block of an area ("FileInfo" in "Area 20").
std::string BlockValue(const std::string& ctl, int area, const std::string& keyword) {
  const size_t block = ctl.find("Area " + std::to_string(area) + "\r\n");
  if (block == std::string::npos) return "<no block>";
  const size_t line = ctl.find("         " + keyword, block);
  const size_t end = ctl.find("\r\n", line);
  return ctl.substr(line + 25, end - line - 25);
}

struct Prompts {
  const char* tool;
  std::vector<std::string> keys;  // the first entry chooses the tool
};

const std::vector<Prompts>& ToolPrompts() {
  static const std::vector<Prompts> prompts = {
      {"import", {"A", "F", "20", "cd1", "", "C:\\MAX\\UPLOAD\\"}},
      {"upload", {"C", "f:\\upload.zip", "Neu hochgeladen", "5"}},
      {"download", {"B", "C:\\MAX\\FILE\\TOOLS", "TOOL.ZIP", "A:"}},
  };
  return prompts;
}

class HostileToolInput : public Scene {
 protected:
  HostileToolInput() {
    LayBbs();
    LayCd();
    Track('C', "MAX/filearea.ctl", Shape::kBlocks);
    Track('C', "MAX/FILE/TOOLS/FILES.BBS", Shape::kLines);
    Track('C', "MAX/CALDERN.PAR", Shape::kWhole);
  }
  Outcome Run(const Prompts& prompts, size_t at, const std::string& hostile) {
    return RunCaldern([&] {
      for (size_t i = 0; i < prompts.keys.size(); ++i) {
        const std::string& answer = i == at ? hostile : prompts.keys[i];
        headless::Keys(i == 0 ? answer : answer + "\r");
        // The import tells a drive or a first number that does not fit and
        // asks again: ENTER and the good answer follow, so the run goes on.
        if (i == at && prompts.keys[0] == "A" && ImportTells(at, hostile))
          headless::Keys("\r" + prompts.keys[at] + "\r");
      }
      headless::Line("");      // ENTER after a message, else no choice
      headless::Keys("\x1b");  // leaves a question asked again, else no choice
      headless::Line("");
      headless::Keys("0");
    });
  }
  void Clean() {
    for (const char* made : {"!MAXFILE/20", "!MAXFILE/21", "!MAXFILE/22", "!MAXFILE/1"}) {
      std::error_code ignored;
      std::filesystem::remove_all(drives_.HostPath('C', made), ignored);
    }
    std::filesystem::remove(drives_.HostPath('C', "MAX/FILE/TOOLS/UPLOAD.ZIP"));
    std::filesystem::remove(drives_.HostPath('A', "TOOL.ZIP"));
    Restore();
  }
};

// Every prompt of the three tools with every hostile answer: the run ends
// in one of the program's own ways (normally, or with the run-time error of a bad
// number or a path that cannot be made), and the files stay sound.
TEST_F(HostileToolInput, EveryPromptEndsSoundly) {
  for (const Prompts& prompts : ToolPrompts()) {
    for (size_t at = 1; at < prompts.keys.size(); ++at) {
      for (const Hostile& hostile : HostileAnswers()) {
        const std::string when = std::string(hostile.what) + " at " + prompts.tool +
                                 " prompt " + std::to_string(at);
        const Outcome outcome = Run(prompts, at, hostile.keys);
        EXPECT_NE(outcome.kind, Outcome::kWaiting) << when << ": " << outcome;
        ExpectSoundReport(outcome, when);
        ExpectFilesSound(when);
        Clean();
      }
    }
  }
}

// The answers that reach Maximus's files keep their leading characters up
// to the field's limit, upper-cased where the prompt says so, and hold no
// control character that would break a line.
TEST_F(HostileToolInput, FieldsReachTheFilesCutToTheirLimits) {
  for (const Hostile& hostile : HostileAnswers()) {
    const std::string typed = Typed(hostile.keys);
    // The import's FileInfo prefix (15, upper-cased), access (20), upload path (255).
    for (size_t at : {3, 4, 5}) {
      const Outcome outcome = Run(ToolPrompts()[0], at, hostile.keys);
      EXPECT_EQ(outcome.kind, Outcome::kEnded) << hostile.what << ": " << outcome;
      const std::string ctl = drives_.ReadFile('C', "MAX/filearea.ctl");
      // An answer the import told is asked again and the good one taken.
      const std::string kept =
          ImportTells(at, hostile.keys) ? ToolPrompts()[0].keys[at] : typed;
      const std::string expected =
          at == 3   ? Blanked(cp437::UpperAscii(kept.substr(0, 15))) + "\\"
          : at == 4 ? Blanked(kept.empty() ? "NORMAL" : kept.substr(0, 20))
                    : Blanked(kept.substr(0, 255));
      const char* keyword = at == 3 ? "FileInfo" : at == 4 ? "FileAccess" : "Upload";
      // ESC in the burst leaves the import with nothing written.
      EXPECT_EQ(BlockValue(ctl, 20, keyword),
                Leaves(hostile.keys) ? "<no block>" : expected)
          << hostile.what << " as " << keyword;
      Clean();
    }
    // The upload's description: the line is cut to 255 as a whole; ESC in
    // the burst leaves the upload with nothing written.
    const Outcome outcome = Run(ToolPrompts()[1], 2, hostile.keys);
    EXPECT_EQ(outcome.kind, Outcome::kEnded) << hostile.what << ": " << outcome;
    EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/TOOLS/FILES.BBS"),
              "TOOL.ZIP   Ein Werkzeug\r\n" +
                  (Leaves(hostile.keys)
                       ? ""
                       : Blanked(("UPLOAD.ZIP   " + typed).substr(0, 255)) + "\r\n"))
        << hostile.what;
    Clean();
  }
}

// A whole number prompt meets a burst that is no number. Both are told and
// asked again: the import goes on with the good number that follows, the
// ESC behind the upload's leaves with nothing copied. 10,000 digits are the
// 255 the line holds: out of range.
TEST_F(HostileToolInput, NumberPromptsWriteNothingForABadNumber) {
  struct Row {
    std::string keys;
    bool number;  // the answer is a number in range
  };
  const Row rows[] = {
      {std::string(10000, 'q'), false},
      {std::string(10000, '9'), false},
      {"\x01\x1A" + std::string(300, '5'), false},
      {Bytes(0x80, 0xFF), false},
      {"20" + std::string(9998, ' ') + "x", true},  // a number, the rest discarded
  };
  for (const Row& row : rows) {
    const Outcome imported = Run(ToolPrompts()[0], 2, row.keys);
    EXPECT_EQ(imported.kind, Outcome::kEnded) << imported;
    EXPECT_EQ(drives_.ReadFile('C', "MAX/filearea.ctl").find("Area 20\r\n") !=
                  std::string::npos,
              !Leaves(row.keys));
    Clean();

    const Outcome uploaded = Run(ToolPrompts()[1], 3, row.keys);
    EXPECT_EQ(uploaded.kind, Outcome::kEnded) << uploaded;
    if (!row.number) {
      EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/UPLOAD.ZIP"));
    }
    Clean();
  }
}

}  // namespace
}  // namespace reliability

namespace reliability {
namespace {

// Text pasted with CR LF line ends (as copied from a DOS or Windows file)
// arrives as one burst: each CR LF ends one answer, so every prompt gets
// its own line, and a LF alone still ends a line.
TEST_F(HostileInput, PastedLinesFillOnePromptEach) {
  struct Row {
    std::string pasted;
    const char* what;
  };
  const Row rows[] = {
      {"dos\r\nC:\\EDIT\r\nc:\\max\r\nc:\\!maxfile\r\n", "CR LF"},
      {"dos\rC:\\EDIT\rc:\\max\rc:\\!maxfile\r", "CR, as terminals paste"},
      {"dos\nC:\\EDIT\nc:\\max\nc:\\!maxfile\n", "LF alone"},
  };
  for (const Row& row : rows) {
    std::filesystem::remove(drives_.HostPath('C', "MAX/CALDERN.PAR"));
    std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
    const Outcome outcome = RunCaldern([&] {
      headless::Keys(row.pasted);
      headless::Line("");  // <ENTER> für weiter
      headless::Keys("0");
    });
    EXPECT_EQ(outcome.kind, Outcome::kEnded) << row.what << ": " << outcome;
    EXPECT_EQ(drives_.ReadFile('C', "MAX/CALDERN.PAR"), kParameterFile) << row.what;
  }
}

}  // namespace
}  // namespace reliability

namespace reliability {
namespace {

// Shell syntax in a setting reaches the editor as words of its command line
// through caldern-comspec, which runs no shell: nothing else runs.
TEST_F(HostileInput, ShellSyntaxInTheEditorRunsNothing) {
  // Built before this test program, as its dependency.
  const std::string comspec = CALDERN_BIN_DIR "/caldern-comspec";
  // The recorder's file lies on drive F, where the scene has nothing else.
  const std::string record = drives_.HostPath('F', "ARGUMENTS");
  drives_.WriteFile(
      'C', "REC",
      "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record + "'\n");
  std::filesystem::permissions(drives_.HostPath('C', "REC"),
                               std::filesystem::perms::owner_all);
  drives_.WriteFile('C', "MAX/menus.ctl", "");
  drives_.WriteFile(
      'C', "MAX/CALDERN.PAR",
      "DOS\r\nC:\\REC $(touch X) `touch Y`;touch Z|W>V\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  setenv("COMSPEC", comspec.c_str(), 1);
  setenv("CALDERN_DRIVES", drives_.DrivesSpec().c_str(), 1);
  const Outcome outcome = RunCaldern([] {
    headless::Keys("1");
    headless::Keys("0");
  });
  unsetenv("CALDERN_DRIVES");
  EXPECT_EQ(outcome.kind, Outcome::kEnded) << outcome;
  EXPECT_EQ(drives_.ReadFile('F', "ARGUMENTS"),
            "$(touch\nX)\n`touch\nY`;touch\nZ|W>V\n" +
                drives_.HostPath('C', "MAX/menus.ctl") + "\n");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(drives_.Top())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name != "X" && name != "Y" && name != "Z" && name != "V")
        << "something ran: " << entry.path();
  }
}

}  // namespace
}  // namespace reliability

namespace reliability {
namespace {

// The installer's question about a kept "CALDERN.PAR" counts the first
// character only: no hostile answer but one beginning with J deletes it.
// The kept file's settings are used and it is copied into MaxDir whole; a
// burst with ESC in it ends the installer there with nothing copied.
TEST_F(HostileInput, InstallerQuestionKeepsTheFileOnAnyOtherAnswer) {
  for (const Hostile& hostile : HostileAnswers()) {
    drives_.WriteFile('C', "DELIVER/CALDERN.PAR", std::string(kParameterFile));
    drives_.WriteFile('C', "DELIVER/caldern", "program");
    std::filesystem::remove(drives_.HostPath('C', "MAX/CALDERN.PAR"));
    const Outcome outcome = RunCaldinst([&] {
      headless::Keys(hostile.keys + "\r");
      headless::Line("");  // after "gibt es bereits", or the closing ENTER
      headless::Line("");
    });
    EXPECT_EQ(outcome.kind, Outcome::kEnded) << hostile.what << ": " << outcome;
    EXPECT_EQ(drives_.ReadFile('C', "DELIVER/CALDERN.PAR"), kParameterFile)
        << hostile.what;
    if (Leaves(hostile.keys)) {
      EXPECT_FALSE(drives_.Exists('C', "MAX/CALDERN.PAR")) << hostile.what;
    } else {
      EXPECT_EQ(drives_.ReadFile('C', "MAX/CALDERN.PAR"), kParameterFile) << hostile.what;
    }
  }
}

// A hostile burst at the main menu: its first key chooses or is no choice,
// and a key that is no choice with more keys waiting ends the run, as any
// typed-ahead key does. Whatever follows, the files stay sound.
TEST_F(HostileInput, BurstsAtTheMenuEndTheRunSoundly) {
  drives_.WriteFile('C', "MAX/CALDERN.PAR", std::string(kParameterFile));
  Track('C', "MAX/filearea.ctl", Shape::kBlocks);
  Track('C', "MAX/FILE/TOOLS/FILES.BBS", Shape::kLines);
  for (const Hostile& hostile : HostileAnswers()) {
    const Outcome outcome = RunCaldern([&] {
      headless::Keys(hostile.keys);
      headless::Line("");
      headless::Line("");
      headless::Keys("0");
    });
    // A burst whose first key chooses a tool answers its prompts with the
    // rest; the tool may then wait for more, which is sound too.
    ExpectSoundReport(outcome, hostile.what);
    ExpectFilesSound(hostile.what);
    std::error_code ignored;
    for (const char* made : {"!MAXFILE/20", "!MAXFILE/21", "!MAXFILE/22"})
      std::filesystem::remove_all(drives_.HostPath('C', made), ignored);
    Restore();
  }
}

}  // namespace
}  // namespace reliability
