// The PDF of the browser's Export Picture: a one-page file whose cross-reference table
// points at its objects, the page in whole points as the desktop's, the drawing in
// millimetres from the top-left corner, strings escaped to plain ASCII.
#include "platform/pdf_surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace horodisk {
namespace {

struct Delivered {
    int count = 0;
    std::string pdf;
    double width = 0, height = 0;
};

PdfDelivery Into(Delivered& d, bool accept = true) {
    return [&d, accept](const std::string& pdf, double w, double h) {
        ++d.count, d.pdf = pdf, d.width = w, d.height = h;
        return accept;
    };
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Drawn() {
    Delivered d;
    auto picture = CreatePdfPicture({100, 50}, Into(d));
    picture->SetForeColor(RGB(255, 0, 0));
    const PointF stroke[] = {{10, 20}, {30.5f, 40.25f}};
    picture->Polyline(stroke, 2);
    picture->SetForeColor(RGB(0, 0, 255));
    picture->Circle(50, 25, -12.5f);
    picture->SetFont("Arial", 8);
    picture->SetCurrentXY(5, 6);
    picture->Print("a(b)\\c \xC3\xA9\xE2\x82\xAC\x01");
    EXPECT_EQ(d.count, 0) << "nothing is delivered before Finish";
    EXPECT_TRUE(picture->Finish());
    EXPECT_FALSE(picture->Finish()) << "a picture is delivered once";
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(d.width, 100);
    EXPECT_EQ(d.height, 50);
    return d.pdf;
}

TEST(PdfSurfaceTest, TheFileIsAsciiAndItsCrossReferencesPointAtItsObjects) {
    const std::string pdf = Drawn();
    for (unsigned char c : pdf) ASSERT_LT(c, 0x80) << pdf;
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    const std::size_t start = pdf.rfind("startxref\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t xref = std::strtoul(pdf.c_str() + start + 10, nullptr, 10);
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0) << pdf;
    // Each entry is 20 bytes, and object n starts where its entry says.
    const std::size_t entries = xref + pdf.substr(xref).find("0000000000 65535 f \n") + 20;
    for (int n = 1; n <= 7; ++n) {
        const std::size_t at = std::strtoul(pdf.c_str() + entries + 20 * (n - 1), nullptr, 10);
        EXPECT_EQ(pdf.compare(at, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0)
            << "object " << n;
    }
    // The content stream's length is the bytes between stream and endstream.
    const std::size_t length = std::strtoul(pdf.c_str() + pdf.find("/Length ") + 8, nullptr, 10);
    const std::size_t body = pdf.find("stream\n") + 7;
    EXPECT_EQ(pdf.compare(body + length, 9, "endstream"), 0);
}

TEST(PdfSurfaceTest, ThePageTheGroundAndTheDrawing) {
    const std::string pdf = Drawn();
    // 100 x 50 mm are 283.46 x 141.73 points, which the desktop's writer rounds.
    EXPECT_TRUE(Has(pdf, "/MediaBox [0 0 283 142]")) << pdf;
    // Millimetres, y downwards from the page's top; thinnest lines; then the white ground.
    EXPECT_TRUE(
        Has(pdf, "q\n2.8346 0 0 -2.8346 0 142 cm\n0 w 2 J 2 j\n1 1 1 rg\n0 0 100 50 re f\n"))
        << pdf;
    EXPECT_TRUE(Has(pdf, "1 0 0 RG\n10 20 m\n30.5 40.25 l\nS\n")) << pdf;
    // A circle of radius 12.5 (the sign is the caller's): four arcs from its right end.
    EXPECT_TRUE(Has(pdf, "0 0 1 RG\n62.5 25 m\n62.5 31.9036 56.9036 37.5 50 37.5 c\n")) << pdf;
    EXPECT_TRUE(Has(pdf, "62.5 18.0964 62.5 25 c\nS\n")) << pdf;
    // Text upright in points at the baseline (6 + 0.905 x 2.8222 mm); é in WinAnsi, no euro
    // in Latin-1, the control character escaped.
    EXPECT_TRUE(Has(pdf,
                    "0 0 1 rg\nBT\n/F1 8 Tf\n0.3528 0 0 -0.3528 5 8.5541 Tm\n"
                    "(a\\(b\\)\\\\c \\351?\\001) Tj\nET\n"))
        << pdf;
    EXPECT_TRUE(Has(pdf, "/BaseFont /Helvetica /Encoding /WinAnsiEncoding")) << pdf;
}

TEST(PdfSurfaceTest, ARefusedDeliveryFailsTheFinish) {
    Delivered d;
    auto picture = CreatePdfPicture({10, 10}, Into(d, false));
    EXPECT_FALSE(picture->Finish());
    EXPECT_EQ(d.count, 1);
}

}  // namespace
}  // namespace horodisk
