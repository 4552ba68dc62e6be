/*
 * Sorts the argument words into an Invocation in one pass: the first word picks the command, the
 * later ones are options, option values, the drive of an import or plain words. Takes decides
 * whether the command knows an option, TakesValue whether the next word belongs to it, and
 * ValueSlot where that word is kept. What a command cannot do without is checked after the pass,
 * so options and words may come in any order. Values stay text here, with no check of numbers or
 * paths. After a failure the Invocation may be partly filled.
 */
#include "areas/invocation.h"

#include <string_view>

namespace areas {
namespace {

struct CommandWord {
  std::string_view word;
  Command command;
};
// The words are compared exactly, case included. --help and --version are not in the table because
// ParseInvocation answers them before it looks here.
constexpr CommandWord kCommands[] = {
    {"check", Command::kCheck},       {"list", Command::kList},
    {"import", Command::kImport},     {"undo", Command::kUndo},
    {"add", Command::kAdd},           {"adopt", Command::kAdopt},
    {"describe", Command::kDescribe},
};

// Which options each command takes; --par is taken by all of them.
bool Takes(Command command, std::string_view option) {
  if (option == "--par") return true;
  switch (command) {
    case Command::kCheck:
      return option == "--quiet" || option == "--area" || option == "--duplicates";
    case Command::kList:
      return option == "--tsv";
    case Command::kImport:
      return option == "--dry-run" || option == "--first" || option == "--info" ||
             option == "--access" || option == "--upload";
    case Command::kUndo:
      return option == "--dry-run";
    case Command::kAdd:
      return option == "--dry-run" || option == "--description";
    case Command::kAdopt:
      return option == "--dry-run" || option == "--area";
    // describe ends up here, as it takes no option besides --par.
    default:
      return false;
  }
}

// An option with a value has to be named here, in Takes and in ValueSlot. If it were missing here,
// ParseInvocation would treat it as a switch and set dry_run.
bool TakesValue(std::string_view option) {
  return option == "--par" || option == "--area" || option == "--first" ||
         option == "--info" || option == "--access" || option == "--upload" ||
         option == "--description";
}

// Any option not named here lands in upload, so ask only for one that TakesValue has accepted.
std::optional<std::string>* ValueSlot(Invocation* invocation, std::string_view option) {
  if (option == "--par") return &invocation->par_file;
  if (option == "--area") return &invocation->area;
  if (option == "--first") return &invocation->first;
  if (option == "--info") return &invocation->info;
  if (option == "--access") return &invocation->access;
  if (option == "--description") return &invocation->description;
  return &invocation->upload;
}

// Compares ASCII ranges, so the locale has no say and bytes above 127 are no letters.
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A drive as a letter, with or without its colon.
bool ParseDrive(std::string_view word, char* drive) {
  // "d" and "d:" both give 'D', since clearing bit 0x20 upper-cases an ASCII letter; "d:\" is too
  // long and refused. On false *drive is left as it was.
  if (word.empty() || word.size() > 2 || !IsLetter(word[0])) return false;
  if (word.size() == 2 && word[1] != ':') return false;
  *drive = static_cast<char>(word[0] & ~0x20);
  return true;
}

}  // namespace

bool ParseInvocation(const std::vector<std::string>& arguments, Invocation* invocation,
                     std::string* reason) {
  *invocation = Invocation{};
  if (arguments.empty()) {
    *reason = "kein Befehl angegeben";
    return false;
  }
  const std::string& first = arguments[0];
  // Counts only as the first word, and whatever follows is ignored. "check --help" is refused as
  // an unknown option.
  if (first == "--help" || first == "--version") {
    invocation->command = first == "--help" ? Command::kHelp : Command::kVersion;
    return true;
  }
  bool known = false;
  for (const CommandWord& entry : kCommands)
    if (first == entry.word) {
      invocation->command = entry.command;
      known = true;
    }
  if (!known) {
    *reason = "unbekannter Befehl " + first;
    return false;
  }

  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Options match as whole words, so "--first=5" is unknown. A bare "--" or a word with a single
    // dash is no option and goes on as a plain word.
    if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      if (!Takes(invocation->command, word)) {
        *reason = "unbekannte Option " + word;
        return false;
      }
      if (TakesValue(word)) {
        // The next word is the value whatever it looks like, so "--first -5" works and "--par
        // --tsv" takes "--tsv" as the file. The index moves past it, and an option given twice
        // keeps its last value.
        if (i + 1 >= arguments.size()) {
          *reason = "Wert fehlt bei " + word;
          return false;
        }
        *ValueSlot(invocation, word) = arguments[++i];
      } else if (word == "--quiet") {
        invocation->quiet = true;
      } else if (word == "--tsv") {
        invocation->tsv = true;
      } else if (word == "--duplicates") {
        invocation->duplicates = true;
      } else {
        // Only --dry-run can get here: Takes has refused unknown options, and the others are
        // handled above.
        invocation->dry_run = true;
      }
      continue;
    }
    // A drive of 0 means none seen yet. ParseDrive stands last because it writes the drive; a
    // second drive word is not parsed and ends as an unexpected argument.
    if (invocation->command == Command::kImport && invocation->drive == 0 &&
        ParseDrive(word, &invocation->drive))
      continue;
    if (invocation->command == Command::kAdd ||
        invocation->command == Command::kDescribe) {
      // The order is kept: for add the first word is the area and the rest are files.
      invocation->words.push_back(word);
      continue;
    }
    *reason = "unerwartetes Argument " + word;
    return false;
  }

  if (invocation->command == Command::kImport) {
    // Tests whether each option was given, not what it holds: --upload "" passes here.
    if (invocation->drive == 0 || !invocation->first || !invocation->info ||
        !invocation->access || !invocation->upload) {
      *reason = "import braucht LAUFWERK, --first, --info, --access und --upload";
      return false;
    }
  }
  if (invocation->command == Command::kAdd && invocation->words.size() < 2) {
    *reason = "add braucht AREA und mindestens eine DATEI";
    return false;
  }
  if (invocation->command == Command::kDescribe && invocation->words.size() != 1) {
    *reason = "describe braucht genau einen NAMEN";
    return false;
  }
  return true;
}

const char* UsageText() {
  // Some literals are split right after a \x escape because the next letter, f or c, is itself a
  // hex digit and would be read as part of the escape. Before s or g no split is needed.
  return "Aufruf: caldern-areas check [--quiet] [--area N] [--duplicates] [--par DATEI]\n"
         "       caldern-areas list [--tsv] [--par DATEI]\n"
         "       caldern-areas import LAUFWERK --first N --info TEXT --access STUFE\n"
         "                            --upload PFAD [--dry-run] [--par DATEI]\n"
         "       caldern-areas undo [--dry-run] [--par DATEI]\n"
         "       caldern-areas add AREA DATEI... [--description TEXT] [--dry-run]\n"
         "                         [--par DATEI]\n"
         "       caldern-areas adopt [--area N] [--dry-run] [--par DATEI]\n"
         "       caldern-areas describe NAME < ARCHIV\n"
         "       caldern-areas --help | --version\n"
         "\n"
         "Die Dateibereiche eines Maximus-BBS von der Shell aus, ohne Terminal und\n"
         "ohne Frage: check pr\x81"
         "ft filearea.ctl und seine Listen, wie das BBS sie\n"
         "liest; list zeigt jede Area; import legt aus den Listen einer CD-ROM neue\n"
         "Areas an wie Wahl A des Men\x81s; undo nimmt den letzten Import zur\x81"
         "ck;\n"
         "add kopiert Dateien in eine Area und tr\x84gt sie in ihre Liste ein; adopt\n"
         "tr\x84gt ein, was schon in einer Area liegt; describe zeigt die Beschreibung\n"
         "eines Archivs.\n"
         "  --help     diese Hilfe\n"
         "  --version  Name und Version\n"
         "\n"
         "Mehr in der Handbuchseite: man caldern-areas\n";
}

}  // namespace areas
