#pragma once
#include <memory>

#include "platform/surface.h"

namespace horodisk {

// The system's default printer (CUPS on Linux) as a Printer addressed in
// millimetres, or null when there is no default printer.
std::unique_ptr<Printer> OpenQtDefaultPrinter();

}  // namespace horodisk
