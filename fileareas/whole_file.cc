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
    if (int error = dos::Read(file, block, sizeof block, &got); error != dos::kOk) {
      dos::Close(file);
      return error;
    }
    if (got == 0) break;
    bytes->append(block, got);
  }
  return dos::Close(file);
}

}  // namespace fileareas
