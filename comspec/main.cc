// caldern-comspec, the command interpreter CALDERN starts its programs
// through (COMSPEC).
#include <string>
#include <vector>

#include "comspec/run.h"

int main(int argc, char** argv) {
  return comspec::Run(std::vector<std::string>(argv, argv + argc));
}
