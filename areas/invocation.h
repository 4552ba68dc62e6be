// The command line of caldern-areas: the command word and its options, as
// a sysop types them in a shell or a cron job. Nothing here reads a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace areas {

enum class Command {
  kHelp,
  kVersion,
  kCheck,
  kList,
  kImport,
  kUndo,
  kAdd,
  kAdopt,
  kDescribe
};

struct Invocation {
  Command command = Command::kHelp;
  std::optional<std::string> par_file;  // --par FILE
  bool quiet = false;                   // check --quiet
  bool duplicates = false;              // check --duplicates
  std::optional<std::string> area;      // check, adopt --area N
  bool tsv = false;                     // list --tsv
  bool dry_run = false;                 // import, undo, add, adopt --dry-run
  // add AREA FILE... [--description TEXT]; describe NAME
  std::vector<std::string> words;
  std::optional<std::string> description;
  // import DRIVE --first N --info TEXT --access LEVEL --upload PATH
  char drive = 0;
  std::optional<std::string> first, info, access, upload;
};

// Parses the arguments after the program name. False with a reason when
// the line is not one of the usage's forms (the caller prints the usage on
// standard error and ends with status 2).
bool ParseInvocation(const std::vector<std::string>& arguments, Invocation* invocation,
                     std::string* reason);

// The usage with what the program does and its manual page (CP437), for
// --help on standard output and for a wrong line on standard error.
const char* UsageText();

}  // namespace areas
