#pragma once
#include <QString>

class QWidget;

namespace horodisk {

// Where the help document lies: beside the program in the build tree, else in
// the installed data folder.
QString HelpFilePath();

// Shows the help viewer window (one for the whole program) at the contents page;
// when the help document is missing the viewer says so.
void ShowHelpContents();

}  // namespace horodisk
