/*
 * Builds a throwaway directory tree that stands in for DOS drives and registers it with
 * platform::dos for as long as the object lives. The constructor makes one directory per letter,
 * resets the drive layer, hands it the table from DrivesSpec() and selects the first letter; the
 * destructor resets that layer again before deleting the tree. The file helpers go straight to the
 * host through HostPath(), past the DOS layer. The drive table is process-wide state, so a second
 * tree alive at once replaces the first one's drives.
 */
#include "tests/support/drive_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"

namespace test_support {
namespace fs = std::filesystem;

DriveTree::DriveTree(std::string_view letters) : letters_(letters) {
  std::string pattern = (fs::temp_directory_path() / "caldern-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so `pattern` holds the real directory name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  top_ = pattern;
  for (char letter : letters_) fs::create_directories(Root(letter));
  std::string error;
  platform::dos::Reset();
  if (!platform::dos::ConfigureDrives(DrivesSpec(), &error))
    ADD_FAILURE() << "drive table refused: " << error;
  if (!letters_.empty()) platform::dos::SelectDrive(letters_[0]);
}

DriveTree::~DriveTree() {
  platform::dos::ClearFaults();
  platform::dos::Reset();
  // The error_code overload keeps a failed removal from throwing out of a destructor, which would
  // terminate the test run.
  std::error_code ignored;
  fs::remove_all(top_, ignored);
}

std::string DriveTree::Root(char letter) const {
  return top_ + "/drive-" + static_cast<char>(std::toupper(letter));
}

std::string DriveTree::HostPath(char letter, std::string_view relative) const {
  return Root(letter) + "/" + std::string(relative);
}

void DriveTree::MakeDirectory(char letter, std::string_view relative) const {
  fs::create_directories(HostPath(letter, relative));
}

void DriveTree::WriteFile(char letter, std::string_view relative,
                          std::string_view bytes) const {
  fs::path path = HostPath(letter, relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DriveTree::ReadFile(char letter, std::string_view relative) const {
  // A file that cannot be opened reads as an empty string; Exists() tells it from an empty file.
  std::ifstream in(HostPath(letter, relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool DriveTree::Exists(char letter, std::string_view relative) const {
  return fs::exists(HostPath(letter, relative));
}

std::string DriveTree::DrivesSpec() const {
  // With letters "cf" and top /tmp/t this gives "C=/tmp/t/drive-C;F=/tmp/t/drive-F".
  std::string table_text;
  for (char letter : letters_) {
    if (!table_text.empty()) table_text += ';';
    table_text += static_cast<char>(std::toupper(letter));
    table_text += '=';
    table_text += Root(letter);
  }
  return table_text;
}

}  // namespace test_support
