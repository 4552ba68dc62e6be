// Reading text files: the old runtime's ReadLn, with every line end a
// sysop's files have.
//
// A line ends at CR LF, at CR alone or at LF alone (a Linux sysop's control
// files and lists are LF files, a DOS editor's CR LF ones), 1Ah ends the
// file wherever it stands, and a line longer than the field keeps its
// leading characters while the rest is read over. The file is read in
// blocks, so a line of a megabyte costs no more memory than a short one. A
// block is cut after its first end mark when it is read, so that a line is
// then taken a stretch at a time up to its line end (memchr), not byte by
// byte: the upload's look-up reads all of filearea.ctl, some hundred
// thousand lines on a BBS with many CD-ROMs.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/dos/dos.h"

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
  reader.next_cr = reader.next_lf = -1;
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

// The offset of the next CR or LF at or after the reader's position in its
// block, or the block's size when there is none. Where the next CR and the
// next LF lie is kept from line to line: a LF file has no CR, and looking
// for one afresh at every line would read the rest of the block each time.
size_t NextLineEnd(TextReader& reader) {
  const auto find = [&](char c) -> long {
    const char* begin = reader.buffer.data() + reader.position;
    const size_t left = reader.buffer.size() - reader.position;
    const void* at = std::memchr(begin, c, left);
    return static_cast<long>(at == nullptr
                                 ? reader.buffer.size()
                                 : static_cast<const char*>(at) - reader.buffer.data());
  };
  const long position = static_cast<long>(reader.position);
  if (reader.next_cr < position) reader.next_cr = find('\r');
  if (reader.next_lf < position) reader.next_lf = find('\n');
  return static_cast<size_t>(std::min(reader.next_cr, reader.next_lf));
}

// Steps over the line end at the reader's position: CR LF as one, also when
// the LF is the first byte of the next block.
void PassLineEnd(TextReader& reader) {
  const char first = reader.buffer[reader.position++];
  if (first != '\r') return;
  if (reader.position < reader.buffer.size()) {
    if (reader.buffer[reader.position] == '\n') ++reader.position;
  } else if (char c; Peek(reader, &c) && c == '\n') {
    ++reader.position;
  }
}

// The bytes of a word equal to `c`, as the top bit of each such byte: exact,
// as (x & 7F..) + 7F.. carries into no other byte.
inline uint64_t BytesEqual(uint64_t word, char c) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// How many lines a stretch of whole lines holds: every LF ends one, and
// every CR that no LF follows (a CR LF pair is one line end; the CR at the
// stretch's end ends one line whatever follows). Eight bytes at a time:
// a bulk pass counts all of a long file.
size_t CountLineEnds(std::string_view text) {
  size_t lines = 0;
  size_t at = 0;
  uint64_t counts = 0;  // eight byte-wide counters, emptied before they overflow
  int rounds = 0;
  const auto empty = [&] {
    constexpr uint64_t kEven = 0x00FF00FF00FF00FFULL;
    const uint64_t pairs = (counts & kEven) + ((counts >> 8) & kEven);
    lines += static_cast<size_t>((pairs * 0x0001000100010001ULL) >> 48);
    counts = 0;
    rounds = 0;
  };
  for (; at + 9 <= text.size(); at += 8) {
    uint64_t word, next;
    std::memcpy(&word, text.data() + at, 8);
    std::memcpy(&next, text.data() + at + 1, 8);  // each byte's follower
    const uint64_t cr_alone = BytesEqual(word, '\r') & ~BytesEqual(next, '\n');
    counts += (BytesEqual(word, '\n') >> 7) + (cr_alone >> 7);
    if (++rounds == 127) empty();
  }
  empty();
  for (; at < text.size(); ++at)
    lines += text[at] == '\n' ||
             (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
  return lines;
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
    const size_t end = NextLineEnd(reader);
    const bool found = end < reader.buffer.size();
    // An end mark can only be the block's last byte, after any line end in it.
    const bool mark = !found && reader.buffer.back() == kEndMark;
    const size_t taken = end - reader.position - mark;
    if (line->size() < limit) line->append(begin, std::min(taken, limit - line->size()));
    reader.position += taken;
    if (mark) {
      reader.end_of_data = true;
      break;
    }
    if (!found) continue;  // the line goes on in the next block
    PassLineEnd(reader);
    break;
  }
  return reader.pending_error;
}

int ReadTextLineView(TextReader& reader, size_t limit, std::string_view* line) {
  if (reader.file.fd >= 0 && Fill(reader)) {
    const size_t end = NextLineEnd(reader);
    // A line whose line end and following byte are both in the block is
    // shown where it lies; any other goes through the copying read.
    if (end + 1 < reader.buffer.size()) {
      const size_t taken = end - reader.position;
      *line = std::string_view(reader.buffer.data() + reader.position,
                               std::min(taken, limit));
      reader.position = end;
      PassLineEnd(reader);
      return kOk;
    }
  }
  int code = ReadTextLine(reader, limit, &reader.line);
  *line = reader.line;
  return code;
}

size_t SkipTextLinesWithout(TextReader& reader, std::string_view text) {
  if (reader.end_of_data || reader.pending_error != kOk || text.empty()) return 0;
  const std::string_view ahead = std::string_view(reader.buffer).substr(reader.position);
  const size_t first = ahead.find(text);
  if (first == 0) return 0;
  // The last line end before the first occurrence ends the last line passed
  // over.
  size_t end =
      ahead.find_last_of("\r\n", first == std::string_view::npos ? first : first - 1);
  // A CR that ends the block may have its LF in the next one: the line
  // before it is the last one passed over.
  if (end != std::string_view::npos && end + 1 == ahead.size() && ahead[end] == '\r')
    end = end == 0 ? std::string_view::npos : ahead.find_last_of("\r\n", end - 1);
  if (end == std::string_view::npos) return 0;
  // Every LF ends a line, and every CR that no LF follows: a CR LF pair is
  // one line end. The CR at the stretch's end ends one line whatever follows.
  const size_t lines = CountLineEnds(ahead.substr(0, end + 1));
  reader.position += end;
  PassLineEnd(reader);
  return lines;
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
