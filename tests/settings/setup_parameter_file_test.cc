// Loading "CALDERN.PAR" as it stands, well formed or not.
#include <errno.h>

#include "tests/settings/setup_scene.h"

namespace {

namespace dos = platform::dos;
using setup_test::SetupScene;
using test_support::EndOf;

// The defaulted comparison lets one EXPECT_EQ check all four values together, so a mismatch shows
// the whole set and not just the first wrong field.
struct Settings {
  std::string platform, editor, max_dir, list_dir;
  bool operator==(const Settings&) const = default;
};

// GoogleTest prints a mismatch through this operator. The brackets and bars keep blanks and empty
// values visible: the second row's expected set prints as [os2| c:\edit |c:\max|].
std::ostream& operator<<(std::ostream& out, const Settings& s) {
  return out << '[' << s.platform << "|" << s.editor << "|" << s.max_dir << "|"
             << s.list_dir << ']';
}

using ParameterFile = SetupScene;

TEST_F(ParameterFile, LoadsValuesAsStored) {
  // 1 << 20 is 1,048,576 characters. The row using it expects "M" and "L" after the cut line, so
  // the rest of the long line must be skipped and not read as the next value.
  const std::string megabyte(1 << 20, 'm');
  struct Row {
    const char* comment;
    // A std::string, since one row holds NUL bytes. That row passes its length of 9, because a
    // plain literal would end at the first NUL.
    std::string bytes;
    Settings expected;
  } rows[] = {
      {"four CR LF lines",
       "OS2\r\nC:\\EDIT.EXE\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n",
       {"OS2", "C:\\EDIT.EXE", "C:\\MAX", "C:\\!MAXFILE"}},
      {"no case change, no trimming",
       "os2\r\n c:\\edit \r\nc:\\max\r\n\r\n",
       {"os2", " c:\\edit ", "c:\\max", ""}},
      {"first three characters of line 1",
       "OS2-Version\r\nE\r\nM\r\nL\r\n",
       {"OS2", "E", "M", "L"}},
      {"four LF lines, as a Linux editor writes them",
       "DOS\nC:\\EDIT\nC:\\MAX\nC:\\!MAXFILE\n",
       {"DOS", "C:\\EDIT", "C:\\MAX", "C:\\!MAXFILE"}},
      {"printf without a last line end", "DOS\nE\nM\nL", {"DOS", "E", "M", "L"}},
      {"CR alone ends a line", "DOS\rE\rM\rL", {"DOS", "E", "M", "L"}},
      {"nothing behind Ctrl-Z", "DOS\r\nE\r\n\x1AM\r\nL\r\n", {"DOS", "E", "", ""}},
      {"a last line without line end", "DOS\r\nE\r\nM\r\nL", {"DOS", "E", "M", "L"}},
      {"fewer lines leave the rest empty", "DOS\r\nE\r\n", {"DOS", "E", "", ""}},
      {"lines after the fourth are ignored",
       "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n",
       {"A", "B", "C", "D"}},
      {"an empty file", "", {"", "", "", ""}},
      {"no line end at all", "DOSXYZ", {"DOS", "", "", ""}},
      {"NUL bytes are characters",
       std::string("D\0S\r\nE\0\r\n", 9),
       {std::string("D\0S", 3), std::string("E\0", 2), "", ""}},
      {"bytes 80h-FFh are characters",
       "\x8E\xFF\x80\r\n\x84rger\r\n",
       {"\x8E\xFF\x80", "\x84rger", "", ""}},
      {"a megabyte line is cut to 255",
       "DOS\r\n" + megabyte + "\r\nM\r\nL\r\n",
       {"DOS", megabyte.substr(0, 255), "M", "L"}},
  };
  for (const Row& row : rows) {
    drives_.WriteFile('C', "CALDERN.PAR", row.bytes);
    // Without the reset, values left from the row before could pass for loaded ones, as in the
    // rows that expect empty fields.
    settings::ResetToolParameters();
    settings::LoadToolParameters();
    const settings::ToolParameterSet& p = settings::ToolParameters();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((Settings{p.Platform, p.EditorPath, p.MaxDir, p.CdListDir}), row.expected)
        << row.comment;
    EXPECT_EQ(dos::CurrentDirectory(), "C:\\") << "loading changes no directory";
  }
}

TEST_F(ParameterFile, FoundInAnyCaseAndReadOnly) {
  drives_.WriteFile('C', "caldern.par", "DOS\r\nE\r\nM\r\nL\r\n");
  ::chmod(drives_.HostPath('C', "caldern.par").c_str(), 0444);
  settings::LoadToolParameters();
  // The fourth value alone is enough: "L" arrives only if the lines before it were read too.
  EXPECT_EQ(settings::ToolParameters().CdListDir, "L");
}

TEST_F(ParameterFile, ReadErrorEndsTheProgram) {
  drives_.WriteFile('C', "CALDERN.PAR", "DOS\r\n");
  dos::InjectFault(dos::Operation::kRead, EIO);
  // The fixture has program ends thrown as exceptions; EndOf hands the caught one back for the
  // checks on status and report.
  platform::ProgramEnded ended = EndOf([] { settings::LoadToolParameters(); });
  EXPECT_EQ(ended.status, 100);
  EXPECT_EQ(ended.report, "Runtime error 100 at Read C:\\CALDERN.PAR");
}

TEST_F(ParameterFile, WrittenBytesAreFourCrLfLines) {
  drives_.MakeDirectory('C', "MAX");
  settings::ToolParameterSet& p = settings::ToolParameters();
  // p refers to the shared set, so this assignment is what WriteParameterFile writes. The empty
  // fourth value still gets its own CR LF.
  p = {"OS2", "C:\\EDIT.EXE", "C:\\MAX", ""};
  settings::WriteParameterFile("C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/CALDERN.PAR"),
            "OS2\r\nC:\\EDIT.EXE\r\nC:\\MAX\r\n\r\n");
  // Written again over an older file in another spelling: one file stays.
  drives_.WriteFile('C', "MAX/Caldern.Par", "old");
  // Only the older spelling may remain before the second write, or the last check would find the
  // first write's file.
  std::remove(drives_.HostPath('C', "MAX/CALDERN.PAR").c_str());
  settings::WriteParameterFile("C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/Caldern.Par"),
            "OS2\r\nC:\\EDIT.EXE\r\nC:\\MAX\r\n\r\n");
  EXPECT_FALSE(drives_.Exists('C', "MAX/CALDERN.PAR"));
}

}  // namespace
