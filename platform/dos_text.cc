// Reading text files as the old runtime's ReadLn did.
//
// Only CR ends a line (a LF right after it belongs to the line end; a LF
// alone is an ordinary character), 1Ah ends the file wherever it stands,
// and a line longer than the field keeps its leading characters while the
// rest is read over. The file is read in blocks, so a line of a megabyte
// costs no more memory than a short one. A block is cut after its first end
// mark when it is read, so that a line is then taken a stretch at a time up
// to its CR (memchr), not byte by byte: the upload's look-up reads all of
// filearea.ctl, some hundred thousand lines on a BBS with many CD-ROMs.
#include <algorithm>
#include <cstring>

#include "platform/dos.h"

namespace platform::dos {
namespace {

constexpr size_t kBlock = 16384;
constexpr char kEndMark = 0x1A;

// Reads the next block; false at the end of the host file or after a read
// error.
bool ReadBlock(TextReader& reader) {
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
  // Nothing after an end mark is ever read: the block ends with it.
  if (const void* mark = std::memchr(reader.buffer.data(), kEndMark, got))
    reader.buffer.resize(
        static_cast<size_t>(static_cast<const char*>(mark) - reader.buffer.data()) + 1);
  return true;
}

// Makes sure a byte is buffered: false at the end of the host file, at an end
// mark already met, or after a read error. Called for every line, so the
// common case stays inline.
inline bool Fill(TextReader& reader) {
  if (reader.end_of_data || reader.pending_error != kOk) return false;
  return reader.position < reader.buffer.size() || ReadBlock(reader);
}

// The next byte, or false at the end, at an end mark or after a read error.
bool Peek(TextReader& reader, char* c) {
  if (!Fill(reader)) return false;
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
  while (Fill(reader)) {
    const char* begin = reader.buffer.data() + reader.position;
    size_t left = reader.buffer.size() - reader.position;
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', left));
    // An end mark can only be the block's last byte, after any CR in it.
    const bool mark = cr == nullptr && reader.buffer.back() == kEndMark;
    const size_t taken = cr != nullptr ? static_cast<size_t>(cr - begin) : left - mark;
    if (line->size() < limit) line->append(begin, std::min(taken, limit - line->size()));
    reader.position += taken;
    if (mark) {
      reader.end_of_data = true;
      break;
    }
    if (cr == nullptr) continue;  // the line goes on in the next block
    ++reader.position;
    if (reader.position < reader.buffer.size()) {
      if (reader.buffer[reader.position] == '\n') ++reader.position;
    } else if (char c; Peek(reader, &c) && c == '\n') {
      ++reader.position;
    }
    break;
  }
  return reader.pending_error;
}

int ReadTextLineView(TextReader& reader, size_t limit, std::string_view* line) {
  if (reader.file.fd >= 0 && Fill(reader)) {
    const char* begin = reader.buffer.data() + reader.position;
    const size_t left = reader.buffer.size() - reader.position;
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', left));
    // A line whose CR and following byte are both in the block is shown
    // where it lies; any other goes through the copying read.
    if (cr != nullptr && static_cast<size_t>(cr - begin) + 1 < left) {
      const size_t taken = static_cast<size_t>(cr - begin);
      *line = std::string_view(begin, std::min(taken, limit));
      reader.position += taken + 1;
      if (cr[1] == '\n') ++reader.position;
      return kOk;
    }
  }
  int code = ReadTextLine(reader, limit, &reader.line);
  *line = reader.line;
  return code;
}

void SkipTextLinesWithout(TextReader& reader, std::string_view text) {
  if (reader.end_of_data || reader.pending_error != kOk || text.empty()) return;
  const std::string_view ahead = std::string_view(reader.buffer).substr(reader.position);
  const size_t first = ahead.find(text);
  if (first == 0) return;
  // The last CR before the first occurrence ends the last line passed over.
  size_t cr = ahead.rfind('\r', first == std::string_view::npos ? first : first - 1);
  // A CR that ends the block may have its LF in the next one: the line
  // before it is the last one passed over.
  if (cr != std::string_view::npos && cr + 1 == ahead.size())
    cr = cr == 0 ? std::string_view::npos : ahead.rfind('\r', cr - 1);
  if (cr == std::string_view::npos) return;
  size_t next = cr + 1;
  if (ahead[next] == '\n') ++next;
  reader.position += next;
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
