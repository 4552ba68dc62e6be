// Every module above the platform layer back to its state before the
// program's start: what a test scene takes before each test, so that no test
// sees what an earlier one left. A module with state of its own adds its
// reset here, and every scene has it.
// The platform's pieces are the scene's own choice: the console
// (platform::headless::Start), the drives (DriveTree) and the program's end
// (platform::ThrowOnEnd).
#pragma once

#include <cstddef>

#include "toolkit/screen_stack.h"

namespace test_support {

// The toolkit's windows, text output, mouse registers and screen stack (with
// room for `heap_bytes`: CALDERN's 8,000 bytes unless told), the settings,
// the menu's program report, and the file-area tools' import and copy state
// (an import's open files closed).
void ResetAllModules(size_t heap_bytes = toolkit::kCaldernHeapBytes);

}  // namespace test_support
