// The stack of saved screens (25 levels of 4000 bytes), drawn from an
// emulated heap so that the memory test behaves as on the original target,
// and the toolkit's fatal stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/console/console.h"

namespace toolkit {

inline constexpr int kScreenStackLimit = 25;
inline constexpr size_t kScreenBytes = 4000;
// CALDERN's dynamic memory; CALDINST sets room for 25 screens.
inline constexpr size_t kCaldernHeapBytes = 8000;

// Empties the stack and sets the size of the emulated heap (for tests and
// start-up).
void ResetScreenStack(size_t heap_bytes);

void SaveScreen(platform::console::VideoBuffer* buffer);
void RestoreScreen(const platform::console::VideoBuffer& buffer);
void PushScreen();
void PopScreen();
int ScreenStackDepth();
// Start-up step: full-screen window, then the cleared screen pushed for the
// whole run.
void InitStartScreen();

// Returns when the largest free block holds `size` bytes; otherwise
// FatalStop with the memory message.
void CheckHeap(size_t size);
size_t LargestFreeBlock();

// The error box without saving the screen, the start attribute back, the
// screen cleared, the end with exit code 0.
[[noreturn]] void FatalStop(std::string_view message);

}  // namespace toolkit
