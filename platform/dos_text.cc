// Reading text files as the old runtime's ReadLn did.
//
// Only CR ends a line (a LF right after it belongs to the line end; a LF
// alone is an ordinary character), 1Ah ends the file wherever it stands,
// and a line longer than the field keeps its leading characters while the
// rest is read over. The file is read in blocks, so a line of a megabyte
// costs no more memory than a short one.
#include "platform/dos.h"

namespace platform::dos {
namespace {

constexpr size_t kBlock = 4096;
constexpr char kEndMark = 0x1A;

// The next byte, or false at the end, at an end mark or after a read error.
bool Peek(TextReader& reader, char* c) {
  if (reader.end_of_data || reader.pending_error != kOk) return false;
  if (reader.position == reader.buffer.size()) {
    reader.buffer.resize(kBlock);
    size_t got;
    int error = Read(reader.file, reader.buffer.data(), kBlock, &got);
    reader.buffer.resize(error == kOk ? got : 0);
    reader.position = 0;
    if (error != kOk) {
      reader.pending_error = error;
      return false;
    }
    if (got == 0) {
      reader.end_of_data = true;
      return false;
    }
  }
  *c = reader.buffer[reader.position];
  if (*c == kEndMark) {
    reader.end_of_data = true;
    return false;
  }
  return true;
}

}  // namespace

int OpenText(std::string_view path, TextReader* reader) {
  *reader = TextReader{};
  return OpenForReading(path, &reader->file);
}

int ReadTextLine(TextReader& reader, size_t limit, std::string* line) {
  line->clear();
  if (reader.file.fd < 0) return kInvalidHandle;
  char c;
  while (Peek(reader, &c)) {
    ++reader.position;
    if (c == '\r') {
      if (Peek(reader, &c) && c == '\n') ++reader.position;
      break;
    }
    if (line->size() < limit) line->push_back(c);
  }
  return reader.pending_error;
}

bool TextAtEnd(TextReader& reader) {
  char c;
  return !Peek(reader, &c);
}

int CloseText(TextReader& reader) {
  int error = reader.file.fd < 0 ? kInvalidHandle : Close(reader.file);
  return reader.pending_error != kOk ? reader.pending_error : error;
}

}  // namespace platform::dos
