/*
 * Turns one CP437 word into the UTF-8 argument a Linux program gets, trying an existing file, then
 * one that could be created, then the deepest existing directory; a word that fits none is only
 * converted.
 */
#include "comspec/arguments.h"

#include <cctype>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace comspec {
namespace {

// Where no prefix of the path exists any more, the host path is the deepest
// existing directory and the rest as typed, separators turned to '/'.
std::string HostOfMissingPath(const std::string& absolute) {
  size_t cut = absolute.size();
  std::string host;
  // For C:\NEW\SUB\A.TXT with no C:\NEW, cut goes 10, 6, 2; at 2 the prefix keeps its backslash
  // (C:\), and the rest is NEW\SUB\A.TXT. If the root fails too, host is left empty and the caller
  // falls back to the word.
  while (cut > 2) {
    cut = absolute.rfind('\\', cut - 1);
    if (cut == std::string::npos || cut < 2) return "";
    std::string prefix = cut == 2 ? absolute.substr(0, 3) : absolute.substr(0, cut);
    if (platform::dos::Resolve(prefix, &host) == platform::dos::kOk) break;
    host.clear();
  }
  if (host.empty()) return "";
  std::string rest = absolute.substr(cut + 1);
  for (char& c : rest)
    if (c == '\\') c = '/';
  if (!host.empty() && host.back() != '/') host += '/';
  return host + platform::cp437::ToUtf8(rest);
}

}  // namespace

bool IsDosPath(std::string_view word) {
  return word.size() >= 3 && std::isalpha(static_cast<unsigned char>(word[0])) &&
         word[1] == ':' && (word[2] == '\\' || word[2] == '/');
}

std::string HostArgument(std::string_view word) {
  std::string absolute;
  if (!IsDosPath(word) || !platform::dos::DriveExists(word[0]) ||
      !platform::dos::Normalise(word, &absolute))
    return platform::cp437::ToUtf8(word);
  std::string host;
  if (platform::dos::Resolve(absolute, &host) == platform::dos::kOk) return host;
  // Tried only after Resolve, so an existing file keeps the host's spelling.
  if (platform::dos::ResolveForCreate(absolute, &host) == platform::dos::kOk) return host;
  std::string partial = HostOfMissingPath(absolute);
  return partial.empty() ? platform::cp437::ToUtf8(word) : partial;
}

}  // namespace comspec
