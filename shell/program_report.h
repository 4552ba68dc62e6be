// What the Unix port's silt and fb report, shown again after choices 9, A
// and E. Both exit with 0 whatever they find in the files, so an unknown
// statement (the areas silently do not exist), an error or a missing path
// or list is told only in their output. caldern-comspec copies that output,
// as it comes, into a file named by CALDERN_OUTPUT; the lines that report
// such a finding are kept here and shown in German before the menu comes
// back.
//
// State: the findings of the programs run since the last ShowProgramReport
// or ClearProgramReport; ClearProgramReport is also the reset for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The findings in one program's output, each a German line in CP437:
// "Zeile 27 von filearea.ctl: unbekannte Anweisung 'Area'", "Pfad fehlt:
// /var/max/file/neu", "keine Dateiliste: /var/max/file/neu/", "Fehler: ...".
// The output is read as the terminal showed it: CR goes back to the line's
// start, backspace one column, BEL and other control bytes are dropped.
std::vector<std::string> FindingsIn(std::string_view output);

// Around one run of silt or fb: StartOutputCopy names a fresh file for
// caldern-comspec (false when none could be made: the program then runs
// without a copy); EndOutputCopy keeps the findings of the file under the
// program's name and removes the file.
bool StartOutputCopy();
void EndOutputCopy(std::string_view program);

// Shows the findings kept, if any, in the current window until ENTER, and
// forgets them.
void ShowProgramReport();
void ClearProgramReport();

}  // namespace shell
