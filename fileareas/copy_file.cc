// The one file copy of the file-area tools and what became of it.
//
// The first 128 KB block is read and written by the program (a file list
// is whole in it); beyond it the kernel copies the bytes itself where it
// can (copy_file_range: at the disk's speed, nothing passes through the
// program); where it will not, the copy reads and writes blocks of 128 KB,
// as cp does. The old tools'
// 1024-byte reads made a CD image cost seven times what the disk needs.
// Beyond the old copy it never destroys: it
// writes a replacement beside the target and renames it over the target
// once whole, so a copy that stops short (disk full), fails or is ended by
// a signal leaves the old file (or none) and Maximus never sees half a file
// list or half an upload.
#include "fileareas/copy_file.h"

#include <string>
#include <vector>

#include "fileareas/import_journal.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr size_t kPathLimit = 255;
constexpr size_t kBlockBytes = size_t{128} << 10;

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

}  // namespace

CopyReport CopyWhole(std::string_view source_path, std::string_view target_path) {
  const std::string source_name = Cut(source_path, kPathLimit);
  const std::string target_name = Cut(target_path, kPathLimit);

  // Each path is resolved once, by its open; the reports name the file as
  // the open took it. The files close on every way out, also when a
  // run-time error ends the copy (a partial copy removed with them).
  dos::File source;
  if (dos::OpenForReading(source_name, &source) != dos::kOk)
    return {.result = CopyResult::kSourceUnreadable};
  dos::File target;
  if (int code = dos::CreateReplacement(target_name, &target, &source); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Create", target_name));
  // The target is the source itself (a download into the area it comes
  // from): the file is already where it should be.
  if (target.fd < 0) return {.result = CopyResult::kCopied};

  // The first block is read here: a file list fits in it whole, its end is
  // found by the next read, and its checksum costs the journal nothing. A
  // larger file goes on in the kernel from there, else by blocks.
  static std::vector<char> block(kBlockBytes);
  auto read = [&](size_t at) {
    size_t got = 0;
    if (int code = dos::Read(source, block.data() + at, block.size() - at, &got);
        code != dos::kOk)
      platform::RuntimeError(code, dos::PlaceOf("Read", source));
    return got;
  };
  auto write = [&](size_t bytes) {
    size_t put = 0;
    if (int code = dos::Write(target, block.data(), bytes, &put); code != dos::kOk)
      platform::RuntimeError(code, dos::PlaceOf("Write", target));
    return put == bytes;
  };
  // The disk took less than it was given: the old copy stopped here and
  // kept the short file without a word. Here the short file goes, so that
  // nothing records it as copied.
  auto full = [&] {
    dos::Close(source);
    dos::DiscardReplacement(target);
    return CopyReport{.result = CopyResult::kTargetFull};
  };
  size_t first = read(0);
  size_t more = first > 0 && first < block.size() ? read(first) : 0;
  CopyReport copied{.result = CopyResult::kCopied};
  if (first < block.size() && more == 0) {
    copied.bytes_known = true;
    copied.size = first;
    copied.checksum = Checksum(std::string_view(block.data(), first));
  }
  if (!write(first + more)) return full();
  if (!copied.bytes_known) {
    const dos::KernelCopy kernel = dos::CopyInKernel(source, target);
    if (kernel == dos::KernelCopy::kTargetFull) return full();
    while (kernel == dos::KernelCopy::kNotTaken) {
      const size_t got = read(0);
      if (got == 0) break;
      if (!write(got)) return full();
    }
  }
  const int source_closed = dos::Close(source);
  if (int code = dos::CommitReplacement(target); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Close", target));
  // The target is whole; a source that fails to close is reported all the
  // same, as every unhandled failure is.
  if (source_closed != dos::kOk)
    platform::RuntimeError(source_closed, dos::PlaceOf("Close", source));
  return copied;
}

CopyReport CopyFile(std::string_view source_path, std::string_view target_path) {
  // What the sysop was told ("Kopieren von ... nach ... !") stands on the
  // screen before a copy that may take a while begins.
  console::Flush();
  const CopyReport report = CopyWhole(source_path, target_path);
  if (report.result == CopyResult::kSourceUnreadable)
    ShowAndWaitForEnter(CannotCopyMessage());
  else if (report.result == CopyResult::kTargetFull)
    ShowAndWaitForEnter(TargetFullMessage());
  return report;
}

}  // namespace fileareas
