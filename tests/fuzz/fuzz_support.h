// What the fuzz targets share: a reader that takes the input apart into the
// pieces a target needs, the property check that aborts with the input
// shown, and a drive tree laid once per process for the targets that read
// real files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Takes an input apart from its front; what is left is the rest.
class Input {
 public:
  Input(const uint8_t* data, size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}
  bool Empty() const { return bytes_.empty(); }
  // 0 when the input is used up.
  uint8_t Byte();
  int16_t Int16();
  // Up to `count` bytes.
  std::string Bytes(size_t count);
  // Bytes up to the next `separator` (taken off, not kept) or the end.
  std::string Until(char separator);
  std::string Rest();

 private:
  std::string_view bytes_;
};

// Ends the run when a property does not hold: names the property, shows the
// value that broke it (printable, with other bytes in hex) and aborts, so
// that libFuzzer keeps the input and the corpus run fails.
[[noreturn]] void Violated(std::string_view property, std::string_view detail = "");
// The check itself; the message is only built when the property fails, so
// that a check inside a loop costs nothing.
#define FUZZ_REQUIRE(holds, ...)                 \
  do {                                           \
    if (!(holds)) ::fuzz::Violated(__VA_ARGS__); \
  } while (0)

// Bytes as a C-like literal for the messages.
std::string Shown(std::string_view bytes);

// The lines of a text file by the old runtime's rule, written from the rule
// for the targets to compare against: up to the first 1Ah, split at CR LF,
// at CR alone and at LF alone, each cut to `limit`.
std::vector<std::string> TextLines(std::string_view bytes, size_t limit);

// A drive tree under the temporary directory: drives C and F, made once per
// process and removed at its end. Clear() empties both drives and makes the
// drive table fresh (C current, every current directory the root);
// FreshTable() only makes the table fresh.
class Drives {
 public:
  static Drives& Get();
  void Clear();
  void FreshTable();
  std::string Root(char letter) const;
  void WriteFile(char letter, std::string_view relative, std::string_view bytes) const;
  std::string ReadFile(char letter, std::string_view relative) const;
  void MakeDirectory(char letter, std::string_view relative) const;

 private:
  Drives();
  std::string top_;
};

}  // namespace fuzz
