/*
 * Joins the description read from standard input with the name given and prints the resulting list
 * entry; normal output begins only once a description text has been found.
 */
#include "areas/describe_command.h"

#include "areas/archive_description.h"
#include "fileareas/list_entry.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
using namespace platform::literals;

int RunDescribe(const Invocation& invocation, Output* output) {
  std::string name;
  // A name that does not convert to CP437 is used as typed.
  if (!platform::cp437::FromUtf8(invocation.words[0], &name)) name = invocation.words[0];
  ArchiveDescription description;
  if (int code = ReadInputDescription(&description); code != platform::dos::kOk) {
    output->err +=
        "caldern-areas: die Standardeingabe ist keine lesbare Datei (DOS-Fehler " +
        std::to_string(code) + ").\n";
    return 2;
  }
  if (description.found != DescriptionFound::kText) {
    output->err += "caldern-areas: keine Beschreibung im Archiv.\n";
    return 1;
  }
  output->out += "Beschreibung aus " + description.member + "\n";
  const std::string lines = fileareas::ListEntryText(name, description.lines);
  // CRs are dropped, so the printed lines end in LF alone.
  for (char c : lines)
    if (c != '\r') output->out += c;
  return 0;
}

}  // namespace areas
