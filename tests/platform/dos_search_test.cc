// The directory search: DOS wildcards, attribute masks and the order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using test_support::DriveTree;

TEST(DosWildcard, MatchesAsDosDid) {
  struct Row {
    const char* pattern;
    const char* name;
    bool matches;
  } rows[] = {
      {"*.*", "FILES.BBS", true},  // every name
      {"*.*", "README", true},     //   names without a dot too
      {"*.*", "a.b.c", true},      //   and with several
      {"*", "FILES.BBS", true},
      {"FILES.BBS", "files.bbs", true},  // letters without case
      {"\x8E*", "\x84rger", true},       // CP437 letters too (Ä, ä)
      {"FILES.*", "FILES", true},        // an empty extension matches '*'
      {"FILES.*", "FILES.BBS", true},
      {"FILES.*", "FILESX", false},
      {"*.BBS", "FILES.BBS", true},
      {"*.BBS", "FILES.BB", false},
      {"F?LES.BBS", "FILES.BBS", true},  // '?' one character
      {"F?LES.BBS", "FLES.BBS", false},  //   never none
      {"FILE?", "FILE", false},
      {"*.", "README", true},  // '*.' the names without extension
      {"*.", "FILES.BBS", false},
      {"A*B*C", "AxxBxxC", true},  // stars take what they must
      {"A*B*C", "AxxBxx", false},
      {"", "X", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(dos::WildcardMatch(row.pattern, row.name), row.matches)
        << row.pattern << " ~ " << row.name;
}

std::vector<std::string> Names(const std::vector<dos::DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(DosSearch, MasksAndCdRomOrder) {
  DriveTree tree;
  tree.WriteFile('C', "CD/files.bbs", "12345");
  tree.WriteFile('C', "CD/FILES.BBS", "1");
  tree.WriteFile('C', "CD/b.txt", "");
  tree.WriteFile('C', "CD/_x", "");
  tree.WriteFile('C', "CD/.hidden", "");
  tree.MakeDirectory('C', "CD/Sub");
  tree.WriteFile('C', "CD/bad\xFF", "");       // not UTF-8: cannot be named
  tree.WriteFile('C', "CD/\xE2\x82\xAC", "");  // the euro sign: CP437 lacks it
  tree.WriteFile('C', "CD/\xC3\xA4pfel", "");  // "äpfel" is fine
  ASSERT_EQ(symlink("nowhere", tree.HostPath('C', "CD/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.HostPath('C', "CD/pipe").c_str(), 0644), 0);

  std::vector<dos::DirectoryEntry> entries;
  ASSERT_EQ(dos::FindEntries("C:\\CD\\*.*", 0, &entries), dos::kOk);
  // Upper-cased a to z only, then byte by byte: '_' (5Fh) after 'B', 'ä'
  // (84h) after everything ASCII; exact bytes break the tie.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"b.txt", "FILES.BBS", "files.bbs",
                                                      "_x", "\x84pfel"}));
  EXPECT_EQ(entries[1].size, 1);
  EXPECT_EQ(entries[2].size, 5);
  EXPECT_EQ(entries[2].attributes & dos::kArchive, dos::kArchive);
  // The names alone are the same ordinary files in the same order: no
  // directory, dot file, pipe, dangling link or name CP437 cannot write.
  std::vector<std::string> names;
  ASSERT_EQ(dos::FindFileNames("C:\\CD\\*.*", &names), dos::kOk);
  EXPECT_EQ(names, Names(entries));
  ASSERT_EQ(dos::FindFileNames("c:/cd/f*.bbs", &names), dos::kOk);
  EXPECT_EQ(names, (std::vector<std::string>{"FILES.BBS", "files.bbs"}));

  ASSERT_EQ(dos::FindEntries("C:\\CD\\*.*", dos::kDirectory, &entries), dos::kOk);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"b.txt", "FILES.BBS", "files.bbs",
                                                      "Sub", "_x", "\x84pfel"}));
  EXPECT_EQ(entries[3].attributes, dos::kDirectory);
  EXPECT_EQ(entries[3].size, 0);

  ASSERT_EQ(dos::FindEntries("C:\\CD\\*.*", dos::kAnyFile, &entries), dos::kOk);
  EXPECT_EQ(Names(entries).front(), ".hidden");
  EXPECT_EQ(entries.size(), 8u);  // the pipe as a system entry, the dangling link not

  ASSERT_EQ(dos::FindEntries("c:/cd/files.bbs", 0, &entries), dos::kOk);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"FILES.BBS", "files.bbs"}));
  ASSERT_EQ(dos::ChangeDirectory("C:\\CD"), dos::kOk);
  ASSERT_EQ(dos::FindEntries("*.TXT", 0, &entries), dos::kOk);  // the current directory
  EXPECT_EQ(Names(entries), std::vector<std::string>{"b.txt"});
  ASSERT_EQ(dos::FindEntries("C:*.NONE", 0, &entries), dos::kOk);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(dos::FindEntries("C:\\NONE\\*.*", 0, &entries), dos::kPathNotFound);
  EXPECT_EQ(dos::FindEntries("C:\\CD\\B.TXT\\*.*", 0, &entries), dos::kPathNotFound);
  EXPECT_EQ(dos::FindEntries("Q:\\*.*", 0, &entries), dos::kInvalidDrive);
  EXPECT_EQ(dos::FindFileNames("C:\\NONE\\*.*", &names), dos::kPathNotFound);
  EXPECT_EQ(dos::FindFileNames("C:\\CD\\B.TXT\\*.*", &names), dos::kPathNotFound);
  EXPECT_EQ(dos::FindFileNames("Q:\\*.*", &names), dos::kInvalidDrive);
  dos::InjectFault(dos::Operation::kSearch, EIO);
  EXPECT_EQ(dos::FindEntries("C:\\CD\\*.*", 0, &entries), dos::kDiskReadError);
  dos::InjectFault(dos::Operation::kSearch, EIO);
  EXPECT_EQ(dos::FindFileNames("C:\\CD\\*.*", &names), dos::kDiskReadError);
}

}  // namespace
