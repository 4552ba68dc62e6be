// Starting the sysop's editor and Maximus's programs through the command
// interpreter named by COMSPEC.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The command tails, built from ToolParameters as the launcher hands them to
// RunCommand (empty when the platform starts nothing).
std::string EditorTail(std::string_view control_file);
std::string SiltTail();
std::string FbTail();
std::string MaxTail();
// The FB runs after an import that made the areas given. For the Unix port
// with areas: "/C M\bin\fb -petc/max.prm" and the areas' names behind it,
// each after a blank, in as many tails, in order, as keep each within the
// 126 characters the program receives. Otherwise the one FbTail.
std::vector<std::string> FbTailsAfterImport(const std::vector<int>& areas);

// Starts COMSPEC with "/C ..." tails: the tail cut to 255 characters and
// handed over cut to 126. Nothing about the result is looked at.
void RunCommand(std::string_view tail);

void EditControlFile(std::string_view name);
void RunSilt();
// FB after an upload and at choice E (no new areas), and after an import
// with the areas it made; see FbTails for the command lines.
void RunFB();
void RunFBForNewAreas(const std::vector<int>& new_areas);
void StartMaximusLocal();

}  // namespace shell
