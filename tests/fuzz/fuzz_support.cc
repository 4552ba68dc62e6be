/*
 * Gives the fuzz targets their shared parts. A target takes its input apart from the front, lays
 * the bytes out as files in a scratch drive tree, and compares what the code under test does with
 * plain models such as the text line splitter. One process-wide tree serves all inputs, so a
 * target clears it before laying its files. A broken property prints its message to stderr and
 * aborts.
 */
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"

namespace fuzz {
namespace fs = std::filesystem;

uint8_t Input::Byte() {
  if (bytes_.empty()) return 0;
  const uint8_t byte = static_cast<uint8_t>(bytes_.front());
  bytes_.remove_prefix(1);
  return byte;
}

int16_t Input::Int16() {
  const uint8_t high = Byte();
  // The high byte is read in its own statement, which fixes the order: FFh FEh gives -2, and a
  // lone 01h gives 256.
  return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | Byte()));
}

std::string Input::Bytes(size_t count) {
  const std::string taken(bytes_.substr(0, count));
  bytes_.remove_prefix(taken.size());
  return taken;
}

std::string Input::Until(char separator) {
  const size_t end = bytes_.find(separator);
  std::string taken(bytes_.substr(0, end));
  // With no separator left everything is taken; `end + 1` would wrap to 0 there and remove
  // nothing.
  bytes_.remove_prefix(end == std::string_view::npos ? bytes_.size() : end + 1);
  return taken;
}

std::string Input::Rest() {
  return Bytes(bytes_.size());
}

std::string Shown(std::string_view bytes) {
  std::string shown = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      shown.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    }
  }
  return shown + "\"";
}

std::vector<std::string> TextLines(std::string_view bytes, size_t limit) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(i, std::min(end - i, limit)));
    i = end + 1;
    // A CR LF pair counts as one end, but LF CR as two: "a\n\rb" gives "a", "" and "b". An end at
    // the very end of the text adds no empty line.
    if (end < bytes.size() && bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n')
      ++i;
  }
  return lines;
}

void Violated(std::string_view property, std::string_view detail) {
  std::fprintf(stderr, "property violated: %.*s\n  %.*s\n",
               static_cast<int>(property.size()), property.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

Drives& Drives::Get() {
  static Drives drives;
  return drives;
}

Drives::Drives() {
  std::string pattern = (fs::temp_directory_path() / "caldern-fuzz-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so `pattern` is the path only after this
  // call.
  if (mkdtemp(pattern.data()) == nullptr)
    Violated("a scratch directory can be made", pattern);
  top_ = pattern;
  // Removed at the end of the process; a fuzzing run killed by a crash
  // leaves it behind under the temporary directory.
  static const std::string kept = top_;
  // atexit takes a plain function, so the lambda cannot capture; `kept` is static and built before
  // the registration, hence still alive when this runs.
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(kept, ignored);
  });
  Clear();
}

void Drives::Clear() {
  for (char letter : {'C', 'F'}) {
    std::error_code ignored;
    fs::remove_all(Root(letter), ignored);
    fs::create_directories(Root(letter));
  }
  // Comes last because the drive table is set up on the directories just made.
  FreshTable();
}

void Drives::FreshTable() {
  platform::dos::ClearFaults();
  platform::dos::Reset();
  std::string error;
  if (!platform::dos::ConfigureDrives("C=" + Root('C') + ";F=" + Root('F'), &error))
    Violated("the scratch drives are accepted", error);
  platform::dos::SelectDrive('C');
}

std::string Drives::Root(char letter) const {
  return top_ + "/drive-" + letter;
}

void Drives::WriteFile(char letter, std::string_view relative,
                       std::string_view bytes) const {
  const fs::path path = Root(letter) + "/" + std::string(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Drives::ReadFile(char letter, std::string_view relative) const {
  std::ifstream in(Root(letter) + "/" + std::string(relative), std::ios::binary);
  std::ostringstream content;
  // A missing file and an empty one both come back as an empty string.
  content << in.rdbuf();
  return content.str();
}

void Drives::MakeDirectory(char letter, std::string_view relative) const {
  fs::create_directories(Root(letter) + "/" + std::string(relative));
}

}  // namespace fuzz
