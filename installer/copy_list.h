// Which delivered files go into MaxDir for which platform, and where each
// stands in the delivery directory.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace installer {

// The files delivered for a platform, in the order they are copied, each
// with the directory below MaxDir it goes into in front of its name
// (bin\caldern for the Unix port). The platform is compared exactly,
// letter case included; any value but "OS2", "DOS" and "UNX" copies nothing.
std::span<const std::string_view> CopyListFor(std::string_view platform);

// The name under which a file of the copy list stands in the current
// directory, spelled as the host spells it: the listed name itself, or, for
// a program (".EXE", ".COM", ".BAT"), the name without its extension, as
// caldern-comspec finds programs (both case-insensitive). The listed name
// when neither is there, so that the copy finds no source.
std::string DeliveredName(std::string_view listed_name);

}  // namespace installer
