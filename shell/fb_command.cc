// FB's command lines for the syntax filearea.ctl is written in.
#include "shell/fb_command.h"

#include "fileareas/area_blocks.h"
#include "settings/tool_parameters.h"
#include "shell/launcher.h"

namespace shell {
namespace {

// Counts the whole tail, "/C " included. RunCommand cuts a tail to the same length without a
// message, so a longer one would lose its last area names.
constexpr size_t kHandedOverLimit = 126;

bool InMaximus3Syntax() {
  fileareas::AreaSyntax syntax;
  return fileareas::FileAreaSyntaxOf(settings::ToolParameters().MaxDir + "\\filearea.ctl",
                                     &syntax) == platform::dos::kOk &&
         syntax == fileareas::AreaSyntax::kFileArea;
}

}  // namespace

std::vector<std::string> FbTails(const std::vector<int>& new_areas) {
  const settings::ToolParameterSet& parameters = settings::ToolParameters();
  // The Unix port reads Maximus 3's syntax only; its own command lines.
  if (parameters.Platform == "UNX")
    return new_areas.empty() ? std::vector<std::string>{FbTail()}
                             : FbTailsAfterImport(new_areas);
  const bool dos = parameters.Platform == "DOS";
  if (!dos && parameters.Platform != "OS2") return {};
  if (!InMaximus3Syntax()) return {FbTail()};

  const std::string& max_dir = parameters.MaxDir;
  std::string head = "/C ";
  head += max_dir;
  head += dos ? "\\FB.EXE " : "\\RUN FBP.EXE ";
  std::string end;
  // OS/2 needs the directory behind the names in every run, so the length check below counts it
  // from the start.
  if (!dos) {
    end = "/D=";
    end += max_dir;
  }
  std::vector<std::string> tails;
  std::string names;
  for (int area : new_areas) {
    std::string name = std::to_string(area);
    name += ' ';
    // With MaxDir "C:\MAX" on DOS the head has 17 characters; three-digit names take 4 each with
    // their blank, so 27 fit (125) and the 28th (129) opens a new tail.
    if (head.size() + names.size() + name.size() + end.size() > kHandedOverLimit) {
      // `names` is empty here only at the first area, so this return drops no finished tail.
      if (names.empty()) return {head + "-s " + end};  // not even one name fits
      tails.push_back(head + names + end);
      names.clear();
    }
    names += name;
  }
  if (!names.empty()) tails.push_back(head + names + end);
  if (tails.empty()) tails.push_back(head + "-s " + end);
  return tails;
}

}  // namespace shell
