// The wait for a file that another CALDERN is writing: the import holds
// cdfiles.dat and filearea.ctl locked (flock) for its whole run, and a
// second one waits until the first is done, or leaves with ESC.
#include "fileareas/file_lock.h"

#include <string>

#include "fileareas/prompt_row.h"
#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr uint8_t kEscape = 27;
constexpr int kRetryMilliseconds = 100;

// The file's name without its directories, as the sysop knows it.
std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ESC among the keys typed meanwhile; other keys are passed over.
bool EscapeTyped() {
  while (console::KeyPressed()) {
    const uint8_t key = console::ReadKey();
    if (key == kEscape) return true;
    if (key == 0) console::ReadKey();  // an extended key's scan code
  }
  return false;
}

}  // namespace

bool WaitForLock(dos::File& file) {
  int code = dos::LockFile(file, false);
  // Without a screen (caldern-areas at a shell) the wait is the lock's own;
  // a termination signal ends it.
  if (code == dos::kLockViolation && console::CurrentBackend() == nullptr)
    code = dos::LockFile(file, true);
  if (code == dos::kLockViolation) {
    ShowOnClearedRow(
        NameOf(file.path) +
        " schreibt gerade ein anderes CALDERN. Ich warte... ESC = zurück"_cp);
    while ((code = dos::LockFile(file, false)) == dos::kLockViolation) {
      if (EscapeTyped()) return false;  // the line stays until the menu is back
      console::Delay(kRetryMilliseconds);
    }
    ClearPromptRow();
  }
  if (code != dos::kOk) platform::RuntimeError(code, dos::PlaceOf("Lock", file.path));
  return true;
}

}  // namespace fileareas
