// CopyInstallFile: one delivered file into MaxDir.
#include "installer/copy_install_file.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "platform/process/program_end.h"

namespace installer {
namespace {

namespace dos = platform::dos;

std::array<uint8_t, kCopyBufferBytes> copy_buffer;

[[noreturn]] void CopyError(int error, std::string_view operation,
                            std::string_view path) {
  platform::RuntimeError(error, dos::PlaceOf(operation, path));
}

// The whole source, read block by block through the copy buffer.
std::string ReadWhole(dos::File& source) {
  std::string contents;
  for (;;) {
    size_t got = 0;
    if (int error = dos::Read(source, copy_buffer.data(), copy_buffer.size(), &got);
        error != dos::kOk)
      platform::RuntimeError(error, dos::PlaceOf("Read", source));
    if (got == 0) break;
    contents.append(reinterpret_cast<const char*>(copy_buffer.data()), got);
  }
  if (int error = dos::Close(source); error != dos::kOk)
    platform::RuntimeError(error, dos::PlaceOf("Close", source));
  return contents;
}

// Started in MaxDir itself, the installer copies files onto themselves;
// emptying the destination first would destroy the source. Names cannot tell
// (case variants, "." and "..", other drives mapped onto one host directory),
// the device and inode of the open files can. A destination that cannot be
// opened is no source that can.
bool IsOneFile(const dos::File& source, std::string_view destination) {
  dos::File existing;
  bool same = false;
  return dos::OpenForReading(destination, &existing) == dos::kOk &&
         dos::SameFile(source, existing, &same) == dos::kOk && same;
}

}  // namespace

InstallCopy CopyInstallFile(std::string_view source, std::string_view destination) {
  // Opening for writing too is what keeps a read-only source out of the copy.
  dos::File file;
  if (int error = dos::OpenReadWrite(source, &file); error != dos::kOk)
    return error == dos::kFileNotFound || error == dos::kPathNotFound
               ? InstallCopy::kMissing
               : InstallCopy::kNotOpened;
  if (IsOneFile(file, destination)) return InstallCopy::kCopied;
  // The run bit is the one attribute carried over: the sysop starts the
  // copied program in MaxDir by its name.
  bool executable = false;
  if (int error = dos::IsExecutable(file, &executable); error != dos::kOk)
    platform::RuntimeError(error, dos::PlaceOf("Stat", file));
  const std::string contents = ReadWhole(file);
  // A disk that fills up leaves the earlier destination in place instead of
  // a cut-off program reported as installed.
  if (int error = dos::ReplaceFile(destination, contents); error != dos::kOk)
    CopyError(error, "Copy to", destination);
  if (int error = dos::SetExecutable(destination, executable); error != dos::kOk)
    CopyError(error, "Chmod", destination);
  return InstallCopy::kCopied;
}

}  // namespace installer
