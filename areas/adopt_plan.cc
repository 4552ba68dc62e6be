/*
 * Sorts a directory's names into those a list can gain and those passed over with a reason. It
 * works on names alone: UnlistedFiles gathers the taken names, case-folded, from the list's
 * entries and from the caller's own names, which OwnNames derives from the list's path. What is
 * left goes through Unlistable, whose empty answer means the name can be adopted.
 */
#include "areas/adopt_plan.h"

#include <set>

#include "fileareas/fb_list.h"
#include "platform/text/cp437.h"

namespace areas {
using namespace platform::literals;

namespace {

using fileareas::kFbNameLength;

std::string Folded(std::string_view name) {
  return platform::cp437::FoldCase(name);
}

// Why FB could not list the file under this name; empty when it can.
std::string Unlistable(const std::string& name, fileareas::BbsPlatform platform) {
  // Unsigned, because a CP437 letter such as 0x84 is negative where char is signed and would pass
  // for a control byte.
  for (char c : name)
    if (static_cast<unsigned char>(c) <= ' ')
      return "Leer- oder Steuerzeichen im Namen: die Zeile der Liste trüge ihn nicht"_cp;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (first == '-' || first >= 127)
    return "FB übergeht eine Zeile, die mit diesem Zeichen beginnt"_cp;
  // A name of exactly kFbNameLength still fits.
  if (name.size() > kFbNameLength)
    return "länger als 12 Zeichen: FB kürzt den Namen und findet die Datei nicht"_cp;
  if (platform == fileareas::BbsPlatform::kUnix &&
      platform::cp437::UpperAscii(name) != name)
    return "Kleinbuchstaben: die Unix-Version von FB sucht den Namen in Großbuchstaben"_cp;
  return "";
}

}  // namespace

Unlisted UnlistedFiles(const std::vector<std::string>& directory,
                       const std::vector<ListedName>& listed,
                       const std::vector<std::string>& own,
                       fileareas::BbsPlatform platform) {
  std::set<std::string> taken;
  // An entry that lies elsewhere does not claim a file of the same name in this directory.
  for (const ListedName& entry : listed)
    if (!entry.elsewhere) taken.insert(Folded(entry.name));
  for (const std::string& name : own) taken.insert(Folded(name));
  Unlisted unlisted;
  for (const std::string& name : directory) {
    // Tested before Unlistable, so a listed or own file is never reported as passed over.
    if (name.empty() || name[0] == '.' || taken.count(Folded(name)) != 0) continue;
    if (std::string reason = Unlistable(name, platform); !reason.empty())
      unlisted.passed.push_back({name, std::move(reason)});
    else
      unlisted.names.push_back(name);
  }
  return unlisted;
}

std::vector<std::string> OwnNames(const std::string& list_path) {
  const size_t slash = list_path.find_last_of("\\/");
  const std::string name =
      slash == std::string::npos ? list_path : list_path.substr(slash + 1);
  // NEW.LST gives the stem NEW, hence NEW.dat, NEW.dmp and NEW.idx; a list called FILES.BBS only
  // yields duplicates, which the caller's set absorbs.
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  std::vector<std::string> own = {name, "FILES.BBS"};
  for (const std::string& base : {stem, std::string("FILES")})
    for (const char* extension : {".dat", ".dmp", ".idx"})
      own.push_back(base + extension);
  return own;
}

}  // namespace areas
