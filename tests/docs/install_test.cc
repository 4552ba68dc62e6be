// Installation: `cmake --install` into a temporary prefix puts the three
// programs and their manual pages in place, and the programs run from
// there; CPack builds a Debian package of the same files and their
// documentation, which lintian finds clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docs/child_process.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;
using docs_test::ReadWhole;
using docs_test::RunChild;
using docs_test::ScratchDirectory;

const fs::path kBuildDirectory = fs::path(CALDERN_BIN_DIR).parent_path();
const fs::path kSourceDirectory = CALDERN_SOURCE_DIR;
const std::vector<std::string> kPrograms = {"caldern", "caldinst", "caldern-comspec",
                                            "caldern-areas"};

bool IsExecutable(const fs::path& path) {
  return fs::is_regular_file(path) &&
         (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// One installation for the suite; each test looks at it.
class InstallTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new ScratchDirectory;
    install_ = RunChild({"cmake", "--install", kBuildDirectory.string(), "--prefix",
                         prefix_->path().string()});
  }
  static void TearDownTestSuite() { delete prefix_; }
  void SetUp() override {
    ASSERT_FALSE(prefix_->path().empty());
    ASSERT_EQ(install_.status, 0) << install_.out << install_.err;
  }
  static fs::path Installed(const std::string& relative) {
    return prefix_->path() / relative;
  }

  static inline ScratchDirectory* prefix_ = nullptr;
  static inline docs_test::ChildResult install_;
};

TEST_F(InstallTest, PutsTheProgramsAndManualPagesInPlace) {
  for (const std::string& program : kPrograms) {
    EXPECT_TRUE(IsExecutable(Installed("bin/" + program))) << program;
    // As written: compressing is the package step's.
    const fs::path page = Installed("share/man/man1/" + program + ".1");
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    EXPECT_EQ(ReadWhole(page), ReadWhole(kSourceDirectory / "man" / (program + ".1")));
  }
}

TEST_F(InstallTest, TheInstalledProgramsRun) {
  // caldern-comspec runs a Linux program found on PATH, as COMMAND.COM /C did,
  // and passes its status on.
  auto echo = RunChild({Installed("bin/caldern-comspec").string(), "/C echo Hallo Welt"});
  EXPECT_EQ(echo.status, 0) << echo.err;
  EXPECT_EQ(echo.out, "Hallo Welt\n");
  auto failing = RunChild({Installed("bin/caldern-comspec").string(), "/C false"});
  EXPECT_EQ(failing.status, 1);
  // Without the switch it says how it is called.
  auto usage = RunChild({Installed("bin/caldern-comspec").string(), "echo"});
  EXPECT_EQ(usage.status, 1);
  EXPECT_NE(usage.err.find("/C"), std::string::npos) << usage.err;

  // CALDERN and CALDINST need a terminal: without one they say so and end
  // with a failure status instead of drawing into a file.
  for (const char* program : {"caldern", "caldinst"}) {
    auto result = RunChild({Installed(std::string("bin/") + program).string()});
    EXPECT_NE(result.status, 0) << program;
    EXPECT_NE(result.err, "") << program;
    EXPECT_EQ(result.out, "") << program;
  }
}

TEST_F(InstallTest, InstalledCaldernStartsSiltThroughInstalledInterpreter) {
  // The installed demo laid out for the installed programs: P: is the
  // prefix's bin/.
  ScratchDirectory demo;
  auto setup = RunChild({Installed("share/caldern/demo/setup-demo").string(),
                         prefix_->path().string(), demo.path().string()});
  ASSERT_EQ(setup.status, 0) << setup.err;
  test_support::PtyOptions options;
  options.program = Installed("bin/caldern").string();
  auto settings = docs_test::ParseSettings(setup.out);
  options.environment = {{"CALDERN_DRIVES", settings["CALDERN_DRIVES"]},
                         {"COMSPEC", settings["COMSPEC"]}};
  options.directory = (demo.path() / "disk" / "MAX").string();
  test_support::PtySession session(options);
  ASSERT_TRUE(session.Started()) << session.StartError();

  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  session.SendKeys("9");
  ASSERT_TRUE(session.WaitForText("SILT, der Übersetzer")) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("<ENTER> für weiter...")) << session.ScreenText();
  session.SendKeys("\r");
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  session.SendKeys("0");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  EXPECT_TRUE(session.ExitedWith(0)) << session.WaitStatus();
}

// One Debian package for the suite, built by CPack from the build tree and
// unpacked; each test looks at it.
class DebianPackage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"}) {
      if (RunChild({"sh", "-c", std::string("command -v ") + tool}).status != 0) {
        missing_ = std::string(tool) + " is not installed";
        return;
      }
    }
    output_ = new ScratchDirectory;
    built_ = RunChild({"cpack", "-G", "DEB", "--config",
                       (kBuildDirectory / "CPackConfig.cmake").string(), "-B",
                       output_->path().string()});
    for (const auto& entry : fs::directory_iterator(output_->path()))
      if (entry.path().extension() == ".deb") package_ = entry.path();
    if (!package_.empty())
      RunChild(
          {"dpkg-deb", "-x", package_.string(), (output_->path() / "root").string()});
  }
  static void TearDownTestSuite() {
    delete output_;
    output_ = nullptr;
  }
  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << missing_;
    ASSERT_EQ(built_.status, 0) << built_.out << built_.err;
    ASSERT_FALSE(package_.empty()) << built_.out;
  }
  static fs::path Unpacked(const std::string& relative) {
    return output_->path() / "root" / relative;
  }
  static std::string Field(const std::string& name) {
    auto field = RunChild({"dpkg-deb", "--field", package_.string(), name});
    return field.out.substr(0, field.out.find('\n'));
  }

  static inline std::string missing_;
  static inline ScratchDirectory* output_ = nullptr;
  static inline docs_test::ChildResult built_;
  static inline fs::path package_;
};

TEST_F(DebianPackage, HoldsTheProgramsManualPagesAndDocumentation) {
  auto contents = RunChild({"dpkg-deb", "--contents", package_.string()});
  ASSERT_EQ(contents.status, 0) << contents.err;
  for (const std::string& program : kPrograms) {
    EXPECT_NE(contents.out.find("./usr/bin/" + program + "\n"), std::string::npos)
        << program << " is not in the package:\n"
        << contents.out;
    EXPECT_NE(contents.out.find("./usr/share/man/man1/" + program + ".1.gz\n"),
              std::string::npos)
        << program << ".1.gz is not in the package:\n"
        << contents.out;
    // Compressed by the package step, as man reads them; unpacked, the page
    // as written.
    const auto unpacked = RunChild(
        {"gzip", "-dc", Unpacked("usr/share/man/man1/" + program + ".1.gz").string()});
    EXPECT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_EQ(unpacked.out, ReadWhole(kSourceDirectory / "man" / (program + ".1")));
  }
  // The documentation: copyright, changelog, README; the demo BBS beside
  // it as in the source tree, its scripts and stand-ins executable, so that
  // run-demo lays it out and starts it.
  const std::string doc = "usr/share/doc/caldern/";
  for (const char* file : {"copyright", "changelog.gz", "README.md"})
    EXPECT_TRUE(fs::is_regular_file(Unpacked(doc + file))) << file;
  const std::string demo = "usr/share/caldern/demo/";
  for (const char* file : {"disk/MAX/max.ctl", "cdrom/flsearch.ctl", "floppy/TIPPS.TXT"})
    EXPECT_TRUE(fs::is_regular_file(Unpacked(demo + file))) << file;
  EXPECT_EQ(ReadWhole(Unpacked(demo + "disk/MAX/filearea.ctl")),
            ReadWhole(kSourceDirectory / "demo/disk/MAX/filearea.ctl"));
  for (const char* script :
       {"run-demo", "setup-demo", "standin", "standin-unx", "disk/MAX/SILT.EXE"})
    EXPECT_NE(fs::status(Unpacked(demo + script)).permissions() & fs::perms::owner_exec,
              fs::perms::none)
        << script;
  // What the package says of itself; its library dependencies depend on
  // how the programs are linked, so they are left to dpkg-shlibdeps.
  EXPECT_EQ(Field("Package"), "caldern");
  EXPECT_EQ(Field("Recommends"), "dosbox");
}

// The maintainer is named once: the package's field, the changelog's
// signature and the copyright's contact agree.
TEST_F(DebianPackage, OneMaintainerThroughout) {
  const std::string maintainer = Field("Maintainer");
  EXPECT_EQ(maintainer.find("localhost"), std::string::npos) << maintainer;
  auto changelog =
      RunChild({"gzip", "-dc", Unpacked("usr/share/doc/caldern/changelog.gz").string()});
  ASSERT_EQ(changelog.status, 0) << changelog.err;
  EXPECT_NE(changelog.out.find("\n -- " + maintainer + "  "), std::string::npos)
      << changelog.out;
  EXPECT_NE(ReadWhole(Unpacked("usr/share/doc/caldern/copyright"))
                .find("\nUpstream-Contact: " + maintainer + "\n"),
            std::string::npos);
}

TEST_F(DebianPackage, LintianReportsNoErrorOrWarning) {
  if (RunChild({"sh", "-c", "command -v lintian"}).status != 0)
    GTEST_SKIP() << "lintian is not installed";
  auto report = RunChild({"lintian", "--tag-display-limit", "0", package_.string()});
  std::istringstream lines(report.out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
  EXPECT_EQ(report.status, 0) << report.out << report.err;
}

}  // namespace
