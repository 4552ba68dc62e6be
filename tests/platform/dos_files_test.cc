// DOS file operations on real drive trees, and the DOS error numbers the
// host's failures (real or injected) come out as.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using dos::Operation;
using test_support::DriveTree;

std::string ReadAll(std::string_view path, int* error) {
  dos::File file;
  *error = dos::OpenForReading(path, &file);
  if (*error != dos::kOk) return "";
  std::string text;
  char buffer[7];  // an odd size, so reads end mid-line
  size_t got;
  while ((*error = dos::Read(file, buffer, sizeof buffer, &got)) == dos::kOk && got > 0)
    text.append(buffer, got);
  dos::Close(file);
  return text;
}

TEST(DosErrors, HostErrnoPerOperation) {
  struct Row {
    Operation operation;
    int host_errno;
    int expected;
  } rows[] = {
      {Operation::kOpen, ENOENT, 2},             // a file not found
      {Operation::kChangeDirectory, ENOENT, 3},  // a directory not found
      {Operation::kSearch, ENOENT, 3},
      {Operation::kMakeDirectory, ENOENT, 3},  // its parent is missing
      {Operation::kOpen, ENOTDIR, 3},
      {Operation::kOpen, ENAMETOOLONG, 3},
      {Operation::kOpen, ELOOP, 3},
      {Operation::kOpen, EMFILE, 4},
      {Operation::kOpen, EACCES, 5},
      {Operation::kCreate, EROFS, 5},
      {Operation::kDelete, EPERM, 5},
      {Operation::kMakeDirectory, EEXIST, 5},
      {Operation::kCreate, EISDIR, 5},
      {Operation::kRename, EBUSY, 5},
      {Operation::kDelete, ENOTEMPTY, 5},
      {Operation::kRead, EBADF, 6},
      {Operation::kWrite, ENOSPC, 101},
      {Operation::kClose, ENOSPC, 101},
      {Operation::kWrite, EIO, 101},  // an I/O error writing
      {Operation::kClose, EIO, 101},  // a delayed write reported at close
      {Operation::kRead, EIO, 100},   // an I/O error reading
      {Operation::kOpen, EIO, 100},
      {Operation::kRead, EINVAL, 100},  // anything else while reading
      {Operation::kWrite, EINVAL, 101},
      {Operation::kOpen, EINVAL, 5},
  };
  for (const Row& row : rows)
    EXPECT_EQ(dos::DosErrorOf(row.operation, row.host_errno), row.expected)
        << "operation " << static_cast<int>(row.operation) << " errno " << row.host_errno;
}

TEST(DosFiles, CreateWriteReadAcrossCaseVariants) {
  DriveTree tree;
  tree.WriteFile('C', "Max/files.bbs", "old contents");
  dos::File file;
  ASSERT_EQ(dos::Create("C:\\MAX\\FILES.BBS", &file), dos::kOk);
  size_t put;
  EXPECT_EQ(dos::Write(file, "new\r\n", 5, &put), dos::kOk);
  EXPECT_EQ(put, 5u);
  EXPECT_EQ(dos::Close(file), dos::kOk);
  EXPECT_EQ(file.fd, -1);
  EXPECT_EQ(dos::Close(file), dos::kInvalidHandle);  // closed twice
  // One file, in the spelling it had: never FILES.BBS beside files.bbs.
  EXPECT_EQ(tree.ReadFile('C', "Max/files.bbs"), "new\r\n");
  EXPECT_FALSE(tree.Exists('C', "Max/FILES.BBS"));
  int error;
  EXPECT_EQ(ReadAll("c:\\max\\Files.Bbs", &error), "new\r\n");
  EXPECT_EQ(error, dos::kOk);

  EXPECT_EQ(dos::OpenForReading("C:\\MAX", &file), dos::kAccessDenied);  // a directory
  EXPECT_EQ(dos::OpenForReading("C:\\MAX\\NONE", &file), dos::kFileNotFound);
  EXPECT_EQ(dos::OpenForReading("C:\\NONE\\X", &file), dos::kPathNotFound);
  EXPECT_EQ(dos::Create("C:\\NONE\\X", &file), dos::kPathNotFound);
  EXPECT_EQ(dos::Create("C:\\MAX", &file), dos::kAccessDenied);
}

TEST(DosFiles, InjectedFaultsComeOutAsDosErrors) {
  DriveTree tree;
  tree.WriteFile('C', "A.TXT", "abc");
  dos::File file;
  dos::InjectFault(Operation::kOpen, EACCES);
  EXPECT_EQ(dos::OpenForReading("C:\\A.TXT", &file), dos::kAccessDenied);
  EXPECT_EQ(dos::OpenForReading("C:\\A.TXT", &file), dos::kOk);  // the fault is used up
  char buffer[8];
  size_t got;
  dos::InjectFault(Operation::kRead, EIO, 1);  // the second read fails
  EXPECT_EQ(dos::Read(file, buffer, 1, &got), dos::kOk);
  EXPECT_EQ(dos::Read(file, buffer, 1, &got), dos::kDiskReadError);
  dos::InjectFault(Operation::kClose, EIO);
  EXPECT_EQ(dos::Close(file), dos::kDiskWriteError);
  EXPECT_EQ(file.fd, -1);

  dos::InjectFault(Operation::kCreate, EROFS);
  EXPECT_EQ(dos::Create("C:\\B.TXT", &file), dos::kAccessDenied);
  dos::InjectFault(Operation::kStat, EACCES);
  EXPECT_EQ(dos::OpenForReading("C:\\A.TXT", &file), dos::kAccessDenied);
  dos::InjectFault(Operation::kDelete, EBUSY);
  EXPECT_EQ(dos::DeleteFile("C:\\A.TXT"), dos::kAccessDenied);
  EXPECT_EQ(dos::DeleteFile("C:\\a.txt"), dos::kOk);
  EXPECT_FALSE(tree.Exists('C', "A.TXT"));
  EXPECT_EQ(dos::DeleteFile("C:\\A.TXT"), dos::kFileNotFound);
}

TEST(DosFiles, FullDiskIsAShortWrite) {
  DriveTree tree;
  dos::File file;
  ASSERT_EQ(dos::Create("C:\\COPY.BIN", &file), dos::kOk);
  size_t put;
  dos::InjectFault(Operation::kWrite, ENOSPC, 0, 3);
  EXPECT_EQ(dos::Write(file, "abcdef", 6, &put), dos::kOk);
  EXPECT_EQ(put, 3u);
  dos::InjectFault(Operation::kWrite, ENOSPC);
  EXPECT_EQ(dos::Write(file, "gh", 2, &put), dos::kOk);
  EXPECT_EQ(put, 0u);
  dos::InjectFault(Operation::kWrite, EIO);
  EXPECT_EQ(dos::Write(file, "gh", 2, &put), dos::kDiskWriteError);
  dos::Close(file);
  EXPECT_EQ(tree.ReadFile('C', "COPY.BIN"), "abc");
}

TEST(DosFiles, AppendBlockIsWholeOrNothing) {
  DriveTree tree;
  tree.WriteFile('C', "AREA.CTL", "Area 1\r\n");
  dos::File file;
  ASSERT_EQ(dos::OpenForAppend("C:\\AREA.CTL", &file), dos::kOk);
  EXPECT_EQ(dos::AppendBlock(file, "Area 2\r\n"), dos::kOk);
  dos::InjectFault(Operation::kWrite, ENOSPC, 0, 4);  // the disk takes 4 bytes
  EXPECT_EQ(dos::AppendBlock(file, "Area 3\r\nEnd\r\n"), dos::kDiskWriteError);
  dos::InjectFault(Operation::kWrite, EIO);
  EXPECT_EQ(dos::AppendBlock(file, "Area 3\r\n"), dos::kDiskWriteError);
  EXPECT_EQ(dos::AppendBlock(file, "Area 4\r\n"), dos::kOk);  // goes on at the cut
  dos::Close(file);
  EXPECT_EQ(tree.ReadFile('C', "AREA.CTL"), "Area 1\r\nArea 2\r\nArea 4\r\n");
}

// An appended block takes the line end the file already uses, its first
// one: a Linux sysop's LF file stays a LF file for the BBS's Unix port.
TEST(DosFiles, AppendKeepsTheFilesLineEnd) {
  struct Row {
    const char* comment;
    std::string before, after;
  } rows[] = {
      {"CR LF", "Area 1\r\n", "Area 1\r\nArea 2\r\nEnd\r\n"},
      {"LF", "Area 1\n", "Area 1\nArea 2\nEnd\n"},
      {"CR alone", "Area 1\r", "Area 1\rArea 2\rEnd\r"},
      {"the first line end counts", "A\nB\r\n", "A\nB\r\nArea 2\nEnd\n"},
      {"a last line without line end", "A\nB", "A\nB\nArea 2\nEnd\n"},
      {"no line end yet: CR LF", "A", "A\r\nArea 2\r\nEnd\r\n"},
      {"an empty file: CR LF", "", "Area 2\r\nEnd\r\n"},
      {"a LF file over its end mark", "A\n\x1A", "A\nArea 2\nEnd\n"},
      {"a CR LF pair across the first 4096 bytes", std::string(4095, 'x') + "\r\n",
       std::string(4095, 'x') + "\r\nArea 2\r\nEnd\r\n"},
      {"a CR ending the first 4096 bytes", std::string(4095, 'x') + "\rA\n",
       std::string(4095, 'x') + "\rA\nArea 2\rEnd\r"},
  };
  DriveTree tree;
  for (const Row& row : rows) {
    tree.WriteFile('C', "AREA.CTL", row.before);
    dos::File file;
    ASSERT_EQ(dos::OpenForAppend("C:\\AREA.CTL", &file), dos::kOk) << row.comment;
    EXPECT_EQ(dos::AppendBlock(file, "Area 2\r\nEnd\r\n"), dos::kOk) << row.comment;
    dos::Close(file);
    EXPECT_EQ(tree.ReadFile('C', "AREA.CTL"), row.after) << row.comment;
  }
}

// A file a DOS editor closed with an end mark gets its additions where the
// mark stood, or a reader would never see them.
TEST(DosFiles, AppendGoesOverAnEndMark) {
  DriveTree tree;
  tree.WriteFile('C', "AREA.CTL", "Area 1\r\n\x1A");
  dos::File file;
  ASSERT_EQ(dos::OpenForAppend("C:\\AREA.CTL", &file), dos::kOk);
  EXPECT_EQ(dos::AppendBlock(file, "Area 2\r\n"), dos::kOk);
  dos::Close(file);
  EXPECT_EQ(tree.ReadFile('C', "AREA.CTL"), "Area 1\r\nArea 2\r\n");
  EXPECT_EQ(dos::OpenForAppend("C:\\NEW.CTL", &file), dos::kFileNotFound);
}

// An end mark at the first byte of the last 128 still lets the block start
// on a line of its own when the text before the mark ends no line.
TEST(DosFiles, AppendOverAnEndMarkAtTheWindowsStartKeepsLinesApart) {
  DriveTree tree;
  const std::string open_line(100, 'x');
  tree.WriteFile('C', "AREA.CTL", open_line + "\x1A" + std::string(127, ' '));
  dos::File file;
  ASSERT_EQ(dos::OpenForAppend("C:\\AREA.CTL", &file), dos::kOk);
  EXPECT_EQ(dos::AppendBlock(file, "Area 2\r\n"), dos::kOk);
  dos::Close(file);
  EXPECT_EQ(tree.ReadFile('C', "AREA.CTL"), open_line + "\r\nArea 2\r\n");
}

TEST(DosFiles, ReplaceFileNeverLeavesHalfAFile) {
  DriveTree tree;
  tree.WriteFile('C', "Max/caldern.par", "OLD\r\n");
  EXPECT_EQ(dos::ReplaceFile("C:\\MAX\\CALDERN.PAR", "DOS\r\n"), dos::kOk);
  EXPECT_EQ(tree.ReadFile('C', "Max/caldern.par"), "DOS\r\n");  // its spelling kept
  EXPECT_FALSE(tree.Exists('C', "Max/CALDERN.PAR"));

  // Each failure leaves the old contents and no temporary file behind.
  for (Operation operation :
       {Operation::kCreate, Operation::kWrite, Operation::kClose, Operation::kRename}) {
    dos::InjectFault(operation, EIO);
    EXPECT_NE(dos::ReplaceFile("C:\\MAX\\CALDERN.PAR", "OS2\r\n"), dos::kOk)
        << static_cast<int>(operation);
    dos::ClearFaults();
    EXPECT_EQ(tree.ReadFile('C', "Max/caldern.par"), "DOS\r\n");
    std::vector<dos::DirectoryEntry> entries;
    dos::FindEntries("C:\\MAX\\*.*", dos::kAnyFile, &entries);
    EXPECT_EQ(entries.size(), 1u) << static_cast<int>(operation);
  }
  dos::InjectFault(Operation::kWrite, ENOSPC, 0, 2);
  EXPECT_EQ(dos::ReplaceFile("C:\\MAX\\CALDERN.PAR", "OS2\r\n"), dos::kDiskWriteError);
  EXPECT_EQ(tree.ReadFile('C', "Max/caldern.par"), "DOS\r\n");

  EXPECT_EQ(dos::ReplaceFile("C:\\NEU.PAR", "X\r\n"), dos::kOk);
  EXPECT_EQ(tree.ReadFile('C', "NEU.PAR"), "X\r\n");
  EXPECT_EQ(dos::ReplaceFile("C:\\NONE\\NEU.PAR", "X\r\n"), dos::kPathNotFound);
}

// A replacement carries the replaced file's permission bits; a new file
// gets the ones a created file gets.
TEST(DosFiles, AReplacementKeepsThePermissionBits) {
  DriveTree tree;
  for (mode_t mode : {0750, 0444, 0600}) {
    SCOPED_TRACE(mode);
    tree.WriteFile('C', "Max/tool", "OLD\r\n");
    ::chmod(tree.HostPath('C', "Max/tool").c_str(), mode);
    EXPECT_EQ(dos::ReplaceFile("C:\\MAX\\TOOL", "NEW\r\n"), dos::kOk);
    EXPECT_EQ(tree.ReadFile('C', "Max/tool"), "NEW\r\n");
    struct stat info;
    ASSERT_EQ(::stat(tree.HostPath('C', "Max/tool").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(dos::ReplaceFile("C:\\MAX\\NEW", "X"), dos::kOk);
  struct stat info;
  ASSERT_EQ(::stat(tree.HostPath('C', "Max/NEW").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
}

TEST(DosFiles, MakeDirectoryRefusesANameInAnyCase) {
  DriveTree tree;
  tree.MakeDirectory('C', "Max");
  EXPECT_EQ(dos::MakeDirectory("C:\\MAX\\CDLIST"), dos::kOk);
  EXPECT_TRUE(tree.Exists('C', "Max/CDLIST"));
  EXPECT_EQ(dos::MakeDirectory("C:\\MAX\\cdlist"), dos::kAccessDenied);
  EXPECT_EQ(dos::MakeDirectory("C:\\max"), dos::kAccessDenied);
  EXPECT_EQ(dos::MakeDirectory("C:\\"), dos::kAccessDenied);
  EXPECT_EQ(dos::MakeDirectory("C:\\NONE\\SUB"), dos::kPathNotFound);
  EXPECT_EQ(dos::MakeDirectory("C:\\A?B"), dos::kPathNotFound);
  ASSERT_EQ(dos::ChangeDirectory("C:\\MAX"), dos::kOk);
  EXPECT_EQ(dos::MakeDirectory("REL"), dos::kOk);  // inside the current directory
  EXPECT_TRUE(tree.Exists('C', "Max/REL"));
  dos::InjectFault(Operation::kMakeDirectory, ENOSPC);
  EXPECT_EQ(dos::MakeDirectory("FULL"), dos::kDiskWriteError);
}

// An import's list directories: a name of digits has no other case, and a
// directory just made holds no variant until this program writes into it;
// after that, a name in another case is the file that is there.
TEST(DosFiles, NewListDirectoriesKeepOneSpellingPerName) {
  DriveTree tree;
  tree.MakeDirectory('C', "Max/12a");
  EXPECT_EQ(dos::MakeDirectory("C:\\MAX\\7"), dos::kOk);
  EXPECT_EQ(dos::MakeDirectory("C:\\MAX\\7"), dos::kAccessDenied);
  EXPECT_EQ(dos::MakeDirectory("C:\\MAX\\12A"), dos::kAccessDenied);
  EXPECT_EQ(dos::MakeDirectory("C:\\MAX\\8"), dos::kOk);
  EXPECT_EQ(dos::ReplaceFile("C:\\MAX\\8\\FILES.BBS", "first"), dos::kOk);
  EXPECT_EQ(dos::ReplaceFile("C:\\MAX\\8\\files.bbs", "second"), dos::kOk);
  dos::File file;
  ASSERT_EQ(dos::Create("C:\\MAX\\8\\Files.Bbs", &file), dos::kOk);
  size_t put;
  EXPECT_EQ(dos::Write(file, "third", 5, &put), dos::kOk);
  EXPECT_EQ(dos::Close(file), dos::kOk);
  EXPECT_EQ(tree.ReadFile('C', "Max/8/FILES.BBS"), "third");
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(tree.HostPath('C', "Max/8")), {}),
      1);
  // A directory made and removed again, then made by another program with
  // a list in it: what is in it now counts.
  EXPECT_EQ(dos::MakeDirectory("C:\\MAX\\9"), dos::kOk);
  EXPECT_EQ(dos::RemoveDirectory("C:\\MAX\\9"), dos::kOk);
  tree.WriteFile('C', "Max/9/files.bbs", "theirs");
  EXPECT_EQ(dos::ReplaceFile("C:\\MAX\\9\\FILES.BBS", "ours"), dos::kOk);
  EXPECT_EQ(tree.ReadFile('C', "Max/9/files.bbs"), "ours");
  EXPECT_FALSE(tree.Exists('C', "Max/9/FILES.BBS"));
}

TEST(DosFiles, SameFileAndTheRunBit) {
  DriveTree tree;
  tree.WriteFile('C', "Bin/tool", "#!/bin/sh\n");
  tree.WriteFile('C', "Bin/other", "");
  dos::File tool, again, other, closed;
  ASSERT_EQ(dos::OpenForReading("C:\\BIN\\TOOL", &tool), dos::kOk);
  ASSERT_EQ(dos::OpenReadWrite("c:\\bin\\..\\bin\\tool", &again), dos::kOk);
  ASSERT_EQ(dos::OpenForReading("C:\\BIN\\OTHER", &other), dos::kOk);
  bool same = false;
  EXPECT_EQ(dos::SameFile(tool, again, &same), dos::kOk);
  EXPECT_TRUE(same);
  EXPECT_EQ(dos::SameFile(tool, other, &same), dos::kOk);
  EXPECT_FALSE(same);
  EXPECT_EQ(dos::SameFile(tool, closed, &same), dos::kInvalidHandle);

  bool executable = true;
  EXPECT_EQ(dos::IsExecutable("C:\\BIN\\TOOL", &executable), dos::kOk);
  EXPECT_FALSE(executable);
  EXPECT_EQ(dos::SetExecutable("C:\\BIN\\TOOL", true), dos::kOk);
  EXPECT_EQ(dos::IsExecutable("C:\\BIN\\TOOL", &executable), dos::kOk);
  EXPECT_TRUE(executable);
  executable = false;
  EXPECT_EQ(dos::IsExecutable(tool, &executable), dos::kOk) << "the open file's bit";
  EXPECT_TRUE(executable);
  dos::InjectFault(Operation::kChangeMode, EPERM);
  EXPECT_EQ(dos::SetExecutable("C:\\BIN\\TOOL", false), dos::kAccessDenied);
}

TEST(DosFiles, PlaceOfNamesTheAbsolutePath) {
  DriveTree tree;
  tree.MakeDirectory('C', "MAX");
  ASSERT_EQ(dos::ChangeDirectory("C:\\MAX"), dos::kOk);
  EXPECT_EQ(dos::PlaceOf("Create", "CALDERN.PAR"), "Create C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(dos::PlaceOf("ChDir", "Q:\\MAX"), "ChDir Q:\\MAX");
}

}  // namespace
