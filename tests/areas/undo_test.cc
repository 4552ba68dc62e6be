// caldern-areas undo after an import that wrote its journal: every file
// byte for byte as before; refused, with nothing touched, when anything the
// import added has changed since or the journal is not as it was written.
#include <gtest/gtest.h>

#include <string>

#include "fileareas/import_journal.h"
#include "platform/dos/dos.h"
#include "tests/areas/areas_scene.h"

namespace areas_test {
namespace {
namespace dos = platform::dos;

const std::string kBefore =
    "% Dateibereiche\r\n"
    "FileArea 1\r\n"
    "\tDownload\tFile\\Allgem\\\r\n"
    "End FileArea\r\n";

const std::string kBlock =
    "FileArea 10\r\n"
    "        ACS             NORMAL\r\n"
    "        Download        F:\\SPIELE\\\r\n"
    "        FileList        C:\\CDFILES\\10\\FILES.BBS\r\n"
    "        Type            CD\r\n"
    "End FileArea\r\n"
    "\r\n";

class UndoTest : public AreasScene {
 protected:
  // The tests call the journal and DOS functions in their own process, so the global parameters
  // have to name the directories before Import runs.
  UndoTest() { ReadParameters(); }

  void ReadParameters() {
    settings::ToolParameters().MaxDir = "C:\\MAX";
    settings::ToolParameters().CdListDir = "C:\\CDFILES";
  }

  // The journal's record begun as an import begins it: with the file as
  // it is and the plan of one area.
  // A second area, when given, follows the first in the plan.
  void Begin(const std::string& directory, const std::string& block,
             const std::string& second_directory = "") {
    const std::string before = Control();
    dos::File ctl;
    ASSERT_EQ(dos::OpenForAppend("C:\\MAX\\filearea.ctl", &ctl), dos::kOk);
    int64_t position = 0;
    std::string bytes;
    ASSERT_EQ(dos::PlanAppend(ctl, block, &position, &bytes), dos::kOk);
    ASSERT_EQ(dos::Close(ctl), dos::kOk);
    std::vector<fileareas::PlannedArea> plan = {{directory, bytes}};
    if (!second_directory.empty()) plan.push_back({second_directory, block});
    std::string message;
    ASSERT_EQ(
        fileareas::BeginImportJournal("C:\\MAX\\filearea.ctl", before,
                                      static_cast<uint64_t>(position), plan, &message),
        dos::kOk)
        << message;
  }

  // An import of one area as the import writes it, through the journal's
  // hook: the list directory made, the list copied, the block appended.
  void Import(const std::string& ctl_before) {
    WriteControlFile(ctl_before);
    Begin("C:\\CDFILES\\10", kBlock);
    ASSERT_EQ(dos::MakeDirectory("C:\\CDFILES\\10"), dos::kOk);
    fileareas::JournalDirectory("C:\\CDFILES\\10");
    drives_.WriteFile('C', "CDFILES/10/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
    fileareas::JournalList("C:\\CDFILES\\10\\FILES.BBS");
    dos::File ctl;
    ASSERT_EQ(dos::OpenForAppend("C:\\MAX\\filearea.ctl", &ctl), dos::kOk);
    ASSERT_EQ(dos::AppendBlock(ctl, kBlock), dos::kOk);
    ASSERT_EQ(dos::Close(ctl), dos::kOk);
    ASSERT_EQ(fileareas::EndImportJournal(), dos::kOk);
  }

  std::string Control() { return drives_.ReadFile('C', "MAX/filearea.ctl"); }
};

TEST_F(UndoTest, TakesTheLastImportBackByteForByte) {
  // A DOS editor's end mark: the import writes over it, the undo puts it back.
  for (const std::string& before :
       {kBefore, kBefore + "\x1a", std::string("FileArea 1")}) {
    SCOPED_TRACE(before);
    Import(before);
    // The file has to end in the block exactly, so no 1Ah may be left behind it.
    ASSERT_EQ(Control().substr(Control().size() - kBlock.size()), kBlock);

    const RunResult dry = Areas({"undo", "--dry-run"});
    EXPECT_EQ(dry.status, 0);
    // Over an end mark the block takes its place, so the file grows by one byte less than was
    // written; the 1 puts that byte back. A block of 100 bytes over a 1Ah makes the file 99
    // longer, and the message says 100.
    EXPECT_EQ(dry.out, "würde zurücksetzen: C:\\MAX\\filearea.ctl (" +
                           std::to_string(Control().size() - before.size() +
                                          (before.back() == '\x1a' ? 1 : 0)) +
                           " Bytes des Imports)\n"
                           "würde entfernen: C:\\CDFILES\\10\\FILES.BBS\n"
                           "würde entfernen: C:\\CDFILES\\10\n");
    EXPECT_TRUE(drives_.Exists('C', "CDFILES/10/FILES.BBS"));

    const RunResult done = Areas({"undo"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err, "");
    EXPECT_EQ(Control(), before);
    EXPECT_FALSE(drives_.Exists('C', "CDFILES/10"));
    // The only import has been taken back, so the journal goes too. The undo after it finds
    // nothing to do and gives status 1, not the 2 of an unreadable journal.
    EXPECT_FALSE(drives_.Exists('C', "CDFILES/IMPORT.JNL"));

    const RunResult again = Areas({"undo"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(
        again.err,
        "caldern-areas: kein Import zum Zurücknehmen in C:\\CDFILES\\IMPORT.JNL.\n");
  }
}

TEST_F(UndoTest, RefusesWhenAnythingItAddedChangedAndTouchesNothing) {
  struct Change {
    const char* name;
    void (*make)(test_support::DriveTree&);
    std::string says;
  };
  const Change changes[] = {
      {"a value of the block edited",
       [](test_support::DriveTree& drives) {
         std::string text = drives.ReadFile('C', "MAX/filearea.ctl");
         text.replace(text.find("NORMAL"), 6, "SYSOP ");
         drives.WriteFile('C', "MAX/filearea.ctl", text);
       },
       "geändert: C:\\MAX\\filearea.ctl: Zeile 6 ist seit dem Import geändert\n"},
      {"a comment put in front of the file",
       [](test_support::DriveTree& drives) {
         drives.WriteFile('C', "MAX/filearea.ctl",
                          "% von Hand\r\n" + drives.ReadFile('C', "MAX/filearea.ctl"));
       },
       "geändert: C:\\MAX\\filearea.ctl: Zeile 1 ist seit dem Import geändert\n"},
      {"a line added after the block",
       [](test_support::DriveTree& drives) {
         drives.WriteFile('C', "MAX/filearea.ctl",
                          drives.ReadFile('C', "MAX/filearea.ctl") + "% neu\r\n");
       },
       "geändert: C:\\MAX\\filearea.ctl: nach dem Import ist etwas angefügt worden (ab "
       "Zeile "
       "12)\n"},
      {"the list changed",
       [](test_support::DriveTree& drives) {
         drives.WriteFile('C', "CDFILES/10/FILES.BBS", "DOOM.ZIP  Spiel!\r\n");
       },
       "geändert: C:\\CDFILES\\10\\FILES.BBS: ist seit dem Import geändert\n"},
      {"a file put into the list directory",
       [](test_support::DriveTree& drives) {
         drives.WriteFile('C', "CDFILES/10/files.dat", "");
       },
       "geändert: C:\\CDFILES\\10\\files.dat: hat der Import nicht angelegt\n"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Import(kBefore);
    change.make(drives_);
    const std::string control = Control();
    const std::string list = drives_.ReadFile('C', "CDFILES/10/FILES.BBS");
    const std::string journal = drives_.ReadFile('C', "CDFILES/IMPORT.JNL");

    for (const char* mode : {"--dry-run", ""}) {
      const RunResult refused = mode[0] ? Areas({"undo", mode}) : Areas({"undo"});
      EXPECT_EQ(refused.status, 1);
      EXPECT_EQ(refused.out, change.says);
      EXPECT_EQ(refused.err,
                "caldern-areas: seit dem Import hat sich etwas geändert; nichts "
                "zurückgenommen.\n");
    }
    EXPECT_EQ(Control(), control);
    EXPECT_EQ(drives_.ReadFile('C', "CDFILES/10/FILES.BBS"), list);
    EXPECT_EQ(drives_.ReadFile('C', "CDFILES/IMPORT.JNL"), journal);
    // The next case starts from a clean BBS.
    std::remove(drives_.HostPath('C', "CDFILES/10/files.dat").c_str());
    std::remove(drives_.HostPath('C', "CDFILES/10/FILES.BBS").c_str());
    dos::DeleteFile("C:\\CDFILES\\IMPORT.JNL");
    std::remove(drives_.HostPath('C', "CDFILES/10").c_str());
  }
}

// A journal cut at any byte proves nothing: undo refuses with status 2 and
// writes nothing.
TEST_F(UndoTest, AJournalCutAtAnyByteIsRefused) {
  Import(kBefore);
  const std::string journal = drives_.ReadFile('C', "CDFILES/IMPORT.JNL");
  const std::string control = Control();
  for (size_t cut = 1; cut < journal.size(); ++cut) {
    SCOPED_TRACE(cut);
    drives_.WriteFile('C', "CDFILES/IMPORT.JNL", journal.substr(0, cut));
    const RunResult refused = Areas({"undo"});
    ASSERT_EQ(refused.status, 2) << refused.out;
    EXPECT_EQ(Control(), control);
    EXPECT_EQ(drives_.ReadFile('C', "CDFILES/IMPORT.JNL"), journal.substr(0, cut));
    EXPECT_TRUE(drives_.Exists('C', "CDFILES/10/FILES.BBS"));
  }
}

// An import killed in its second area: its block cut by a power cut, its
// directory made. check finishes the record with the whole first area and
// says so; undo then takes that area back.
TEST_F(UndoTest, CheckFinishesAKilledImportAndUndoTakesItBack) {
  WriteControlFile(kBefore);
  Begin("C:\\CDFILES\\10", kBlock, "C:\\CDFILES\\11");
  drives_.WriteFile('C', "CDFILES/10/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  drives_.WriteFile('C', "CDFILES/11/FILES.BBS", "PAC.ZIP  Spiel\r\n");
  WriteControlFile(kBefore + kBlock + kBlock.substr(0, 30));
  fileareas::ResetImportJournal();  // killed: no end of its own

  const RunResult check = Areas({"check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("C:\\CDFILES\\IMPORT.JNL: abgebrochener Import aufgeräumt: 1 "
                           "ganze Area(s) bleiben"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(Control(), kBefore + kBlock);
  EXPECT_FALSE(drives_.Exists('C', "CDFILES/11"));
  EXPECT_EQ(Areas({"check"}).out.find("IMPORT.JNL"), std::string::npos) << "tidied once";

  const RunResult undo = Areas({"undo"});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(Control(), kBefore);
  EXPECT_FALSE(drives_.Exists('C', "CDFILES/10"));
}

// A journal that names a directory outside CdListDir (edited, or another
// BBS's) is none an import wrote: nothing is removed there.
TEST_F(UndoTest, ADirectoryOutsideTheListDirectoryIsNeverRemoved) {
  drives_.MakeDirectory('C', "MAX/FILE/10");
  drives_.WriteFile('C', "MAX/FILE/10/FILES.BBS", "EIGENE.ZIP\r\n");
  WriteControlFile(kBefore);
  Begin("C:\\MAX\\FILE\\10", kBlock);
  dos::File ctl;
  ASSERT_EQ(dos::OpenForAppend("C:\\MAX\\filearea.ctl", &ctl), dos::kOk);
  ASSERT_EQ(dos::AppendBlock(ctl, kBlock), dos::kOk);
  ASSERT_EQ(dos::Close(ctl), dos::kOk);
  fileareas::ResetImportJournal();  // the import ended without its end
  for (const char* command : {"undo", "check"}) {
    SCOPED_TRACE(command);
    const RunResult refused = Areas({command});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE((refused.out + refused.err).find("liegt nicht in CdListDir"),
              std::string::npos)
        << refused.out << refused.err;
    EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/10/FILES.BBS"), "EIGENE.ZIP\r\n");
    EXPECT_EQ(Control(), kBefore + kBlock);
  }
}

// A journal cut short or edited by hand proves nothing: status 2, and
// nothing is taken back.
TEST_F(UndoTest, TakesNothingBackOnAJournalItCannotRead) {
  Import(kBefore);
  const std::string journal = drives_.ReadFile('C', "CDFILES/IMPORT.JNL");
  const std::string control = Control();
  struct Damage {
    const char* name;
    std::string journal;
  };
  std::string edited = journal;
  // "Gleich " has 7 characters and 8 are replaced, so the first digit of the count becomes a 9 and
  // the journal keeps its length.
  edited.replace(edited.find("Gleich "), 8, "Gleich 9");
  const Damage damages[] = {
      {"cut in the middle", journal.substr(0, journal.size() / 2)},
      {"its last line end missing", journal.substr(0, journal.size() - 1)},
      {"a count edited by hand", edited},
      {"a hex line edited",
       [&] {
         std::string text = journal;
         // Position 20 lies behind the 9 letters of the word, and 'x' is no hex digit.
         text[text.find("Angefuegt") + 20] = 'x';
         return text;
       }()},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each damage is made from the same good journal and replaces the one before. One import
    // serves all the cases, because a refused undo leaves the files as they were.
    drives_.WriteFile('C', "CDFILES/IMPORT.JNL", damage.journal);
    const RunResult refused = Areas({"undo"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("nicht so, wie ein Import sie schreibt"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Control(), control);
    EXPECT_TRUE(drives_.Exists('C', "CDFILES/10/FILES.BBS"));
  }
}

// Two imports: undo takes the later one back and leaves the earlier one's
// record for the next undo.
TEST_F(UndoTest, TakesTheImportsBackLastFirst) {
  Import(kBefore);
  const std::string after_first = Control();
  Begin("C:\\CDFILES\\11", "FileArea 11\r\nEnd FileArea\r\n");
  ASSERT_EQ(dos::MakeDirectory("C:\\CDFILES\\11"), dos::kOk);
  fileareas::JournalDirectory("C:\\CDFILES\\11");
  dos::File ctl;
  ASSERT_EQ(dos::OpenForAppend("C:\\MAX\\filearea.ctl", &ctl), dos::kOk);
  ASSERT_EQ(dos::AppendBlock(ctl, "FileArea 11\r\nEnd FileArea\r\n"), dos::kOk);
  dos::Close(ctl);
  ASSERT_EQ(fileareas::EndImportJournal(), dos::kOk);

  EXPECT_EQ(Areas({"undo"}).status, 0);
  EXPECT_EQ(Control(), after_first);
  EXPECT_FALSE(drives_.Exists('C', "CDFILES/11"));
  EXPECT_TRUE(drives_.Exists('C', "CDFILES/10"));
  EXPECT_EQ(Areas({"undo"}).status, 0);
  EXPECT_EQ(Control(), kBefore);
}

}  // namespace
}  // namespace areas_test
