// The manual pages: groff reads them without a warning, and each page
// carries what a reader looks for in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/docs/child_process.h"

namespace {

using docs_test::RunChild;

const std::string kManDirectory = std::string(CALDERN_SOURCE_DIR) + "/man/";

struct PageContents {
  const char* page;
  std::vector<std::string> required;  // in the rendered text
};

// The sections every page has, then what the page of each program must
// say: its environment, and for caldern every menu choice and every
// run-time error number.
const std::vector<std::string> kSections = {"NAME",        "SYNOPSIS",    "DESCRIPTION",
                                            "ENVIRONMENT", "EXIT STATUS", "EXAMPLES",
                                            "SEE ALSO"};

const std::vector<PageContents> kPages = {
    {"caldern.1",
     {"CALDERN_DRIVES", "COMSPEC", "NO_COLOR", "CALDERN_ESCDELAY", "CALDERN.PAR",
      "filearea.ctl", "cdfiles.dat", "flsearch.ctl", "FILES.BBS", "Runtime error",
      // the menu choices, as the menu names them
      "1 - Menus ändern", "2 - MSG-Area ändern", "3 - Filearea ändern",
      "4 - Protokoll ändern", "5 - LanguageFile ändern", "6 - Colours ändern",
      "7 - Reader ändern", "8 - MAX.CTL ändern", "9 - SILT-Compiler aufrufen",
      "A - CD-ROM einlesen", "B - Lokaler Download", "C - Lokaler Upload",
      "D - MAXIMUS starten", "E - FB aufrufen", "0 - ABBRUCH",
      // the run-time error numbers
      "\n       2 ", "\n       3 ", "\n       5 ", "\n       15 ", "\n       101 "}},
    {"caldinst.1",
     {"CALDERN_DRIVES", "NO_COLOR", "CALDERN_ESCDELAY", "CALDERN.PAR", "RUN.EXE",
      "RUN160.DOC", "Runtime error"}},
    {"caldern-areas.1",
     {"CALDERN_DRIVES", "CALDERN.PAR", "filearea.ctl", "FILES.BBS", "--quiet", "--area",
      "--tsv", "--par", "CALDERN.PAR nicht gefunden", "--duplicates", "--description",
      "FILE_ID.DIZ", "DESC.SDI", "Beschreibung aus FILE_ID.DIZ"}},
    {"caldern-comspec.1",
     {"CALDERN_DRIVES", "CALDERN_DOSBOX", "DISPLAY", "WAYLAND_DISPLAY", "PATH", "PAGER",
      "Programm nicht gefunden", "\n       130 "}},
};

// What the programs do and the pages once said otherwise: each page must
// say the first phrase and must not say the second (either may be empty).
struct PageFact {
  const char* page;
  std::string says;
  std::string must_not_say;
};
const std::vector<PageFact> kFacts = {
    // The installer opens its sources for reading and writing: from a
    // directory of root's such as /usr/bin a sysop copies nothing.
    {"caldinst.1", "cd /srv/bbs/DELIVERY && caldinst", "cd /usr/bin && caldinst"},
    {"caldinst.1", "owned by another user", ""},
    // A working directory CP437 cannot name ends the start with 15 as well.
    {"caldinst.1", "or its name cannot be written in code page 437", ""},
    {"caldern.1", "or its name cannot be written in code page 437", ""},
    // COMSPEC: a bare name is looked up on PATH, as Linux does; unset or
    // empty, the interpreter beside caldern starts.
    {"caldern.1", "a bare name such as caldern-comspec",
     "is not searched, so a bare caldern-comspec names a file"},
    {"caldern.1", "Unset or empty, the caldern-comspec installed beside caldern",
     "Unset, nothing is started."},
    // A copy of the download or upload onto a full disk has its own
    // message; it is no run-time error 101.
    {"caldern.1", "fills up gives Ziellaufwerk voll!", ""},
    // Headless DOSBox output is DOS's standard output redirected to a
    // file; long host names appear in DOSBox as 8.3 short names.
    {"caldern-comspec.1",
     "Only what the program writes to DOS's standard output is shown", ""},
    {"caldern-comspec.1", "does not fit DOS's 8.3 form", ""},
    // Z: is DOSBox's own drive: caldern-comspec mounts no drive Z there.
    {"caldern-comspec.1", "under its own letter except Z:", ""},
    // The drive entries' separator is one semicolon, then a new sentence.
    {"caldinst.1", "separated by ;.", "separated by ;;"},
    {"caldern-comspec.1", "separated by ;.", "separated by ;;"},
    // The platform stands on the menu's second title line, screen row 4.
    {"caldern.1", "second title line (screen row 4) names the platform", ""},
    // The DOS exit code is found inside DOSBox; a display must answer.
    {"caldern-comspec.1", "tests IF ERRORLEVEL 0 to 255 in turn", "is not passed on"},
    {"caldern-comspec.1", "WAYLAND_DISPLAY alone give no window",
     "When either is set, DOSBox opens its window"},
    {"caldern-comspec.1", "ends by the same signal, which a shell reports as 128+N", ""},
};

TEST(ManPages, GroffReadsThemWithoutWarnings) {
  for (const PageContents& page : kPages) {
    auto result = RunChild({"groff", "-man", "-ww", "-z", kManDirectory + page.page});
    EXPECT_EQ(result.status, 0) << page.page;
    EXPECT_EQ(result.err, "") << page.page;
  }
}

TEST(ManPages, EachPageSaysWhatItsReaderLooksFor) {
  for (const PageContents& page : kPages) {
    // A wide line, so that no required phrase is broken across two lines.
    auto result = RunChild({"groff", "-man", "-ww", "-Tutf8", "-P-cbou", "-rLL=200n",
                            kManDirectory + page.page});
    ASSERT_EQ(result.status, 0) << page.page << ": " << result.err;
    for (const std::string& section : kSections)
      EXPECT_NE(result.out.find("\n" + section + "\n"), std::string::npos)
          << page.page << " lacks the section " << section;
    for (const std::string& phrase : page.required)
      EXPECT_NE(result.out.find(phrase), std::string::npos)
          << page.page << " does not mention \"" << phrase << "\"";
  }
}

// The page's words with every run of blanks and line ends as one blank, so a
// sentence is found wherever filling breaks or justifies it.
std::string Words(const std::string& text) {
  std::string words;
  for (char c : text) {
    bool blank = c == ' ' || c == '\n';
    if (!blank)
      words += c;
    else if (!words.empty() && words.back() != ' ')
      words += ' ';
  }
  return words;
}

TEST(ManPages, SayWhatTheProgramsDo) {
  for (const PageFact& fact : kFacts) {
    auto result = RunChild({"groff", "-man", "-ww", "-Tutf8", "-P-cbou", "-rLL=200n",
                            kManDirectory + fact.page});
    ASSERT_EQ(result.status, 0) << fact.page << ": " << result.err;
    result.out = Words(result.out);
    if (!fact.says.empty()) {
      EXPECT_NE(result.out.find(fact.says), std::string::npos)
          << fact.page << " does not say \"" << fact.says << "\"";
    }
    if (!fact.must_not_say.empty()) {
      EXPECT_EQ(result.out.find(fact.must_not_say), std::string::npos)
          << fact.page << " still says \"" << fact.must_not_say << "\"";
    }
  }
}

}  // namespace
