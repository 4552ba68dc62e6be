/*
 * Walks the lists in the given order and remembers where each name first appeared; a later list
 * that repeats it gets a finding under its own path, pointing back to that first place.
 */
#include "areas/duplicate_names.h"

#include <set>

#include "platform/text/cp437.h"

namespace areas {

namespace {

constexpr size_t kNameLimit = 12;

struct Place {
  const AreaList* list;
  size_t line;
};

}  // namespace

std::map<std::string, std::vector<Finding>> DuplicateFindings(
    const std::vector<AreaList>& lists) {
  std::map<std::string, Place> first;
  std::map<std::string, std::vector<Finding>> findings;
  std::set<std::string> lists_done;
  for (const AreaList& list : lists) {
    // Without this, two areas sharing one list would report its names as duplicates of themselves.
    if (!lists_done.insert(list.list_path).second) continue;
    for (const ListedName& listed : list.names) {
      const std::string key =
          platform::cp437::UpperAscii(listed.name.substr(0, kNameLimit));
      const auto [at, fresh] = first.try_emplace(key, Place{&list, listed.line});
      // try_emplace keeps the first place, so a third list also points there; repeats within one
      // list are passed over.
      if (fresh || at->second.list == &list) continue;
      findings[list.list_path].push_back(
          {listed.line, "\"" + listed.name + "\" steht auch in Area " +
                            at->second.list->area + " (" + at->second.list->list_path +
                            ":" + std::to_string(at->second.line) + ")"});
    }
  }
  return findings;
}

}  // namespace areas
