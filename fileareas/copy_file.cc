// The one file copy of the file-area tools and its failure flag.
//
// The copy reads the source in blocks of 1024 bytes, as the old tools did,
// and writes each block as read. Beyond the old copy it never destroys: it
// writes a replacement beside the target and renames it over the target
// once whole, so a copy that stops short (disk full), fails or is ended by
// a signal leaves the old file (or none) and Maximus never sees half a file
// list or half an upload.
#include <array>
#include <string>

#include "fileareas/file_area_files.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/cp437.h"
#include "platform/program_end.h"

namespace fileareas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr size_t kPathLimit = 255;
constexpr size_t kBlockBytes = 1024;

bool copy_failed = false;

const std::string& CannotCopyMessage() {
  static const std::string text =
      "Kopieren unmöglich! Wahrscheinlich falsche Eingabe! <ENTER> für weiter..."_cp;
  return text;
}

const std::string& TargetFullMessage() {
  static const std::string text =
      "Ziellaufwerk voll! Unvollständige Kopie gelöscht! <ENTER> für weiter..."_cp;
  return text;
}

// A failure the copy does not handle: the source closed, the partial copy
// removed, then the run-time error report.
[[noreturn]] void AbandonCopy(dos::File& source, dos::File& target, int code,
                              const std::string& place) {
  dos::Close(source);
  dos::DiscardReplacement(target);
  platform::RuntimeError(code, place);
}

}  // namespace

bool CopyFailed() {
  return copy_failed;
}
void SetCopyFailed(bool failed) {
  copy_failed = failed;
}

void CopyFile(std::string_view source_path, std::string_view target_path) {
  const std::string source_name = Cut(source_path, kPathLimit);
  const std::string target_name = Cut(target_path, kPathLimit);

  dos::File source;
  if (dos::OpenForReading(source_name, &source) != dos::kOk) {
    ShowAndWaitForEnter(CannotCopyMessage());
    copy_failed = true;
    return;
  }
  // Creating the target would empty the source when both name one file (a
  // download into the area it comes from); the file is already where it
  // should be.
  bool same = false;
  if (dos::SameFile(source_name, target_name, &same) == dos::kOk && same) {
    dos::Close(source);
    copy_failed = false;
    return;
  }
  dos::File target;
  if (int code = dos::CreateReplacement(target_name, &target); code != dos::kOk) {
    dos::Close(source);
    platform::RuntimeError(code, platform::dos::PlaceOf("Create", target_name));
  }

  std::array<char, kBlockBytes> block;
  for (;;) {
    size_t got = 0;
    if (int code = dos::Read(source, block.data(), block.size(), &got); code != dos::kOk)
      AbandonCopy(source, target, code, platform::dos::PlaceOf("Read", source_name));
    if (got == 0) break;
    size_t put = 0;
    if (int code = dos::Write(target, block.data(), got, &put); code != dos::kOk)
      AbandonCopy(source, target, code, platform::dos::PlaceOf("Write", target_name));
    if (put < got) {
      // The disk took less than it was given: the old copy stopped here and
      // kept the short file without a word. Here the sysop is told, and the
      // short file goes, so that nothing records it as copied.
      dos::Close(source);
      dos::DiscardReplacement(target);
      ShowAndWaitForEnter(TargetFullMessage());
      copy_failed = true;
      return;
    }
  }
  const int source_closed = dos::Close(source);
  if (int code = dos::CommitReplacement(target); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", target_name));
  // The target is whole; a source that fails to close is reported all the
  // same, as every unhandled failure is.
  if (source_closed != dos::kOk)
    platform::RuntimeError(source_closed, platform::dos::PlaceOf("Close", source_name));
  copy_failed = false;
}

}  // namespace fileareas
