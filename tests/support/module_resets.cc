/*
 * Runs the modules' own resets one after another, from the toolkit's windows to the CD import;
 * only the screen stack's takes a value, the caller's heap size.
 */
#include "tests/support/module_resets.h"

#include "fileareas/cd_areas.h"
#include "settings/tool_parameters.h"
#include "shell/program_report.h"
#include "toolkit/cursor_and_tone.h"
#include "toolkit/mouse/mouse.h"
#include "toolkit/windows.h"

namespace test_support {

void ResetAllModules(size_t heap_bytes) {
  toolkit::ResetWindows();
  toolkit::ResetCursor();
  toolkit::ResetMouseRegisters();
  toolkit::ResetScreenStack(heap_bytes);
  settings::ResetToolParameters();
  shell::ClearProgramReport();
  fileareas::ResetCdImport();
}

}  // namespace test_support
