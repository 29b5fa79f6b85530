#pragma once
#include <QPageLayout>
#include <QString>
#include <memory>

#include "platform/surface.h"

namespace horodisk {

// The system's default printer (CUPS on Linux) as a Printer addressed in
// millimetres, or null when there is no default printer.
std::unique_ptr<Printer> OpenQtDefaultPrinter();
// The same printer writing its pages to a PDF file of this page layout instead.
std::unique_ptr<Printer> OpenQtPdfPrinter(const QString& path, const QPageLayout& layout);

}  // namespace horodisk
