/*
 * Cuts the interpreter's command line into switch, program word and tail, with blanks and tabs as
 * the only separators.
 */
#include "comspec/command_line.h"

namespace comspec {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

}  // namespace

// *command is written only on success; a bare "/C" succeeds and gives an empty command.
bool CommandAfterSwitch(std::string_view line, std::string* command) {
  line = SkipBlanks(line);
  if (line.size() < 2 || line[0] != '/' || (line[1] != 'C' && line[1] != 'c'))
    return false;
  *command = std::string(SkipBlanks(line.substr(2)));
  return true;
}

std::vector<std::string> SplitWords(std::string_view command) {
  std::vector<std::string> words;
  // Blanks are skipped before each test for emptiness, so trailing ones yield no empty word and
  // every pass removes at least one character.
  for (command = SkipBlanks(command); !command.empty(); command = SkipBlanks(command)) {
    size_t end = 0;
    while (end < command.size() && !IsBlank(command[end])) ++end;
    words.emplace_back(command.substr(0, end));
    command.remove_prefix(end);
  }
  return words;
}

std::string TailAfterFirstWord(std::string_view command) {
  command = SkipBlanks(command);
  while (!command.empty() && !IsBlank(command.front())) command.remove_prefix(1);
  return std::string(SkipBlanks(command));
}

}  // namespace comspec
