// caldern-areas adopt: what lies in an area's Download directory and no
// line of its list names, added to the list in name order with the
// description each archive carries.
#include "areas/adopt_command.h"

#include <set>

#include "areas/adopt_plan.h"
#include "areas/area_entries.h"
#include "areas/area_target.h"
#include "areas/control_file_load.h"
#include "areas/file_diff.h"
#include "areas/list_change.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// One area adopted: its lines made under the list's lock.
struct Adoption {
  const AreaTarget* target;
  std::vector<std::string> directory;
  EntryMaker entries;
  std::vector<PassedOver> passed;
  std::vector<std::string> adopted;  // as the last block made them

  std::string Block(const std::string& list_bytes) {
    const Unlisted unlisted =
        UnlistedFiles(directory, ListedNames(list_bytes), OwnNames(target->list_path),
                      fileareas::CurrentBbsPlatform());
    passed = unlisted.passed;
    adopted = unlisted.names;
    std::string block;
    for (const std::string& name : unlisted.names)
      block += entries.Entry(target->directory + name, name);
    return block;
  }
};

}  // namespace

int RunAdopt(const Invocation& invocation, Output* output) {
  std::vector<AreaOfBbs> areas;
  if (!ReadAreas(output, &areas)) return 2;
  std::vector<AreaTarget> targets;
  bool named = false;
  for (const AreaOfBbs& area : areas) {
    if (invocation.area && !SameAreaName(area.name, *invocation.area)) continue;
    named = true;
    if (!area.usable) {
      if (invocation.area) {
        output->err += "caldern-areas: " + area.reason + "\n";
        return 2;
      }
      continue;
    }
    // A disc's files are its list's business; a CD area is passed over.
    if (!area.target.cd_area) targets.push_back(area.target);
  }
  if (invocation.area && targets.empty()) {
    output->err += "caldern-areas: Area " + *invocation.area +
                   (named ? " ist eine CD-Area: adopt schreibt nichts in sie.\n"
                          : " steht nicht in " + ControlFilePath() + ".\n");
    return 2;
  }

  int status = 0;
  size_t count = 0;
  // A list that several areas share, with the same directory, is done once.
  std::set<std::string> done;
  for (const AreaTarget& target : targets) {
    if (!done.insert(target.list_path + "|" + target.directory).second) continue;
    Adoption adoption{&target, {}, {}, {}, {}};
    // The directory's ordinary files in name order; one that cannot be read
    // adopts nothing.
    if (dos::FindFileNames(target.directory + "*.*", &adoption.directory) != dos::kOk)
      continue;
    const BlockMaker make = [&adoption](const std::string& bytes) {
      return adoption.Block(bytes);
    };
    if (invocation.dry_run) {
      std::string before, after;
      if (int code = PlanListAppend(target.list_path, make, &before, &after);
          code != dos::kOk) {
        output->err += "caldern-areas: " + target.list_path +
                       " kann nicht gelesen werden (DOS-Fehler " + std::to_string(code) +
                       ").\n";
        status = 2;
        continue;
      }
      output->diff += UnifiedDiff(target.list_path, before, after);
    } else {
      std::string place;
      if (int code = AppendUnderListLock(target.list_path, make, &place);
          code != dos::kOk) {
        output->err += "caldern-areas: " + place + ": DOS-Fehler " +
                       std::to_string(code) + "; die Liste ist wie zuvor.\n";
        status = 2;
        continue;
      }
    }
    for (const PassedOver& passed : adoption.passed)
      output->err += "caldern-areas: " + target.directory + passed.name +
                     " übergangen: "_cp + passed.reason + "\n";
    output->err += adoption.entries.Notes();
    count += adoption.adopted.size();
  }
  if (!invocation.dry_run)
    output->out += std::to_string(count) +
                   (count == 1 ? " Datei aufgenommen.\n" : " Dateien aufgenommen.\n");
  return status;
}

}  // namespace areas
