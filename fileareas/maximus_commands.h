// The command lines of Maximus's programs the menu and caldern-areas start
// (its compiler SILT, its file-base builder FB and MAX itself) as a program
// and its arguments, built from ToolParameters for the platform in force.
// Whoever starts one puts COMSPEC's "/C " before Line().
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fileareas {

struct MaximusCommand {
  std::string
      program;  // DOS path below MaxDir: "C:\MAX\FB.EXE", "C:\MAX\RUN", "C:\MAX\bin\fb"
  std::vector<std::string> arguments;
  // The DOS programs have always been handed their line with a blank at
  // its end ("C:\MAX\FB.EXE 20 21 "); the OS/2 and Unix ones without.
  bool closing_blank = false;

  // The program and its arguments, each after a blank.
  std::string Line() const;
};

// Each none when the platform line is none of DOS, OS2 and UNX.
std::optional<MaximusCommand> SiltCommand();
std::optional<MaximusCommand> FbCommand();  // FB's run after an upload, older syntax
std::optional<MaximusCommand> MaxCommand();

// The FB runs after an upload, at choice E (no areas) and after an import
// that made the areas given, in order; none when the platform starts no
// Maximus program. In the older syntax of filearea.ctl (or none, or an
// unreadable one) the one FbCommand. In Maximus 3's (any FileArea header),
// where FB without arguments builds nothing and a run over every area could
// write over the records of a disc that is not in the drive: the new areas
// by name, in as many runs as keep each line with COMSPEC's "/C " within the
// 126 characters DOS hands over; otherwise, and on DOS and OS/2 where not
// even one name fits, every area but the CD ones (-s). The Unix port reads
// Maximus 3's syntax only: "fb -petc/max.prm" and the names, or -s.
std::vector<MaximusCommand> FbCommands(const std::vector<int>& new_areas);

}  // namespace fileareas
