#pragma once
#include <functional>

namespace horodisk {

class Form1;

// Runs the program: the application, its main window and the event loop. beforeShow, if
// given, sees the window just before it is first shown (the start-up benchmark watches its
// first frame from there).
int RunProgram(int argc, char* argv[], const std::function<void(Form1&)>& beforeShow = {});

}  // namespace horodisk
