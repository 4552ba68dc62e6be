/*
 * Decides whether the terminal named by TERM can position its cursor, and words the German refusal
 * when it can't. RefusedTerminal drives the rest: it has ReadTerminfoEntry look through the search
 * directories for the compiled entry, then EntryAddressesCursor computes where the "cup" slot lies
 * in those bytes and tests it. Nothing is kept between calls, so each lookup reads the environment
 * and the files again.
 */
#include "platform/console/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/process/environment.h"

namespace platform::terminal {
namespace {

constexpr uint16_t kLegacyMagic = 0432;     // numbers of 16 bits
constexpr uint16_t kExtendedMagic = 01036;  // numbers of 32 bits
constexpr size_t kCursorAddress = 10;       // "cup" in the order of the strings
constexpr size_t kEntryLimit = 1 << 16;

// Little-endian, as every compiled entry is written.
int Short(std::string_view bytes, size_t at) {
  const auto low = static_cast<unsigned char>(bytes[at]);
  const auto high = static_cast<unsigned char>(bytes[at + 1]);
  // The signed cast turns FF FF into -1, which the checks for absent strings and negative counts
  // rely on. There is no bounds check here: the caller must make sure that at + 1 lies inside the
  // bytes.
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// Read with the plain calls, not a file stream: in the static program a
// stream brings the locale machinery, which the menu's resident set would
// carry all session for one small file.
std::optional<std::string> ReadEntryFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char block[4096];
  while (bytes.size() < kEntryLimit) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  close(fd);
  // The last block can carry the size past the limit, since the loop tests it only before each
  // read.
  if (bytes.size() > kEntryLimit) bytes.resize(kEntryLimit);
  return bytes;
}

// The directories searched, in order.
std::vector<std::string> SearchDirectories() {
  std::vector<std::string> directories;
  if (auto own = GetEnvironment("TERMINFO"); own && !own->empty())
    directories.push_back(*own);
  if (auto home = GetEnvironment("HOME"); home && !home->empty())
    directories.push_back(*home + "/.terminfo");
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo",
                                           "/usr/share/terminfo"};
  if (auto dirs = GetEnvironment("TERMINFO_DIRS"); dirs) {
    std::string_view rest = *dirs;
    for (;;) {
      const size_t colon = rest.find(':');
      const std::string_view part = rest.substr(0, colon);
      // An empty part stands for the system directories: "/a::/b" gives /a, the system three, /b,
      // and then the system three again from the line after this block. Repeats only cost further
      // failed opens.
      if (part.empty())
        directories.insert(directories.end(), system.begin(), system.end());
      else
        directories.emplace_back(part);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  directories.insert(directories.end(), system.begin(), system.end());
  return directories;
}

// What the message shows of TERM: printable ASCII, at most 40 characters.
std::string Shown(std::string_view term) {
  std::string shown;
  // Control bytes such as ESC become '?', so TERM can't send sequences through the message.
  for (char c : term.substr(0, 40)) shown += c >= 0x20 && c < 0x7F ? c : '?';
  return shown;
}

}  // namespace

bool EntryAddressesCursor(std::string_view entry) {
  constexpr size_t kHeader = 12;
  if (entry.size() < kHeader) return false;
  const int magic = Short(entry, 0) & 0xFFFF;
  if (magic != kLegacyMagic && magic != kExtendedMagic) return false;
  const int names = Short(entry, 2), booleans = Short(entry, 4),
            numbers = Short(entry, 6), strings = Short(entry, 8);
  if (names < 0 || booleans < 0 || numbers < 0 || strings < 0) return false;
  if (static_cast<size_t>(strings) <= kCursorAddress) return false;
  size_t at = kHeader + static_cast<size_t>(names) + static_cast<size_t>(booleans);
  // With names 21, booleans 38 and numbers 15, 12 + 21 + 38 = 71 is rounded up to 72. 16-bit
  // numbers add 30 and the ten strings before "cup" 20, so its offset is read at 122 and the entry
  // needs 124 bytes.
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<size_t>(numbers) * (magic == kExtendedMagic ? 4 : 2);
  at += kCursorAddress * 2;
  if (at + 2 > entry.size()) return false;
  // -1: absent, -2: cancelled.
  return Short(entry, at) >= 0;
}

std::optional<std::string> ReadTerminfoEntry(std::string_view term) {
  // The name becomes the last part of a path, so it must not lead to another directory; term[0]
  // below also needs it non-empty.
  if (term.empty() || term.find('/') != std::string_view::npos || term == "." ||
      term == "..")
    return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  const std::string letter(1, term[0]);
  const std::string hex = {kHex[first >> 4], kHex[first & 15]};
  // Entries are filed under the first letter or its hex code: "xterm" is tried as x/xterm, then
  // 78/xterm. The first file that opens ends the search, whatever it holds.
  for (const std::string& directory : SearchDirectories())
    for (const std::string& sub : {letter, hex})
      if (auto entry = ReadEntryFile(directory + "/" + sub + "/" + std::string(term)))
        return entry;
  return std::nullopt;
}

std::string RefusedTerminal(const std::optional<std::string>& term) {
  const std::string need =
      " Das Programm braucht ein Terminal, das den Cursor setzen kann "
      "(etwa xterm, die Linux-Konsole, screen oder tmux).";
  if (!term || term->empty()) return "Kein Terminal: TERM ist nicht gesetzt." + need;
  const std::string named = "Kein Terminal: TERM=" + Shown(*term);
  if (*term == "dumb") return named + " kann den Cursor nicht setzen." + need;
  // A terminal without an entry is accepted; only an entry that was found and fails the test
  // refuses it. The empty string means accepted.
  const std::optional<std::string> entry = ReadTerminfoEntry(*term);
  if (entry && !EntryAddressesCursor(*entry))
    return named + " kann den Cursor nicht setzen." + need;
  return "";
}

}  // namespace platform::terminal
