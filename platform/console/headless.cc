/*
 * Feeds the console scripted input and reads back what it drew. Keys, Line, Extended, Mouse and
 * MouseBurst append entries to one file-wide backend, and its Poll moves one entry at a time into
 * the console's key and mouse queues. Start must come before the scripting calls, since it empties
 * the script and zeroes the counters. CharAt, AttributeAt and RowText read the console's video
 * buffer directly, not through the backend.
 */
#include "platform/console/headless.h"

#include <deque>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/mouse_driver.h"

namespace platform::headless {
namespace {

struct Entry {
  std::string keys;
  std::vector<console::MouseReport> reports;
};

class HeadlessBackend : public console::Backend {
 public:
  void Present(const console::Frame&, bool) override { ++presentations; }
  void Poll(bool block) override {
    // The first wait with nothing queued delivers nothing: a person's next
    // key comes after the program has looked once and found none.
    if (!waited && !block) {
      waited = true;
      return;
    }
    // Reached by a blocking poll at once, but by a non-blocking one only on the second look, so a
    // program may check an empty script once without the throw.
    if (script.empty())
      throw HeadlessInputExhausted("the program asks for input after the script ended");
    Entry entry = std::move(script.front());
    script.pop_front();
    // Makes the next entry wait for an empty look of its own.
    waited = false;
    console::QueueKeys(entry.keys);
    for (const auto& report : entry.reports) console::QueueMouse(report);
  }
  void Beep() override { ++beeps; }
  void Suspend() override { ++suspensions; }
  void Resume() override {}
  void Shutdown() override {}

  std::deque<Entry> script;
  bool waited = false;
  int presentations = 0;
  int beeps = 0;
  int suspensions = 0;
};

// The backend the console is handed by Install; a test scripts it.
HeadlessBackend backend;

}  // namespace

void Start() {
  backend.script.clear();
  backend.waited = false;
  backend.presentations = backend.beeps = backend.suspensions = 0;
  console::SetMonochrome(false);
  console::Reset();
  mouse_driver::Reset();
  console::InstallBackend(&backend);
}

void Keys(std::string_view dos_bytes) {
  backend.script.push_back({std::string(dos_bytes), {}});
}

void Line(std::string_view dos_text) {
  Keys(std::string(dos_text) + "\r");
}

void Extended(uint8_t scan_code) {
  // The braced list keeps the leading zero byte, which a C string literal would end at.
  Keys(std::string{'\0', static_cast<char>(scan_code)});
}

void Mouse(int column, int row, int buttons) {
  backend.script.push_back({"", {console::MouseReport{column, row, buttons}}});
}

void MouseBurst(std::initializer_list<console::MouseReport> reports) {
  backend.script.push_back({"", std::vector<console::MouseReport>(reports)});
}

bool ScriptUsedUp() {
  // True once the last entry is handed over, even if its keys are still queued.
  return backend.script.empty();
}
int Presentations() {
  return backend.presentations;
}
int Beeps() {
  return backend.beeps;
}
int Suspensions() {
  return backend.suspensions;
}

uint8_t CharAt(int column, int row) {
  // Two bytes per cell, character first: column 3, row 2 gives (80 + 2) * 2 = 164, its attribute
  // 165.
  return console::Video()[static_cast<size_t>(
      ((row - 1) * console::kColumns + column - 1) * 2)];
}

uint8_t AttributeAt(int column, int row) {
  return console::Video()[static_cast<size_t>(
      ((row - 1) * console::kColumns + column - 1) * 2 + 1)];
}

std::string RowText(int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column)
    text.push_back(static_cast<char>(CharAt(column, row)));
  return text;
}

}  // namespace platform::headless
