// Bytes the terminal gets from CALDERN's main menu, counted in an 80x25
// pseudo-terminal on xterm-256color as the built program writes them:
//   - up to the first complete frame, set-up sequences included, beside
//     whiptail --menu and dialog --menu with the same fifteen entries (their
//     set-up included likewise), and in an ISO-8859-1 terminal (frames in
//     its line drawing) beside the UTF-8 one;
//   - for a key that is no choice (the screen stays as it is, so the limit
//     is nothing at all);
//   - after an action (FB, through a COMSPEC that ends at once) returns and
//     the menu is drawn anew, beside the first frame.
// The two last come from the probe build of the program, which marks when
// a key has been handled (bench/menu_key_probe.cc), so the count waits for
// a state, not for a time.
//
// Output: one line per figure, tab-separated: name, value, unit, reference,
// aim, what the reference is (bench/run-bench reads it).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/pty_menu.h"
#include "platform/console/terminal_modes.h"

namespace {

constexpr int kNoChoiceKeys = 3;

struct FirstFrame {
  bool installed = false, shown = false;
  double bytes = 0;
};

FirstFrame FirstFrameOf(const std::string& program, test_support::PtyOptions options,
                        bool (*complete)(const test_support::PtySession&)) {
  FirstFrame frame;
  frame.installed = !program.empty();
  if (!frame.installed) return frame;
  options.program = program;
  test_support::PtySession session(options);
  frame.shown = session.WaitUntil([&] { return complete(session); });
  frame.bytes = static_cast<double>(session.BytesWritten());
  return frame;
}

// What the program writes for one key, up to the probe's mark that the menu
// waits again.
double BytesForKey(test_support::PtySession& session, const std::string& marks,
                   const std::string& key, size_t handled) {
  session.Pump(0);
  session.ResetByteCount();
  session.SendKeys(key);
  if (!bench::WaitForLines(session, marks, handled)) {
    std::fprintf(stderr, "terminal_figures: the key %s was not handled\n", key.c_str());
    std::exit(1);
  }
  // The writes came before the mark; the pty may take a moment to pass them.
  session.Pump(100);
  return static_cast<double>(session.BytesWritten());
}

// A de_DE.ISO-8859-1 locale of our own under `directory` (LOCPATH), made
// by localedef; false when the locale sources are not installed.
bool MakeLatin1Locale(const std::string& directory) {
  std::filesystem::create_directories(directory);
  const std::string make = "localedef -i de_DE -f ISO-8859-1 " + directory +
                           "/de_DE.ISO-8859-1 >/dev/null 2>&1";
  return std::system(make.c_str()) >= 0 &&
         std::filesystem::exists(directory + "/de_DE.ISO-8859-1/LC_CTYPE");
}

}  // namespace

int main() {
  bench::Tree tree;
  const FirstFrame ours = FirstFrameOf(CALDERN_PROGRAM, bench::CaldernOptions("", tree),
                                       bench::CaldernComplete);
  if (!ours.shown) {
    std::fprintf(stderr, "terminal_figures: CALDERN showed no menu\n");
    return 1;
  }
  const FirstFrame whiptail = FirstFrameOf(bench::Installed("whiptail"),
                                           bench::ToolOptions(""), bench::ToolComplete);
  const FirstFrame dialog = FirstFrameOf(bench::Installed("dialog"),
                                         bench::ToolOptions(""), bench::ToolComplete);

  std::string note;
  std::optional<double> reference = bench::Reference(
      whiptail.installed, whiptail.shown, whiptail.bytes, "whiptail --menu", &note);
  bench::Figure("terminal_first_frame", ours.bytes, "bytes", reference, "<= 1830", note);
  reference = bench::Reference(dialog.installed, dialog.shown, dialog.bytes,
                               "dialog --menu", &note);
  bench::Figure("terminal_first_frame_beside_dialog", ours.bytes, "bytes", reference,
                "<= 1830", note);

  // The same first frame in an ISO-8859-1 terminal.
  std::optional<double> latin1;
  const std::string locales = tree.top + "/locale";
  if (MakeLatin1Locale(locales)) {
    test_support::PtyOptions options = bench::CaldernOptions(CALDERN_PROGRAM, tree);
    options.environment.push_back({"LC_ALL", "de_DE.ISO-8859-1"});
    options.environment.push_back({"LOCPATH", locales});
    options.encoding = test_support::PtyOptions::Encoding::kLatin1;
    const FirstFrame frame =
        FirstFrameOf(CALDERN_PROGRAM, options, bench::CaldernComplete);
    if (frame.shown) latin1 = frame.bytes;
  }
  bench::Figure("terminal_first_frame_latin1", latin1, "bytes", ours.bytes,
                "<= reference",
                latin1 ? "our first frame in UTF-8"
                       : "not measured: no de_DE.ISO-8859-1 (Debian's locales package)");

  const std::string marks = tree.top + "/handled";
  test_support::PtyOptions options = bench::CaldernOptions(MENU_KEY_PROBE, tree);
  options.environment.push_back({"CALDERN_PROBE_MARKS", marks});
  test_support::PtySession probe(options);
  if (!probe.WaitUntil([&] { return bench::CaldernComplete(probe); })) {
    std::fprintf(stderr, "terminal_figures: the probe showed no menu\n");
    return 1;
  }
  double no_choice = 0;
  for (int key = 1; key <= kNoChoiceKeys; ++key)
    no_choice = std::max(no_choice, BytesForKey(probe, marks, "f", key));
  bench::Figure("terminal_redraw_after_no_choice", no_choice, "bytes", std::nullopt,
                "<= 16", "none: nothing on the screen changes");

  // What comes after the action returns: the terminal taken back and the
  // menu drawn anew; the hand-over before the child is left out.
  const double action =
      BytesForKey(probe, marks, "E", kNoChoiceKeys + 1) -
      static_cast<double>(platform::terminal::LeaveSequence(true).size());
  bench::Figure("terminal_redraw_after_action", action, "bytes", ours.bytes,
                "<= reference", "our first frame");
  probe.SendKeys("0");
  probe.WaitForExit();
  return 0;
}
