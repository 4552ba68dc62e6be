// The area block that the CD-ROM import appends to filearea.ctl, in the
// older syntax (Area ... End Area, nine lines) or in Maximus 3's (FileArea
// ... End FileArea), every value beginning in column 26 behind a keyword
// padded to 25 columns, as Maximus's SILT reads them. Each value is cut to its field's
// limit and holds no control character, so a block always has its nine lines.
#include "fileareas/area_block.h"

#include <string>

#include "fileareas/text_fields.h"
#include "platform/process/program_end.h"

namespace fileareas {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A keyword line: nine blanks, the keyword, blanks up to column 25.
void AppendKeywordLine(std::string* out, std::string_view keyword,
                       std::string_view value) {
  constexpr size_t kValueColumn = 25;  // characters before the value
  std::string line(9, ' ');
  line += keyword;
  line.resize(kValueColumn, ' ');
  *out += line;
  *out += BlankControls(value);
  *out += kLineEnd;
}

}  // namespace

std::string FormatAreaBlock(const AreaBlock& block) {
  std::string out = "Area " + std::to_string(block.Number);
  out += kLineEnd;
  AppendKeywordLine(&out, "FileAccess", Cut(block.Access, 20));
  out += kLineEnd;
  AppendKeywordLine(&out, "FileInfo", Cut(block.Info, 255));
  AppendKeywordLine(&out, "FileList", Cut(block.ListPath, 80));
  AppendKeywordLine(&out, "Download", Cut(block.DownloadPath, 80));
  AppendKeywordLine(&out, "Upload", Cut(block.UploadPath, 255));
  out += "End Area";
  out += kLineEnd;
  out += kLineEnd;
  return out;
}

std::string FormatFileAreaBlock(const AreaBlock& block) {
  std::string out = "FileArea ";
  out += std::to_string(block.Number);
  out += kLineEnd;
  AppendKeywordLine(&out, "ACS", Cut(block.Access, 20));
  AppendKeywordLine(&out, "Desc", Cut(block.Info, 255));
  AppendKeywordLine(&out, "Download", Cut(block.DownloadPath, 80));
  AppendKeywordLine(&out, "Upload", Cut(block.UploadPath, 255));
  AppendKeywordLine(&out, "FileList", Cut(block.ListPath, 80));
  // A CD-ROM area: always taken as present, staged, never checked for new
  // files, and left out of FB -s.
  AppendKeywordLine(&out, "Type", "CD");
  out += "End FileArea";
  out += kLineEnd;
  out += kLineEnd;
  return out;
}

bool RemoveCommentMarks(std::string* value) {
  const size_t before = value->size();
  std::erase_if(*value, [](char c) { return c == '%' || c == ';'; });
  return value->size() != before;
}

// One write for the whole block: a program ended in the middle of an import
// leaves filearea.ctl with whole blocks only.
void WriteAreaBlock(platform::dos::File& file_area_ctl, const AreaBlock& block,
                    AreaSyntax syntax) {
  const std::string text = syntax == AreaSyntax::kFileArea ? FormatFileAreaBlock(block)
                                                           : FormatAreaBlock(block);
  if (int code = platform::dos::AppendBlock(file_area_ctl, text);
      code != platform::dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Write", file_area_ctl.path));
}

}  // namespace fileareas
