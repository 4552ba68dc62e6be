// A file list as FB reads it: its entries, the descriptions their
// continuation lines make, the records of a line too long for it, and how
// it finds a listed name in the directory on each platform.
#include "fileareas/fb_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fileareas {
namespace {

std::vector<std::string> Entries(const std::string& list) {
  std::vector<std::string> shown;
  for (const ListEntry& entry : ReadFileList(list).entries)
    shown.push_back(std::to_string(entry.line) + "-" + std::to_string(entry.last_line) +
                    " " + entry.lookup_name + " [" + entry.description + "]");
  return shown;
}

TEST(FbList, EntriesAndTheirContinuations) {
  struct Row {
    const char* comment;
    std::string list;
    std::vector<std::string> entries;
  } rows[] = {
      {"a sysop's list in CR LF",
       "PKZ204G.EXE  Packer\r\n             | zweite Zeile\r\n\t+dritte\r\nARJ.EXE "
       "fehlt\r\n",
       {"1-3 PKZ204G.EXE [Packer zweite Zeile dritte]", "4-4 ARJ.EXE [fehlt]"}},
      {"+NAME after an entry goes on with it; after a comment it is an entry",
       "A.ZIP eins\n+B.ZIP zwei\n--- Trenner ---\n+C.ZIP drei\n",
       {"1-2 A.ZIP [eins B.ZIP zwei]", "4-4 +C.ZIP [drei]"}},
      {"lower case, a path, a name over 12 characters",
       "readme.txt klein\nsub\\x.zip mit Pfad\nLANGERNAME1.ZIP lang\n",
       {"1-1 README.TXT [klein]", "2-2 x.zip [mit Pfad]", "3-3 LANGERNAME1. [lang]"}},
      {"a line over 1,024 bytes: its rest is a record of its own",
       "L.ZIP " + std::string(1018, 'l') + "REST.ZIP danach\n",
       {"1-1 L.ZIP [" + std::string(1018, 'l') + "]", "1-1 REST.ZIP [danach]"}},
      {"a lone CR is a byte of the line; an editor counts two",
       "A.ZIP eins\rB.ZIP\nC.ZIP drei\n",
       {"1-1 A.ZIP [eins\rB.ZIP]", "3-3 C.ZIP [drei]"}},
  };
  for (const Row& row : rows) EXPECT_EQ(Entries(row.list), row.entries) << row.comment;
  EXPECT_EQ(ReadFileList("L.ZIP " + std::string(1100, 'l') + "\n").long_lines.size(), 1u);
  const FileListReading passed = ReadFileList("-- Kopf\n  eingerückt\n\nA.ZIP\n");
  ASSERT_EQ(passed.passed.size(), 2u);
  EXPECT_EQ(passed.passed[1].line, 2);
}

TEST(FbList, TheNameFoundAsEachPlatformLooks) {
  const ListEntry readme = ReadFileList("readme.txt klein\n").entries.at(0);
  const std::vector<std::string> upper = {"README.TXT"}, lower = {"readme.txt"};
  EXPECT_TRUE(FbFindsInDirectory(readme, upper, BbsPlatform::kUnix));
  EXPECT_FALSE(FbFindsInDirectory(readme, lower, BbsPlatform::kUnix));
  EXPECT_TRUE(FbFindsInDirectory(readme, lower, BbsPlatform::kDos));
  // Type DateList: the port asks the file system, which ignores case.
  std::string found;
  EXPECT_TRUE(FbFindsInDirectory(readme, lower, BbsPlatform::kUnix, true, &found));
  EXPECT_EQ(found, "readme.txt");
  // Directory names count with their first 12 bytes.
  const ListEntry cut = ReadFileList("LANGERNAME1.ZIP\n").entries.at(0);
  EXPECT_TRUE(FbFindsInDirectory(cut, {"LANGERNAME1.ZAP"}, BbsPlatform::kUnix));
  const ListEntry wild = ReadFileList("*.ZIP alle\n").entries.at(0);
  EXPECT_TRUE(FbFindsInDirectory(wild, {"doom.zip"}, BbsPlatform::kUnix));
}

}  // namespace
}  // namespace fileareas
