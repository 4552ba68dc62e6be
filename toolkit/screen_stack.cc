// The stack of saved screens over an emulated heap. The heap stands for the
// old program's dynamic memory: CALDERN had 8,000 bytes, so after the
// start-up screen exactly one more screen fits and the push after that meets
// the memory test, as it did on DOS. Screens are freed in the reverse order
// of their allocation, so the free memory is always one block.
#include "toolkit/screen_stack.h"

#include <array>
#include <memory>

#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "toolkit/error_box.h"
#include "toolkit/text_utilities.h"
#include "toolkit/windows.h"

namespace toolkit {
namespace {

namespace console = platform::console;
using namespace platform::literals;

struct SavedScreen {
  std::unique_ptr<console::VideoBuffer> cells;
  int column, row;  // cursor, within the window active at the push
};

// The screens saved under open dialogues and the heap they take, for the
// whole session (a dialogue restores what it covered).
std::array<SavedScreen, kScreenStackLimit> levels;
int depth = 0;
size_t heap_size = kCaldernHeapBytes;
size_t heap_used = 0;

std::string OverflowMessage() {
  return "Mehr als "_cp + FormatReal(kScreenStackLimit, 3, 0) +
         " Bild(er) auf dem Heap. Programm wird abgebrochen!"_cp;
}

}  // namespace

void ResetScreenStack(size_t heap_bytes) {
  for (SavedScreen& level : levels) level.cells.reset();
  depth = 0;
  heap_size = heap_bytes;
  heap_used = 0;
}

void SaveScreen(console::VideoBuffer* buffer) {
  *buffer = console::Video();
}

void RestoreScreen(const console::VideoBuffer& buffer) {
  console::Video() = buffer;
}

void PushScreen() {
  if (depth == kScreenStackLimit) FatalStop(OverflowMessage());
  CheckHeap(kScreenBytes);
  SavedScreen& level = levels[depth];
  ++depth;
  level.column = console::CursorColumn();
  level.row = console::CursorRow();
  level.cells = std::make_unique<console::VideoBuffer>();
  heap_used += kScreenBytes;
  SaveScreen(level.cells.get());
}

void PopScreen() {
  if (depth == 0) return;
  SavedScreen& level = levels[depth - 1];
  RestoreScreen(*level.cells);
  level.cells.reset();
  heap_used -= kScreenBytes;
  // The cursor goes back within whatever window is active now.
  console::GoTo(level.column, level.row);
  --depth;
}

int ScreenStackDepth() {
  return depth;
}

void InitStartScreen() {
  FullScreenWindow();
  PushScreen();
}

size_t LargestFreeBlock() {
  return heap_size - heap_used;
}

void CheckHeap(size_t size) {
  if (LargestFreeBlock() >= size) return;
  FatalStop(" Nicht genügend Speicherplatz auf dem Heap. Programm wird abgebrochen!"_cp);
}

void FatalStop(std::string_view message) {
  ErrorBoxUnsaved(message);
  console::SetAttribute(console::kStartAttribute);
  FullScreenWindow();
  console::ClearWindow();
  platform::EndProgram(0);
}

}  // namespace toolkit
