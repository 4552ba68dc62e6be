// A small program on the terminal backend for its end-to-end tests: it
// shows every key it reads as its DOS byte values and the mouse pointer's
// state, so a test can see what the terminal's bytes became.
//
// Keys: "q" ends with status 0, "r" ends with a run-time error, "b" beeps,
// "w" writes a long burst of output, "x" clears the key row and starts the
// count and hash of row 4 anew, "c" runs the
// program PROBE_COMSPEC names with the tail PROBE_TAIL as a child.
// Arguments: "--no-mouse" starts without mouse modes.
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/console/mouse_driver.h"
#include "platform/console/terminal.h"
#include "platform/exec/exec.h"
#include "platform/process/environment.h"
#include "platform/process/program_end.h"

namespace console = platform::console;
namespace mouse_driver = platform::mouse_driver;

namespace {

void ShowAt(int row, const std::string& text, uint8_t attribute) {
  console::SetAttribute(attribute);
  console::GoTo(1, row);
  std::string line = text.substr(0, 79);
  line.resize(79, ' ');
  console::Write(line);
}

}  // namespace

int main(int argc, char** argv) {
  bool with_mouse = !(argc > 1 && std::strcmp(argv[1], "--no-mouse") == 0);
  console::Reset();
  std::string error;
  if (!platform::terminal::Start(with_mouse, &error)) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 1;
  }
  mouse_driver::Registers registers{0, 0, 0, 0};
  mouse_driver::Call(registers);  // reset
  registers = {1, 0, 0, 0};
  mouse_driver::Call(registers);  // show

  ShowAt(1, console::IsMonochrome() ? "Probe bereit (mono)" : "Probe bereit", 0x1F);
  ShowAt(25, "Ende", 0x70);
  std::string keys;
  // Every key since the last "x": how many, and an FNV-1a hash of their
  // values in order, for bursts longer than the key row shows.
  uint32_t hash = 2166136261u;
  int count = 0;
  for (;;) {
    registers = {3, 0, 0, 0};
    mouse_driver::Call(registers);
    ShowAt(5,
           "Maus " + std::to_string(registers.cx / 8 + 1) + " " +
               std::to_string(registers.dx / 8 + 1) + " " + std::to_string(registers.bx),
           0x07);
    if (!console::KeyPressed()) continue;
    uint8_t key = console::ReadKey();
    if (key == 'x') keys.clear(), hash = 2166136261u, count = 0;
    if (!keys.empty()) keys += ' ';
    keys += std::to_string(key);
    if (keys.size() > 70) keys = keys.substr(keys.size() - 70);
    hash = (hash ^ key) * 16777619u;
    ++count;
    ShowAt(3, "Tasten: " + keys, 0x07);
    ShowAt(4, "Anzahl " + std::to_string(count) + " Summe " + std::to_string(hash), 0x07);
    if (key == 'q') platform::EndProgram(0);
    if (key == 'r') platform::RuntimeError(5, "Probe C:\\TEST");
    if (key == 'b') console::Sound(440);
    if (key == 'c')
      platform::exec::RunComspec(platform::GetEnvironment("PROBE_COMSPEC").value_or(""),
                                 platform::GetEnvironment("PROBE_TAIL").value_or(""));
    if (key == 'w') {
      for (int i = 0; i < 2000; ++i) ShowAt(10, "Zeile " + std::to_string(i), 0x0E);
    }
  }
}
