// The import and the undo of caldern-areas as transactions: each file and
// directory call of a run made to fail in turn, which ends the run by its
// run-time error (the way out a termination signal takes too). After every
// such end filearea.ctl is the old text and whole blocks of the import,
// each standing block has its directory and its list byte for byte, no
// directory stands without its block, the journal's record names exactly
// the areas that stand, no temporary is left, and undo then restores the
// old text byte for byte. An undo ended so leaves the state before it or,
// once the next run has finished its marked record, the state after it.
#include <errno.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fileareas/import_journal.h"
#include "platform/dos/dos.h"
#include "tests/areas/areas_scene.h"

namespace areas_test {
namespace {
namespace dos = platform::dos;
namespace fs = std::filesystem;

const std::string kOld =
    "; Dateibereiche\r\n"
    "Area 1\r\n"
    "    FileInfo  Uploads\r\n"
    "    Download  C:\\MAX\\FILE\\UP\\\r\n"
    "End Area\r\n";
const char* const kLists[] = {"DOOM.ZIP  Ballerei\r\n", "PKZ.EXE  Packer\r\n",
                              "ARJ.EXE  Noch ein Packer\r\n"};

struct Fault {
  dos::Operation operation;
  int host_errno;
  const char* what;
};
const Fault kFaults[] = {
    {dos::Operation::kWrite, ENOSPC, "a full disk"},
    {dos::Operation::kCreate, EROFS, "a file that cannot be made"},
    {dos::Operation::kOpen, EACCES, "a file that cannot be opened"},
    {dos::Operation::kRead, EIO, "a read error"},
    {dos::Operation::kClose, EIO, "a close that fails"},
    {dos::Operation::kDelete, EIO, "a file that cannot be removed"},
    {dos::Operation::kMakeDirectory, EROFS, "a directory that cannot be made"},
    {dos::Operation::kRename, EIO, "a rename that fails"},
    {dos::Operation::kSearch, EACCES, "a directory that cannot be read"},
    {dos::Operation::kStat, EACCES, "a name that cannot be looked at"},
    {dos::Operation::kTruncate, EIO, "a file that cannot be cut back"},
};

class ImportTransaction : public AreasScene {
 protected:
  ImportTransaction() : AreasScene("CF") {
    drives_.WriteFile('F', "A/FILES.BBS", kLists[0]);
    drives_.WriteFile('F', "B/FILES.BBS", kLists[1]);
    drives_.WriteFile('F', "C/FILES.BBS", kLists[2]);
    Fresh();
  }

  void Fresh() {
    fs::remove_all(drives_.HostPath('C', "CDFILES"));
    drives_.MakeDirectory('C', "CDFILES");
    WriteControlFile(kOld);
  }

  // A run, ended by its run-time error or not.
  RunResult Run(const std::vector<std::string>& arguments) {
    try {
      return Areas(arguments);
    } catch (const platform::ProgramEnded& ended) {
      // The process would end here; this one goes on where it began.
      test_support::ResetAllModules();
      dos::ChangeDirectory("C:\\");
      return {-1, "", ended.report};
    }
  }
  RunResult Import() {
    return Run({"import", "f:", "--first", "20", "--info", "cd", "--access", "",
                "--upload", "C:\\MAX\\UPLOAD\\"});
  }

  std::string Control() { return drives_.ReadFile('C', "MAX/filearea.ctl"); }

  // How many of the import's areas stand; every invariant checked on the
  // way. A whole import appends `blocks`; an area whose list could not be
  // copied is left out and the later ones take its number, so each block
  // stands as the whole import wrote one, renumbered, naming its own CD
  // directory.
  int ExpectWholeAreas(const std::vector<std::string>& blocks, const std::string& when) {
    const std::string now = Control();
    EXPECT_EQ(now.substr(0, kOld.size()), kOld) << when << ": the old text";
    const std::vector<std::string> standing_blocks = BlocksOf(now.substr(kOld.size()));
    const int standing = static_cast<int>(standing_blocks.size());
    for (int i = 0; i < standing; ++i) {
      const std::string& block = standing_blocks[i];
      const std::string number = std::to_string(20 + i);
      // The CD directory it names, among those of the whole import.
      int source = -1;
      for (int j = 0; j < 3; ++j)
        if (Renumbered(blocks[j], number) == block) source = j;
      EXPECT_GE(source, 0) << when << ": not a whole block of the import:\n" << block;
      if (source >= 0) {
        EXPECT_EQ(drives_.ReadFile('C', "CDFILES/" + number + "/FILES.BBS"),
                  kLists[source])
            << when;
      }
    }
    for (int i = standing; i < 3; ++i)
      EXPECT_FALSE(drives_.Exists('C', "CDFILES/" + std::to_string(20 + i)))
          << when << ": a directory without its block";
    // The journal as the next run reads it, by the parameter file's CdListDir.
    settings::ToolParameters().CdListDir = "C:\\CDFILES";
    std::vector<fileareas::ImportRecord> records;
    std::string message;
    EXPECT_TRUE(fileareas::ReadImportJournal(&records, &message)) << when << message;
    EXPECT_EQ(records.size(), standing > 0 ? 1u : 0u) << when;
    if (!records.empty()) {
      EXPECT_EQ(records[0].state, fileareas::RecordState::kDone) << when;
      EXPECT_EQ(records[0].directories.size(), static_cast<size_t>(standing)) << when;
    }
    for (const auto& entry : fs::recursive_directory_iterator(drives_.HostPath('C', "")))
      EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
          << when << ": a temporary is left: " << entry.path();
    return standing;
  }

  // The import's blocks in an appended text, each from its "Area " line.
  static std::vector<std::string> BlocksOf(const std::string& tail) {
    std::vector<std::string> blocks;
    for (size_t at = 0; at < tail.size();) {
      const size_t next = tail.find("\nArea ", at);
      const size_t end = next == std::string::npos ? tail.size() : next + 1;
      blocks.push_back(tail.substr(at, end - at));
      at = end;
    }
    return blocks;
  }
  // A block of the whole import with its number (20 to 22) replaced.
  static std::string Renumbered(const std::string& block, const std::string& number) {
    std::string out;
    for (size_t at = 0; at < block.size();) {
      if (block.compare(at, 2, "20") == 0 || block.compare(at, 2, "21") == 0 ||
          block.compare(at, 2, "22") == 0) {
        out.append(number);
        at += 2;
      } else {
        out.push_back(block[at++]);
      }
    }
    return out;
  }

  // The blocks a whole import appends, one per area.
  std::vector<std::string> WholeImportsBlocks() {
    const RunResult sound = Import();
    EXPECT_EQ(sound.status, 0) << sound.err;
    const std::vector<std::string> blocks = BlocksOf(Control().substr(kOld.size()));
    EXPECT_EQ(blocks.size(), 3u) << Control();
    return blocks;
  }

  // Each fault at every call of its kind in turn, until the run no longer
  // meets it.
  void Sweep(const std::function<RunResult()>& run,
             const std::function<void(const std::string&)>& after) {
    for (const Fault& fault : kFaults) {
      for (int call = 0;; ++call) {
        ASSERT_LT(call, 300) << fault.what;
        const std::string when =
            std::string(fault.what) + " at call " + std::to_string(call) + " of its kind";
        dos::InjectFault(fault.operation, fault.host_errno, call);
        run();
        const bool met = !dos::FaultsPending();
        dos::ClearFaults();
        after(when);
        if (!met || ::testing::Test::HasFailure()) break;
      }
    }
  }
};

TEST_F(ImportTransaction, AnImportEndedAtAnyCallLeavesWholeAreasThatUndoTakesBack) {
  const std::vector<std::string> blocks = WholeImportsBlocks();
  ASSERT_EQ(blocks.size(), 3u);
  Fresh();
  int partial = 0;
  Sweep([this] { return Import(); },
        [&](const std::string& when) {
          const int standing = ExpectWholeAreas(blocks, when);
          if (standing > 0 && standing < 3) ++partial;
          if (standing > 0) {
            const RunResult undo = Run({"undo"});
            EXPECT_EQ(undo.status, 0) << when << ": " << undo.err;
            EXPECT_EQ(Control(), kOld) << when;
            EXPECT_TRUE(fs::is_empty(drives_.HostPath('C', "CDFILES"))) << when;
          }
          Fresh();
        });
  EXPECT_GT(partial, 0) << "no fault met the import between its areas";
}

TEST_F(ImportTransaction, AnUndoEndedAtAnyCallLeavesTheStateBeforeOrAfter) {
  const std::vector<std::string> blocks = WholeImportsBlocks();
  ASSERT_EQ(blocks.size(), 3u);
  const std::string imported = Control();
  const std::string journal = drives_.ReadFile('C', "CDFILES/IMPORT.JNL");
  const std::string before_hint = drives_.ReadFile('C', "CDFILES/IMPORT.VOR");
  auto lay_imported = [&] {
    Fresh();
    WriteControlFile(imported);
    for (int i = 0; i < 3; ++i)
      drives_.WriteFile('C', "CDFILES/" + std::to_string(20 + i) + "/FILES.BBS",
                        kLists[i]);
    drives_.WriteFile('C', "CDFILES/IMPORT.JNL", journal);
    drives_.WriteFile('C', "CDFILES/IMPORT.VOR", before_hint);
  };
  lay_imported();
  Sweep([this] { return Run({"undo"}); },
        [&](const std::string& when) {
          // What the undo could not finish, the next run does.
          Run({"check", "--quiet"});
          const int standing = ExpectWholeAreas(blocks, when);
          EXPECT_TRUE(standing == 0 || standing == 3) << when;
          lay_imported();
        });
}

}  // namespace
}  // namespace areas_test
