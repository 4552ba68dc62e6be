#include "fileareas/whole_file.h"

#include "platform/dos/dos.h"

namespace fileareas {
namespace dos = platform::dos;

int ReadWholeFile(std::string_view dos_path, std::string* bytes) {
  dos::File file;
  if (int error = dos::OpenForReading(dos_path, &file); error != dos::kOk) return error;
  bytes->clear();
  char block[65536];
  for (;;) {
    size_t got = 0;
    // A read error leaves the file to its owner, which closes it.
    if (int error = dos::Read(file, block, sizeof block, &got); error != dos::kOk)
      return error;
    if (got == 0) break;
    bytes->append(block, got);
  }
  return dos::Close(file);
}

}  // namespace fileareas
