#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/surface.h"

namespace horodisk {

// File > Export Picture as PDF in the browser: a one-page vector PDF of the picture's size
// in millimetres, white ground, as the desktop's export writes it. Lines are the thinnest
// the viewer or printer can show (line width 0, the PDF's cosmetic pen); text is 8-point
// Helvetica, one of the fonts every PDF reader has, so that nothing is embedded. The file
// is plain ASCII, so that it passes to the page as text.
//
// deliver(pdfText, widthMm, heightMm) receives the file at Finish; it returns false when it
// could not take it.
using PdfDelivery = std::function<bool(const std::string& pdf, double widthMm, double heightMm)>;

std::unique_ptr<PictureFile> CreatePdfPicture(SizeMm size, PdfDelivery deliver);

// The file's text, for a picture drawn into it (what Finish delivers).
std::string PdfDocument(SizeMm size, const std::string& content);

}  // namespace horodisk
