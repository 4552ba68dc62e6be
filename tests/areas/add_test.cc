// caldern-areas add: the menu's upload from the shell, with the archive's
// description when none is given; everything it refuses leaves the BBS
// as it was. And add and adopt beside an upload of the menu on the same
// list: the list's lock keeps every line.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/areas/archive_fixtures.h"
#include "tests/areas/areas_scene.h"
#include "tests/docs/child_process.h"
#include "tests/support/areas_child.h"
#include "tests/support/lock_waits.h"

namespace areas_test {
namespace {
namespace fs = std::filesystem;

// Area 1 names no FileList, so its list is FILES.BBS in its own download directory under C:\MAX.
// Area 20 is the CD area that must refuse files. The refusal test appends an area 3 to this text.
const std::string kAreas =
    "FileArea 1\n"
    "\tACS\tNormal\n"
    "\tDownload\tFile\\Upload\\\n"
    "End FileArea\n"
    "FileArea 20\n"
    "\tDownload\tF:\\\n"
    "\tType\tCD\n"
    "End FileArea\n";
// One line ended by CR LF. The dry run's hunk header counts it as the one old line, and the
// entries added behind it are expected with CR LF too.
const char kList[] = "README.TXT   Liesmich\r\n";

// GoogleTest builds this fixture anew for each test, so files and list lines written by one test
// are not seen by the next.
class AddTest : public AreasScene {
 protected:
  AddTest() : AreasScene("CF") {
    WriteControlFile(kAreas);
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/FILES.BBS", kList);
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/README.TXT", "Hallo");
    drives_.MakeDirectory('C', "IN");
    // The lower-case name lets the tests see that the area's copy and its list line are
    // upper-cased. The DIZ has two lines, so its entry needs a continuation line.
    WriteArchive(
        drives_.HostPath('C', "IN/pkz204g.zip"), Kind::kZip,
        {{"PKZIP.EXE", "MZ"}, {"FILE_ID.DIZ", "PKZIP 2.04g\r\nPacker fuer DOS\r\n"}});
    drives_.WriteFile('C', "IN/NOTIZEN.TXT", "Notizen");
    // Nine characters stand before the dot, one more than a DOS name holds: the area gets
    // SONSTWAS.ZIP. The archive written over this empty file has no DIZ, so its entry stays
    // without a description.
    drives_.WriteFile('C', "IN/SONSTWAS1.ZIP", "");
    WriteArchive(drives_.HostPath('C', "IN/SONSTWAS1.ZIP"), Kind::kZip, {{"A.TXT", "a"}});
  }
  // Gives the host path of a file in C:\IN. The command takes such paths as well as DOS paths, and
  // its output names both in DOS form.
  std::string In(std::string_view name) const {
    return drives_.HostPath('C', "IN/" + std::string(name));
  }
};

TEST_F(AddTest, FilesCopiedAndListedWithTheirArchivesDescription) {
  const RunResult dry =
      Areas({"add", "1", In("pkz204g.zip"), "C:\\IN\\SONSTWAS1.ZIP", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  // The hunk grows from one line to four: the old line, two for PKZ204G.ZIP and one for
  // SONSTWAS.ZIP. The "|" stands one blank behind the end of the name, here after 11 + 1 = 12
  // columns.
  EXPECT_EQ(dry.out,
            "--- C:\\MAX\\File\\Upload\\FILES.BBS\n"
            "+++ C:\\MAX\\File\\Upload\\FILES.BBS\n"
            "@@ -1,1 +1,4 @@\n"
            " README.TXT   Liesmich\n"
            "+PKZ204G.ZIP   PKZIP 2.04g\n"
            "+            | Packer fuer DOS\n"
            "+SONSTWAS.ZIP   \n"
            "Kopieren: C:\\IN\\pkz204g.zip -> C:\\MAX\\File\\Upload\\PKZ204G.ZIP\n"
            "Kopieren: C:\\IN\\SONSTWAS1.ZIP -> C:\\MAX\\File\\Upload\\SONSTWAS.ZIP\n");
  EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/UPLOAD/PKZ204G.ZIP"));

  const RunResult added = Areas({"add", "1", In("pkz204g.zip"), "C:\\IN\\SONSTWAS1.ZIP"});
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(
      added.out,
      "PKZ204G.ZIP -> C:\\MAX\\File\\Upload\\PKZ204G.ZIP (Beschreibung aus FILE_ID.DIZ)\n"
      "SONSTWAS.ZIP -> C:\\MAX\\File\\Upload\\SONSTWAS.ZIP\n");
  // The whole list is compared, so this also covers the dry run before it: lines written by that
  // run would make the list differ here.
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"),
            std::string(kList) +
                "PKZ204G.ZIP   PKZIP 2.04g\r\n            | Packer fuer DOS\r\n"
                "SONSTWAS.ZIP   \r\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/PKZ204G.ZIP"),
            drives_.ReadFile('C', "IN/pkz204g.zip"));

  // A description given is taken as typed, the archive not read.
  const RunResult typed =
      Areas({"add", "1", In("NOTIZEN.TXT"), "--description", "Notizen für später"});
  EXPECT_EQ(typed.status, 0) << typed.err;
  // The description arrives as UTF-8 and is stored in CP437, one byte for each umlaut: ü becomes
  // 81h and ä becomes 84h.
  EXPECT_TRUE(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS")
                  .ends_with("NOTIZEN.TXT   Notizen f\x81r sp\x84ter\r\n"));
}

// Each case is a single call that must fail with exactly one message on the error output, nothing
// on standard output and an unchanged drive tree.
TEST_F(AddTest, BadInputIsRefusedAndNothingIsWritten) {
  drives_.WriteFile('C', "IN/FAKE.ZIP", "Dies ist kein Archiv.\r\n");
  std::string noise(100000, '\0');
  // A linear congruential generator with a fixed start gives the same bytes in each run: x = 1
  // yields 00h, the next x = 41C67EA6h yields C6h. Such noise hardly packs, so the archive stays
  // far longer than the 30,000 bytes kept of it below.
  for (size_t i = 0, x = 1; i < noise.size(); ++i, x = x * 1103515245 + 12345)
    noise[i] = static_cast<char>(x >> 16);
  // DATA.BIN comes first, so the cut falls inside it and the DIZ behind it is lost.
  WriteArchive(In("WHOLE.ZIP"), Kind::kZip, {{"DATA.BIN", noise}, {"FILE_ID.DIZ", "x"}});
  std::string whole;
  ASSERT_EQ(platform::dos::ReadHostFile(In("WHOLE.ZIP"), &whole), 0);
  drives_.WriteFile('C', "IN/CUT.ZIP", whole.substr(0, 30000));
  drives_.WriteFile('C', "IN/BEL\x07.TXT", "x");
  // 204 characters with the extension: too long for the command's limit of 79, yet short enough
  // for the host's file system to create.
  drives_.WriteFile('C', "IN/" + std::string(200, 'L') + ".TXT", "x");
  // An ordinary open for reading on a FIFO waits for a writer, and none ever comes here. A command
  // that opened it that way would hang instead of refusing.
  ASSERT_EQ(mkfifo(In("PIPE.TXT").c_str(), 0600), 0);
  // A link on drive F, which is not trusted, that leads off it.
  drives_.WriteFile('C', "SECRET.TXT", "geheim");
  fs::create_symlink(drives_.HostPath('C', "SECRET.TXT"),
                     drives_.HostPath('F', "LINK.TXT"));
  // A device, through a link on drive C, the sysop's own drive, whose links
  // are followed.
  fs::create_symlink("/dev/zero", In("ZERO.ZIP"));
  // Bears the name of a file that area 1 already holds. Its case passes the acceptable NOTIZEN.TXT
  // first, so one refused file must keep the whole call from leaving anything behind.
  drives_.WriteFile('C', "IN/README.TXT", "noch eins");

  // The message is kept without the program's name and the line end, which the loop adds before
  // comparing.
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"an archive's name on a text",
       {"add", "1", In("FAKE.ZIP")},
       1,
       "C:\\IN\\FAKE.ZIP ist kein Archiv, das gelesen werden kann."},
      {"a cut-off archive",
       {"add", "1", In("CUT.ZIP")},
       1,
       "C:\\IN\\CUT.ZIP ist ein beschädigtes Archiv."},
      {"a name with a control byte",
       {"add", "1", "C:\\IN\\BEL\x07.TXT"},
       2,
       "der Name C:\\IN\\BEL\xE2\x80\xA2.TXT enthält Steuerzeichen."},
      {"a name of 200 characters",
       {"add", "1", In(std::string(200, 'L') + ".TXT")},
       2,
       "der Name von C:\\IN\\" + std::string(200, 'L') +
           ".TXT ist länger als 79 Zeichen."},
      {"a FIFO",
       {"add", "1", In("PIPE.TXT")},
       2,
       "C:\\IN\\PIPE.TXT ist keine gewöhnliche Datei, die gelesen werden darf "
       "(DOS-Fehler 5)."},
      {"a device",
       {"add", "1", In("ZERO.ZIP")},
       2,
       "C:\\IN\\ZERO.ZIP ist keine gewöhnliche Datei, die gelesen werden darf "
       "(DOS-Fehler 5)."},
      {"a link off an untrusted drive",
       {"add", "1", "F:\\LINK.TXT"},
       2,
       "F:\\LINK.TXT ist keine gewöhnliche Datei, die gelesen werden darf (DOS-Fehler "
       "5)."},
      {"a file that is not there",
       {"add", "1", In("WEG.ZIP")},
       2,
       "C:\\IN\\WEG.ZIP kann nicht gelesen werden (DOS-Fehler 2)."},
      {"a name the area holds already",
       {"add", "1", In("NOTIZEN.TXT"), In("README.TXT")},
       1,
       "README.TXT liegt schon in Area 1 (C:\\MAX\\File\\Upload\\README.TXT)."},
      {"an area the BBS does not have",
       {"add", "7", In("NOTIZEN.TXT")},
       2,
       "Area 7 steht nicht in C:\\MAX\\filearea.ctl."},
      {"a list that cannot be written",
       {"add", "3", In("NOTIZEN.TXT")},
       2,
       "in die Liste C:\\NIRGENDS\\FILES.BBS der Area 3 kann nicht geschrieben werden "
       "(DOS-Fehler 3)."},
      {"a CD area",
       {"add", "20", In("NOTIZEN.TXT")},
       1,
       "Area 20 ist eine CD-Area: sie nimmt keine Dateien."},
  };
  // An area whose list lies where nothing can be written.
  WriteControlFile(kAreas +
                   "FileArea 3\n\tDownload\tFile\\Upload\\\n"
                   "\tFileList\tC:\\NIRGENDS\\FILES.BBS\nEnd FileArea\n");
  // Taken after the last set-up step, the control file with area 3 included. One snapshot serves
  // all cases, as none of them may change the tree.
  const auto before = Snapshot(drives_.Top());
  for (const Case& c : cases) {
    const RunResult run = Areas(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err, "caldern-areas: " + c.message + "\n") << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    // Compared inside EXPECT_TRUE, so a failure prints the case's name and not two whole trees.
    EXPECT_TRUE(Snapshot(drives_.Top()) == before) << c.what;
  }
}

TEST_F(AddTest, AddAndAdoptBesideAMenuUploadLoseNoLine) {
  const std::string list = drives_.HostPath('C', "MAX/FILE/UPLOAD/FILES.BBS");
  // Lies in the directory without a list line, which gives adopt something to add.
  drives_.WriteFile('C', "MAX/FILE/UPLOAD/LIEGT.TXT", "unlisted");
  // The menu's upload holds the list's lock while it writes its line.
  platform::dos::File held;
  // The test process plays the menu itself, while add and adopt run as real child processes that
  // compete with it for the list.
  ASSERT_EQ(platform::dos::OpenReadWrite("C:\\MAX\\File\\Upload\\FILES.BBS", &held), 0);
  ASSERT_EQ(platform::dos::LockFile(held, true), 0);
  const std::string program = std::string(CALDERN_BIN_DIR) + "/caldern-areas";
  const std::string logs = drives_.Top() + "/child";
  const pid_t add = test_support::StartChild(program, {"add", "1", In("pkz204g.zip")},
                                             drives_.Root('C'), drives_.DrivesSpec(),
                                             logs + "1.out", logs + "1.err")
                        .pid;
  const pid_t adopt =
      test_support::StartChild(program, {"adopt"}, drives_.Root('C'),
                               drives_.DrivesSpec(), logs + "2.out", logs + "2.err")
          .pid;
  // Both children must be seen waiting before the menu's line is written. Otherwise a slow child
  // might start after the lock is gone, and the test would pass without any contention.
  ASSERT_TRUE(test_support::AwaitLockWait(add)) << "add did not wait for the list";
  ASSERT_TRUE(test_support::AwaitLockWait(adopt)) << "adopt did not wait for the list";
  // The file and its line appear while adopt is already waiting. If adopt worked from a list read
  // before it got the lock, it could miss the line and list MENU.ZIP a second time or overwrite
  // it.
  drives_.WriteFile('C', "MAX/FILE/UPLOAD/MENU.ZIP", "PK");
  // The temporary stream ends with this statement, so its bytes are in the file before the lock is
  // given up.
  std::ofstream(list, std::ios::binary | std::ios::app) << "MENU.ZIP   vom Menue\r\n";
  platform::dos::Close(held);
  for (pid_t pid : {add, adopt}) {
    int status = -1;
    // Both children must have ended before the list is read, since the order in which they get the
    // lock is open.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  // Every file once: the menu's line kept, the added and the unlisted
  // file listed by whichever came first.
  const std::string after = drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS");
  EXPECT_TRUE(after.starts_with(std::string(kList) + "MENU.ZIP   vom Menue\r\n"))
      << after;
  for (const char* name : {"README.TXT ", "MENU.ZIP ", "PKZ204G.ZIP ", "LIEGT.TXT "}) {
    size_t count = 0;
    // Counts a name only at the start of a line: README.TXT at offset 0, MENU.ZIP at offset 23
    // behind the first line's LF. A count of 0 means a lost line, 2 a doubled one.
    for (size_t at = after.find(name); at != std::string::npos;
         at = after.find(name, at + 1))
      count += at == 0 || after[at - 1] == '\n';
    EXPECT_EQ(count, 1u) << name << "\n" << after;
  }
}

// What the menu's upload asks the built program: the entry of the archive
// on standard input, nothing for a file without a description, a refusal
// for what is no file.
TEST_F(AddTest, DescribeGivesTheEntryOfTheArchiveOnStandardInput) {
  const std::string program = std::string(CALDERN_BIN_DIR) + "/caldern-areas";
  auto describe = [&](const std::string& input) {
    // The arguments behind the command string become $0 and $1, so the shell does not parse the
    // paths as code. The redirection makes the input a real file descriptor of the program, as
    // describe reads no path.
    return docs_test::RunChild(
        {"sh", "-c", "\"$0\" describe PKZ204G.ZIP < \"$1\"", program, input});
  };
  const docs_test::ChildResult found = describe(In("pkz204g.zip"));
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out,
            "Beschreibung aus FILE_ID.DIZ\n"
            "PKZ204G.ZIP   PKZIP 2.04g\n"
            "            | Packer fuer DOS\n");
  // The name passed is still PKZ204G.ZIP, but the input is plain text: status 1 with empty output
  // tells the caller that there is no description.
  const docs_test::ChildResult none = describe(In("NOTIZEN.TXT"));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  // The shell can open /dev/null, so the refusal comes from the program's own check of its
  // standard input.
  const docs_test::ChildResult device = describe("/dev/null");
  EXPECT_EQ(device.status, 2);
  EXPECT_EQ(
      device.err,
      "caldern-areas: die Standardeingabe ist keine lesbare Datei (DOS-Fehler 5).\n");
}

}  // namespace
}  // namespace areas_test
