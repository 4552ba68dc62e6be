// FindAreaDirectory over any filearea.ctl: Maximus's own control file, which
// the sysop edits by hand, and to which the CD-ROM import appends blocks.
//
// The input is an area number (two bytes), the file's bytes up to a byte
// FFh, then a ListPath and an UploadPath for a block appended to it.
//
// Properties: the look-up, which reads only as far as the area, finds the
// area the whole file compiles to (the first of the number's name) and
// takes its Download as compiled, resolved against MaxDir; a directory
// found is an absolute DOS path ending in a separator, without control
// characters; appending a block the import's way keeps the file before it,
// an end mark 1Ah being written over.
#include <cstdint>
#include <string>
#include <vector>

#include "fileareas/area_block.h"
#include "fileareas/area_lookup.h"
#include "fileareas/compiled_areas.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace dos = platform::dos;
using fileareas::AreaLookup;

std::string Resolved(const std::string& value) {
  if (value.size() >= 2 && value[1] == ':' &&
      ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z')))
    return value;
  if (!value.empty() && (value[0] == '\\' || value[0] == '/')) return "C:" + value;
  return "C:\\MAX\\" + value;
}

bool HasControl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

// The look-up against the whole file's compile.
void Check(const std::string& ctl, int16_t number, const std::string& shown) {
  fileareas::AreaPlace place;
  const AreaLookup result = fileareas::FindAreaDirectory(number, &place);
  const fileareas::CompiledFile compiled =
      fileareas::CompileFileAreas(ctl, fileareas::BbsPlatform::kDos);
  const fileareas::CompiledArea* area = compiled.Find(std::to_string(number));
  FUZZ_REQUIRE((result == AreaLookup::kNoArea) == (area == nullptr),
               "the look-up finds the area the whole file compiles",
               shown + " gave " + std::to_string(static_cast<int>(result)));
  if (result != AreaLookup::kFound) return;
  std::string directory =
      Resolved(area->PathValue("Download", fileareas::BbsPlatform::kDos));
  if (directory.ends_with("/\\")) directory.pop_back();
  FUZZ_REQUIRE(place.directory == directory, "the directory is the compiled Download",
               shown + " gave " + fuzz::Shown(place.directory));
  FUZZ_REQUIRE(!HasControl(place.directory) && !HasControl(place.list_path) &&
                   place.directory.size() >= 3 && place.directory[1] == ':' &&
                   (place.directory.back() == '\\' || place.directory.back() == '/'),
               "a directory found is absolute and clean", fuzz::Shown(place.directory));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const int16_t number = input.Int16();
  const std::string ctl = input.Until('\xFF');
  const std::string list_path = input.Until('\xFF');
  const std::string upload_path = input.Rest();

  fuzz::Drives& drives = fuzz::Drives::Get();
  drives.Clear();
  drives.WriteFile('C', "MAX/filearea.ctl", ctl);
  platform::headless::Start();
  platform::ThrowOnEnd();
  settings::ResetToolParameters();
  settings::ToolParameters().MaxDir = "C:\\MAX";

  const std::string shown = fuzz::Shown(ctl.substr(0, 400));
  Check(ctl, number, shown);

  // A block appended the import's way: the file before it is kept, and the
  // look-up still agrees with the whole file.
  fileareas::AreaBlock block{number, "NORMAL", "CD1\\", list_path, "F:\\", upload_path};
  dos::File file;
  FUZZ_REQUIRE(dos::OpenForAppend("C:\\MAX\\filearea.ctl", &file) == dos::kOk,
               "filearea.ctl opens for appending");
  fileareas::WriteAreaBlock(file, block);
  dos::Close(file);
  const std::string after = drives.ReadFile('C', "MAX/filearea.ctl");
  const std::string kept =
      ctl.substr(0, ctl.find('\x1A', ctl.size() > 128 ? ctl.size() - 128 : 0));
  FUZZ_REQUIRE(after.compare(0, kept.size(), kept) == 0,
               "appending keeps the file before the end mark", shown);
  Check(after, number, fuzz::Shown(after.substr(0, 400)));
  platform::SetEndHook(nullptr);
  return 0;
}
