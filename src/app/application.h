#pragma once

namespace horodisk {

// What the program sets up on its QApplication before the main window is made.
void SetUpApplication();

}  // namespace horodisk
