// A scoped temporary drive tree for tests: a host directory per drive letter
// under one temporary directory, configured as the DOS drive table, removed
// again at the end of the test.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

class DriveTree {
 public:
  // Drive letters to create, e.g. "CF". The first is the start drive; its
  // root is made the current directory of every drive.
  explicit DriveTree(std::string_view letters = "C");
  ~DriveTree();
  DriveTree(const DriveTree&) = delete;
  DriveTree& operator=(const DriveTree&) = delete;

  // The host root of a drive.
  std::string Root(char letter) const;
  // The host path of a DOS-style relative path on a drive ("MAX/FILEAREA.CTL").
  std::string HostPath(char letter, std::string_view relative) const;
  // Files and directories, made directly on the host.
  void MakeDirectory(char letter, std::string_view relative) const;
  void WriteFile(char letter, std::string_view relative, std::string_view bytes) const;
  std::string ReadFile(char letter, std::string_view relative) const;
  bool Exists(char letter, std::string_view relative) const;
  // The CALDERN_DRIVES value describing this tree.
  std::string DrivesSpec() const;
  const std::string& Top() const { return top_; }

 private:
  std::string top_;
  std::string letters_;
};

}  // namespace test_support
