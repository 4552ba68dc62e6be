// CopyInstallFile: one delivered file into MaxDir.
#include <array>
#include <cstdint>
#include <string>

#include "installer/caldinst.h"
#include "platform/dos/dos.h"
#include "platform/exec/program_end.h"

namespace installer {
namespace {

namespace dos = platform::dos;

std::array<uint8_t, kCopyBufferBytes> copy_buffer;

[[noreturn]] void CopyError(int error, std::string_view operation,
                            std::string_view path) {
  platform::RuntimeError(error, dos::PlaceOf(operation, path));
}

// The whole source, read block by block through the copy buffer. The file
// is closed on every way out, also when a read error ends the program.
std::string ReadWhole(dos::File& source) {
  std::string contents;
  for (;;) {
    size_t got = 0;
    if (int error = dos::Read(source, copy_buffer.data(), copy_buffer.size(), &got);
        error != dos::kOk) {
      dos::Close(source);
      CopyError(error, "Read", source.path);
    }
    if (got == 0) break;
    contents.append(reinterpret_cast<const char*>(copy_buffer.data()), got);
  }
  if (int error = dos::Close(source); error != dos::kOk)
    CopyError(error, "Close", source.path);
  return contents;
}

// Started in MaxDir itself, the installer copies files onto themselves;
// emptying the destination first would destroy the source. Names cannot tell
// (case variants, "." and "..", other drives mapped onto one host directory),
// the device and inode can.
bool IsOneFile(std::string_view source, std::string_view destination) {
  bool same = false;
  return dos::SameFile(source, destination, &same) == dos::kOk && same;
}

}  // namespace

void CopyInstallFile(std::string_view source, std::string_view destination) {
  // Opening for writing too is what keeps a read-only source out of the copy.
  dos::File file;
  if (dos::OpenReadWrite(source, &file) != dos::kOk) return;
  if (IsOneFile(source, destination)) {
    dos::Close(file);
    return;
  }
  const std::string contents = ReadWhole(file);

  bool executable = false;
  if (int error = dos::IsExecutable(source, &executable); error != dos::kOk)
    CopyError(error, "Stat", source);
  // A disk that fills up leaves the earlier destination in place instead of
  // a cut-off program reported as installed.
  if (int error = dos::ReplaceFile(destination, contents); error != dos::kOk)
    CopyError(error, "Copy to", destination);
  // The run bit is the one attribute carried over: the sysop starts the
  // copied program in MaxDir by its name.
  if (int error = dos::SetExecutable(destination, executable); error != dos::kOk)
    CopyError(error, "Chmod", destination);
}

}  // namespace installer
