// A stand-in command interpreter for the launcher's tests: appends one line
// "argc|argv[0]|argv[1]|working directory|MAXIMUS" to the file
// CALDERN_RECORD_LOG names (MAXIMUS "-" when it is not set). A compiled program, since a
// script never sees its own argv[0].
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* log = std::getenv("CALDERN_RECORD_LOG");
  if (log == nullptr) return 2;
  char directory[4096] = "";
  if (getcwd(directory, sizeof directory) == nullptr) return 2;
  std::FILE* out = std::fopen(log, "a");
  if (out == nullptr) return 2;
  const char* maximus = std::getenv("MAXIMUS");
  std::fprintf(out, "%d|%s|%s|%s|%s\n", argc, argv[0], argc > 1 ? argv[1] : "", directory,
               maximus == nullptr ? "-" : maximus);
  return std::fclose(out) == 0 ? 0 : 2;
}
