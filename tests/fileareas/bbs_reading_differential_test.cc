// The program's reading of filearea.ctl and of the file lists, held against
// the BBS's own: seeded files of the kinds sysops' disks hold (keyword case,
// old-syntax lines, missing and stray Ends, duplicates, comments in values,
// tabs, CR LF, lone CRs, long lines, divisions, NUL and high bytes, 1Ah, no
// final newline; lists with files missing, unlisted, in lower case, with
// continuation and long lines) go through the real silt and fb and through
// the reader, and every statement, area, directory, list and offline file
// must agree.
//
// The real programs are the Unix port. For the Unix platform they read the
// files as they are, with host paths. For DOS the file goes to them as DOS
// text mode hands it over (CR LF as LF, nothing after a 1Ah) with DOS paths,
// which the port reads by dropping the drive letter; the reader reads the
// raw bytes for DOS. FB is judged on the Unix platform, where the port's
// look-up by case is the BBS's own.
//
// A failure names its seed; CALDERN_READING_SEED=N runs that seed alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fileareas/compiled_areas.h"
#include "fileareas/fb_list.h"
#include "platform/dos/dos.h"
#include "tests/docs/child_process.h"
#include "tests/fileareas/maximus_tools.h"

namespace fileareas {
namespace {

namespace fs = std::filesystem;

constexpr int kSeeds = 300;
constexpr uint16_t kDivisionBegin = 0x4000, kDivisionEnd = 0x8000;

// A small generator of its own, so that a seed gives the same files on any
// standard library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 11);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
  }

 private:
  uint64_t state_;
};

struct Generated {
  std::string ctl;                           // filearea.ctl's bytes
  std::map<std::string, std::string> files;  // host path below the top -> bytes
  std::vector<std::string> directories;      // made before the run
};

std::string Cased(Dice& dice, const std::string& word) {
  switch (dice.Below(4)) {
    case 0: {
      std::string upper = word;
      for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      return upper;
    }
    case 1: {
      std::string lower = word;
      for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      return lower;
    }
    default:
      return word;
  }
}

std::string Indent(Dice& dice) {
  return dice.Pick(std::vector<std::string>{"", "  ", "\t", "        ", " \t"});
}

// A file list for the directory `dir` (relative to the top), with the
// files that lie there.
void MakeList(Dice& dice, const std::string& dir, Generated* out) {
  std::string list;
  const int entries = dice.Below(6);
  for (int i = 0; i < entries; ++i) {
    std::string name = "F" + std::to_string(i) + (dice.OneIn(2) ? ".ZIP" : ".TXT");
    if (dice.OneIn(6)) name = "LANGERNAME" + std::to_string(i) + ".ZIP";
    switch (dice.Below(5)) {
      case 0:  // missing: offline
        break;
      case 1: {  // listed in lower case, there in upper case
        out->files[dir + "/" + name] = "x";
        for (char& c : name)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        break;
      }
      case 2: {  // there in lower case only
        std::string lower = name;
        for (char& c : lower)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        out->files[dir + "/" + lower] = "x";
        break;
      }
      default:
        out->files[dir + "/" + name] = "x";
    }
    list += name + std::string(static_cast<size_t>(1 + dice.Below(6)), ' ') + "Datei " +
            std::to_string(i);
    list += dice.OneIn(4) ? "\r\n" : "\n";
    if (dice.OneIn(4)) list += Indent(dice) + "| noch eine Zeile\n";
    if (dice.OneIn(6)) list += "+ PLUS.ZIP als Fortsetzung\n";
    if (dice.OneIn(8)) list += "--- Trenner ---\n";
    if (dice.OneIn(10)) list += "LANG.ZIP " + std::string(1100, 'l') + "\n";
    if (dice.OneIn(12)) list += "\rLONE.ZIP hinter einem CR\n";
  }
  if (dice.OneIn(4)) out->files[dir + "/UNGELIST.ZIP"] = "x";
  out->files[dir + "/files.bbs"] = list;
}

// One filearea.ctl and what it names. `top` is the host directory, `dos`
// whether paths are written the DOS way (C:\...).
Generated Generate(uint64_t seed, const std::string& top, bool dos) {
  Dice dice(seed);
  Generated out;
  const auto path = [&](const std::string& relative) {
    std::string full = top + "/" + relative;
    if (!dos) return full;
    std::string written = "C:" + full;
    for (char& c : written)
      if (c == '/') c = '\\';
    return written;
  };
  std::string& ctl = out.ctl;
  const auto end_of_line = [&]() -> std::string {
    switch (dice.Below(12)) {
      case 0:
        return "\r\n";
      case 1:
        return "\r";
      default:
        return "\n";
    }
  };
  const bool crlf_file = dice.OneIn(3);
  const auto line = [&](const std::string& text) {
    ctl += text + (crlf_file ? "\r\n" : end_of_line());
  };
  if (dice.OneIn(2)) line("% Dateibereiche von Seed " + std::to_string(seed));
  if (dice.OneIn(4))
    line("; " + std::string(static_cast<size_t>(260 + dice.Below(40)), '='));
  const int areas = 1 + dice.Below(6);
  bool division_open = false;
  for (int a = 1; a <= areas; ++a) {
    if (!division_open && dice.OneIn(6)) {
      line(Cased(dice, "FileDivisionBegin") + " " +
           (dice.OneIn(5) ? std::string("sp.iele") : std::string("spiele")) +
           " Normal  misc\\spiele Spiele");
      division_open = true;
    }
    if (dice.OneIn(10)) line(Cased(dice, "End") + " FileArea");
    if (dice.OneIn(10)) line("Area " + std::to_string(a + 50));
    std::string name = std::to_string(dice.OneIn(8) ? 1 : a);
    if (dice.OneIn(12)) name += ".x";
    line(Indent(dice) + Cased(dice, "FileArea") + Indent(dice) + " " + name);
    const std::string dir = "d" + std::to_string(a);
    const bool exists = !dice.OneIn(4);
    if (exists) {
      out.directories.push_back(dir);
      if (!dice.OneIn(4)) MakeList(dice, dir, &out);
    }
    std::vector<std::string> statements;
    statements.push_back(
        Cased(dice, "ACS") + "  " +
        dice.Pick(std::vector<std::string>{"Normal", "Disgrace", "Sysop"}));
    std::string desc = "Bereich " + std::to_string(a);
    switch (dice.Below(8)) {
      case 0:
        desc += " 100% frei";
        break;
      case 1:
        desc += "; mit Kommentar";
        break;
      case 2:
        desc += " " + std::string(static_cast<size_t>(110 + dice.Below(30)), 'W') +
                " Download " + path("dw");
        break;
      case 3:
        desc += std::string("\0 nach NUL", 10);
        break;
      case 4:
        desc += " \x84\x94\x81\xE1 \xB0\xB1\xB2";
        break;
      case 5:
        desc += " \x1A danach";
        break;
      default:
        break;
    }
    statements.push_back(Cased(dice, dice.OneIn(5) ? "Description" : "Desc") + "  " +
                         desc);
    std::string download = path(dir) + (dice.OneIn(2) ? (dos ? "\\" : "/") : "");
    switch (dice.Below(8)) {
      case 0:
        download += "  ";
        break;
      case 1:
        download += "\t";
        break;
      case 2:
        download += "   % alt";
        break;
      default:
        break;
    }
    if (!dice.OneIn(10)) statements.push_back(Cased(dice, "Download") + "  " + download);
    if (dice.OneIn(4)) {
      std::string list = path(dir) + (dos ? "\\" : "/") + "files.bbs";
      if (dice.OneIn(3)) list += dice.OneIn(2) ? "   ; alte Liste" : "\t% alt";
      statements.push_back(Cased(dice, "FileList") + "  " + list);
    }
    if (dice.OneIn(4))
      statements.push_back(
          Cased(dice, "Type") + "  " +
          dice.Pick(std::vector<std::string>{"CD", "Slow", "Slow Staged", "NoIndex",
                                             "CDROM", "DateList", "Hidden FreeTime"}));
    if (dice.OneIn(6)) statements.push_back("FileAccess  Normal");
    if (dice.OneIn(6)) statements.push_back("FileInfo    Alte Syntax");
    if (dice.OneIn(8))
      statements.push_back(Cased(dice, "Download") + "  " + path(dir + "x"));
    if (dice.OneIn(8)) statements.push_back("");
    for (const std::string& statement : statements) line(Indent(dice) + statement);
    if (!dice.OneIn(8)) line(Cased(dice, "End") + (dice.OneIn(2) ? " FileArea" : ""));
    if (division_open && dice.OneIn(3)) {
      line(Cased(dice, "FileDivisionEnd"));
      division_open = false;
    }
  }
  if (dice.OneIn(8)) line("FileDivisionEnd");
  if (dice.OneIn(5) && !ctl.empty()) ctl.pop_back();  // no final newline
  return out;
}

// The file as DOS text mode hands it to the program: CR LF as LF, nothing
// from a 1Ah on.
std::string AsDosTextMode(std::string bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
      text += bytes[i];
  return text;
}

struct SiltArea {
  std::string name, download, upload, list, desc, acs;
  uint16_t attributes = 0;
};

uint16_t Word16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The areas silt wrote to farea.dat: records of 64 bytes, their overrides
// and a heap of strings the record's words point into.
std::vector<SiltArea> CompiledBySilt(const std::string& dat) {
  std::vector<SiltArea> areas;
  for (size_t at = 4; at + 64 <= dat.size();) {
    const size_t heap = at + 64 + Word16(dat, at + 2) * 8u;
    const size_t heap_size = Word16(dat, at + 4);
    const auto text = [&](size_t field) {
      return std::string(dat.c_str() + heap + Word16(dat, at + field));
    };
    SiltArea area{
        text(10), text(12), text(14), text(16), text(18), text(8), Word16(dat, at + 32)};
    if ((area.attributes & (kDivisionBegin | kDivisionEnd)) == 0) areas.push_back(area);
    at = heap + heap_size;
  }
  return areas;
}

// The words silt calls unknown, in order.
std::vector<std::string> UnknownWords(const std::string& out) {
  std::vector<std::string> words;
  const std::string start = "Unknown statement in line ", open = "':  `", close = "'?\n";
  for (size_t at = out.find(start); at != std::string::npos;
       at = out.find(start, at + 1)) {
    const size_t word = out.find(open, at) + open.size();
    words.push_back(out.substr(word, out.find(close, word) - word));
  }
  return words;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// The port's host path of a compiled path: no drive letter, '\' as '/'.
std::string PortPath(std::string path) {
  if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

class BbsReading : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    bin_ = BuildMaximusTools(&why);
    if (bin_.empty()) GTEST_SKIP() << why;
    std::string error;
    platform::dos::Reset();
    ASSERT_TRUE(platform::dos::ConfigureDrives("C=/", &error)) << error;
  }
  void TearDown() override { platform::dos::Reset(); }

  // One seed on one platform; the findings go into the test's failures.
  void Judge(uint64_t seed, bool dos) {
    SCOPED_TRACE((dos ? "DOS seed " : "UNX seed ") + std::to_string(seed) +
                 " (rerun: CALDERN_READING_SEED=" + std::to_string(seed) + ")");
    // Short paths: a block's line holds 119 characters.
    docs_test::ScratchDirectory scratch;
    const std::string top = scratch.path().string();
    const Generated generated = Generate(seed, top, dos);
    for (const std::string& dir : generated.directories)
      fs::create_directories(top + "/" + dir);
    for (const auto& [name, bytes] : generated.files)
      std::ofstream(top + "/" + name, std::ios::binary) << bytes;
    std::ofstream(top + "/max.ctl") << MinimalMaxCtl(top);
    std::ofstream(top + "/english.ltf", std::ios::binary) << std::string(256, '\0');
    std::ofstream(top + "/filearea.ctl", std::ios::binary)
        << (dos ? AsDosTextMode(generated.ctl) : generated.ctl);

    // The file, shown with its control bytes, should anything disagree.
    std::string shown;
    for (char c : generated.ctl)
      shown += c == '\r'   ? std::string("\\r")
               : c == '\t' ? std::string("\\t")
                           : std::string(1, c);
    SCOPED_TRACE("filearea.ctl:\n" + shown);
    const BbsPlatform platform = dos ? BbsPlatform::kDos : BbsPlatform::kUnix;
    const CompiledFile ours = CompileFileAreas(generated.ctl, platform);
    // A DOS file without any FileArea header is one of the older syntax,
    // which Maximus 3's compiler does not read.
    if (ours.syntax == AreaSyntax::kArea) return;
    const docs_test::ChildResult silt =
        docs_test::RunChild({bin_ + "/silt", "max", "-x", "-u"}, top);
    ASSERT_EQ(silt.status, 0) << silt.out;

    // Every statement the compiler rejects.
    std::vector<std::string> unknown;
    size_t dots = 0, division_ends = 0;
    for (const UnreadStatement& unread : ours.unread) {
      if (unread.kind == UnreadKind::kUnknown ||
          unread.kind == UnreadKind::kUnknownType ||
          unread.kind == UnreadKind::kHeaderInBlock)
        unknown.push_back(unread.word);
      dots += unread.kind == UnreadKind::kDotInName;
      division_ends += unread.kind == UnreadKind::kDivisionEnd;
    }
    EXPECT_EQ(unknown, UnknownWords(silt.out)) << silt.out;
    EXPECT_EQ(dots, Count(silt.out, "Invalid character ('.')")) << silt.out;
    EXPECT_EQ(division_ends, Count(silt.out, "has no correspondig")) << silt.out;

    // Every area with its values as compiled. Without any, silt writes no
    // area file at all.
    if (!fs::exists(top + "/farea.dat")) {
      EXPECT_TRUE(ours.areas.empty());
      return;
    }
    const std::vector<SiltArea> theirs =
        CompiledBySilt(docs_test::ReadWhole(top + "/farea.dat"));
    ASSERT_EQ(ours.areas.size(), theirs.size()) << silt.out;
    for (size_t i = 0; i < theirs.size(); ++i) {
      const CompiledArea& area = ours.areas[i];
      SCOPED_TRACE("area " + theirs[i].name);
      EXPECT_EQ(area.name, theirs[i].name);
      // The port appends its own separator; DOS's is told apart elsewhere.
      EXPECT_EQ(area.PathValue("Download", BbsPlatform::kUnix), theirs[i].download);
      EXPECT_EQ(area.PathValue("Upload", BbsPlatform::kUnix), theirs[i].upload);
      EXPECT_EQ(area.Value("FileList"), theirs[i].list);
      EXPECT_EQ(area.Value("Desc"), theirs[i].desc);
      EXPECT_EQ(area.Value("ACS"), theirs[i].acs);
      EXPECT_EQ(area.HasType("CD"), (theirs[i].attributes & 0x0007) == 0x0007);
      EXPECT_EQ(area.Slow(), (theirs[i].attributes & 0x0001) != 0);
      // The compiler makes the Download directory of an area that is not
      // slow, where the directory above it is there.
      const std::string download =
          PortPath(area.PathValue("Download", BbsPlatform::kUnix));
      if (area.Find("Download") != nullptr && !area.Slow() && download.size() > 1) {
        const fs::path made = fs::path(download.substr(0, download.size() - 1));
        std::error_code ignored;
        if (fs::is_directory(made.parent_path(), ignored)) {
          EXPECT_TRUE(fs::is_directory(made, ignored)) << download;
        }
      }
    }
    if (!dos) JudgeLists(ours, top);
    JudgeStreaming(ours, generated.ctl, top, platform);
  }

  // The upload's streaming look-up finds for every name what the whole
  // file compiles to.
  void JudgeStreaming(const CompiledFile& ours, const std::string& bytes,
                      const std::string& top, BbsPlatform platform) {
    std::ofstream(top + "/raw.ctl", std::ios::binary) << bytes;
    std::string dos_path = "C:" + top + "/raw.ctl";
    for (char& c : dos_path)
      if (c == '/') c = '\\';
    std::vector<std::string> names = {"9999"};
    for (const CompiledArea& area : ours.areas) names.push_back(area.name);
    for (const std::string& name : names) {
      platform::dos::File file;
      ASSERT_EQ(platform::dos::OpenForReading(dos_path, &file), platform::dos::kOk);
      CompiledArea area;
      bool found = false;
      EXPECT_EQ(FindCompiledArea(file, name, platform, &area, &found),
                platform::dos::kOk);
      platform::dos::Close(file);
      const CompiledArea* expected = ours.Find(name);
      ASSERT_EQ(found, expected != nullptr) << name;
      if (!found) continue;
      EXPECT_EQ(area.first_line, expected->first_line) << name;
      EXPECT_EQ(area.last_line, expected->last_line) << name;
      EXPECT_EQ(area.ended, expected->ended) << name;
      ASSERT_EQ(area.statements.size(), expected->statements.size()) << name;
      for (size_t i = 0; i < area.statements.size(); ++i) {
        EXPECT_EQ(area.statements[i].line, expected->statements[i].line) << name;
        EXPECT_EQ(area.statements[i].value, expected->statements[i].value) << name;
        EXPECT_EQ(area.statements[i].broken, expected->statements[i].broken) << name;
      }
    }
  }

  // FB over every area: the lists it opens and the files it shows offline.
  void JudgeLists(const CompiledFile& ours, const std::string& top) {
    const docs_test::ChildResult fb =
        docs_test::RunChild({bin_ + "/fb", "-a"}, top, {"MAXIMUS=" + top + "/max.prm"});
    ASSERT_EQ(fb.status, 0) << fb.out;
    std::set<std::string> built;  // FB's own list of lists, by its .dat
    for (const CompiledArea& area : ours.areas) {
      const std::string download = area.PathValue("Download", BbsPlatform::kUnix);
      if (area.Find("Download") == nullptr || area.HasType("NoIndex")) continue;
      const std::string list = area.Value("FileList").empty() ? download + "files.bbs"
                                                              : area.Value("FileList");
      if (!built.insert(list).second)
        continue;  // a list of two areas: the last build counts
      SCOPED_TRACE("list " + list);
      const std::string dat = list.substr(0, list.rfind('.')) + ".dat";
      std::error_code ignored;
      const bool listed = fs::is_regular_file(list, ignored);
      EXPECT_EQ(fs::exists(dat, ignored), listed) << fb.out;
      if (!listed) continue;
      std::vector<std::string> names;
      if (fs::is_directory(download, ignored))
        for (const auto& entry : fs::directory_iterator(download, ignored))
          names.push_back(entry.path().filename().string());
      // 1 a file that is there, 1 and 2 one shown offline.
      std::map<std::string, uint16_t> expected;
      const FileListReading reading = ReadFileList(docs_test::ReadWhole(list));
      for (const ListEntry& entry : reading.entries) {
        if (entry.has_path) continue;
        std::string found;
        if (FbFindsInDirectory(entry, names, BbsPlatform::kUnix, area.HasType("DateList"),
                               &found))
          expected[found] = 1;
        else
          expected[entry.lookup_name] = 3;
      }
      std::map<std::string, uint16_t> indexed;
      for (const auto& [name, flags] : IndexedFiles(dat)) indexed[name] = flags & 3;
      EXPECT_EQ(indexed, expected) << fb.out;
    }
  }

  std::string bin_;
};

TEST_F(BbsReading, AgreesWithTheRealSiltAndFb) {
  if (const char* one = std::getenv("CALDERN_READING_SEED")) {
    const uint64_t seed = std::strtoull(one, nullptr, 10);
    Judge(seed, false);
    Judge(seed, true);
    return;
  }
  for (uint64_t seed = 1; seed <= kSeeds && !HasFailure(); ++seed) {
    Judge(seed, false);
    Judge(seed, true);
  }
}

}  // namespace
}  // namespace fileareas
