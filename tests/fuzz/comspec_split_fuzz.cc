// caldern-comspec's reading of its command line: the "/C" switch, the split
// into words at blanks, the program's own tail, and each DOS path among the
// words turned into a host path.
//
// Properties: words are never empty and hold no blank or tab; joined by one
// blank they give the command with its runs of blanks made one; the tail is
// the end of the command as typed and splits into the words after the first;
// every character other than a blank or tab ends up in a word unchanged (no
// quote, ";", "$" or "`" is special); a DOS path on a drive becomes a host
// path under that drive's root that climbs out by no "..".
#include <cstdint>
#include <string>
#include <vector>

#include "comspec/arguments.h"
#include "comspec/command_line.h"
#include "platform/dos/dos.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Collapsed(std::string_view text) {
  std::string out;
  bool blank = true;  // drops leading blanks
  for (char c : text) {
    if (IsBlank(c)) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

void CheckHostArgument(const std::string& word) {
  const std::string host = comspec::HostArgument(word);
  if (!comspec::IsDosPath(word) || !platform::dos::DriveExists(word[0])) return;
  const char drive = static_cast<char>(word[0] & ~0x20);
  const std::string root = fuzz::Drives::Get().Root(drive);
  const std::string shown = fuzz::Shown(word) + " gave " + fuzz::Shown(host);
  FUZZ_REQUIRE(host.compare(0, root.size(), root) == 0 &&
                   (host.size() == root.size() || host[root.size()] == '/'),
               "a DOS path becomes a host path under its drive's root", shown);
  const std::string below = host.substr(root.size()) + "/";
  FUZZ_REQUIRE(below.find("/../") == std::string::npos,
               "a host argument climbs out by no ..", shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::string command;
  if (!comspec::CommandAfterSwitch(line, &command)) command = line;

  const std::vector<std::string> words = comspec::SplitWords(command);
  std::string joined;
  for (const std::string& word : words) {
    FUZZ_REQUIRE(!word.empty(), "no word is empty", fuzz::Shown(command));
    for (char c : word)
      FUZZ_REQUIRE(!IsBlank(c), "no word holds a blank", fuzz::Shown(command));
    if (!joined.empty()) joined.push_back(' ');
    joined += word;
  }
  FUZZ_REQUIRE(joined == Collapsed(command), "the words are the command's characters",
               fuzz::Shown(command));

  const std::string tail = comspec::TailAfterFirstWord(command);
  FUZZ_REQUIRE(tail.size() <= command.size() &&
                   command.compare(command.size() - tail.size(), tail.size(), tail) == 0,
               "the tail is the end of the command as typed", fuzz::Shown(command));
  const std::vector<std::string> rest = comspec::SplitWords(tail);
  FUZZ_REQUIRE(words.empty()
                   ? rest.empty()
                   : std::vector<std::string>(words.begin() + 1, words.end()) == rest,
               "the tail holds the words after the program", fuzz::Shown(command));

  static const bool laid = [] {
    fuzz::Drives& drives = fuzz::Drives::Get();
    drives.MakeDirectory('C', "MAX");
    drives.WriteFile('C', "MAX/menus.ctl", "");
    return true;
  }();
  (void)laid;
  fuzz::Drives::Get().FreshTable();
  for (size_t i = 0; i < words.size() && i < 16; ++i) CheckHostArgument(words[i]);
  return 0;
}
