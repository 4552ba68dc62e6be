// Starting the sysop's editor and Maximus's programs through the command
// interpreter named by COMSPEC.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The command tails, built from ToolParameters as the launcher hands them to
// RunCommand (empty when the platform starts nothing).
std::string EditorTail(std::string_view control_file);
std::string SiltTail();
std::string FbTail();
std::string MaxTail();

// Starts COMSPEC with "/C ..." tails: the tail cut to 255 characters and
// handed over cut to 126. Nothing about the result is looked at.
void RunCommand(std::string_view tail);

void EditControlFile(std::string_view name);
void RunSilt();
void RunFB();
void StartMaximusLocal();

}  // namespace shell
