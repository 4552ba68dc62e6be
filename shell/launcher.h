// Starting the sysop's editor and Maximus's programs through the command
// interpreter named by COMSPEC.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The command tails as the launcher hands them to RunCommand: "/C " and
// the command line (fileareas/maximus_commands.h); empty when the platform
// starts nothing.
std::string EditorTail(std::string_view control_file);
std::string SiltTail();
std::string FbTail();
std::string MaxTail();
// FB's tails for fileareas::FbCommands, in order.
std::vector<std::string> FbTails(const std::vector<int>& new_areas);

// Starts COMSPEC with "/C ..." tails: the tail cut to 255 characters and
// handed over cut to 126. Nothing about the result is looked at.
void RunCommand(std::string_view tail);

// The sysop's editor and SILT, started through COMSPEC as RunCommand
// does; EditControlFile opens a file of MaxDir (etc\ on the Unix port).
void EditControlFile(std::string_view name);
void RunSilt();
// FB after an upload and at choice E (no new areas), and after an import
// with the areas it made, in the runs FbTails gives.
void RunFB();
void RunFBForNewAreas(const std::vector<int>& new_areas);
void StartMaximusLocal();

}  // namespace shell
