// The SVG paper of the browser's print and Export Picture: the document's size in
// millimetres, and each drawing operation as one element at the page position it names
// (a picture in the desktop's units of 1/1200 inch).
#include "platform/svg_surface.h"

#include <gtest/gtest.h>

#include <string>

namespace horodisk {
namespace {

struct Delivered {
    int count = 0;
    std::string svg;
    double width = 0, height = 0;
};

SvgDelivery Into(Delivered& d, bool accept = true) {
    return [&d, accept](const std::string& svg, double w, double h) {
        ++d.count, d.svg = svg, d.width = w, d.height = h;
        return accept;
    };
}

bool Has(const std::string& svg, const std::string& part) {
    return svg.find(part) != std::string::npos;
}

TEST(SvgSurfaceTest, APictureHoldsAStrokeACircleAndEscapedTextInTheDesktopsUnits) {
    Delivered d;
    auto picture = CreateSvgPicture({100, 50}, Into(d));
    picture->SetForeColor(RGB(255, 0, 0));
    const PointF stroke[] = {{10, 20}, {30.5f, 40.25f}};
    picture->Polyline(stroke, 2);
    picture->SetForeColor(RGB(0, 0x80, 0xff));
    picture->Circle(50, 25, -12.5f);  // the radius's sign is the caller's, the size is not
    picture->SetFont("Arial", 8);
    picture->SetCurrentXY(5, 6);
    picture->Print("A<B & \"C\" > D\x01!");
    EXPECT_EQ(d.count, 0) << "nothing is delivered before Finish";
    ASSERT_TRUE(picture->Finish());

    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.width, 100);
    EXPECT_EQ(d.height, 50);
    const std::string& svg = d.svg;
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << svg;
    // As the desktop writes a picture: in its device units of 1/1200 inch (47.244 to the
    // mm), a whole number of them (100 mm: 4724.4, so 4725 units, 100.013 mm).
    EXPECT_TRUE(Has(svg, "width=\"100.013mm\" height=\"50.017mm\" viewBox=\"0 0 4725 2363\""))
        << svg;
    EXPECT_TRUE(Has(svg, "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>")) << svg;
    // The desktop's cosmetic pens: one device pixel wide at any scale.
    EXPECT_TRUE(Has(svg, "<g fill=\"none\" stroke-width=\"1\">")) << svg;
    EXPECT_TRUE(Has(svg,
                    "<polyline points=\"472.441,944.882 1440.945,1901.575\" stroke=\"#ff0000\" "
                    "vector-effect=\"non-scaling-stroke\"/>"))
        << svg;
    EXPECT_TRUE(Has(svg,
                    "<circle cx=\"2362.205\" cy=\"1181.102\" r=\"590.551\" stroke=\"#0080ff\" "
                    "vector-effect=\"non-scaling-stroke\"/>"))
        << svg;
    // 8 points are 2.822 mm (133.333 units); the text is placed by its top, so its baseline
    // is Arial's ascent (0.905 em) lower: (6 + 0.905 x 2.8222) mm = 404.131 units. XML takes
    // no U+0001.
    EXPECT_TRUE(Has(svg,
                    "<text x=\"236.22\" y=\"404.131\" font-family=\"Arial, sans-serif\" "
                    "font-size=\"133.333\" fill=\"#0080ff\" stroke=\"none\" "
                    "xml:space=\"preserve\">A&lt;B &amp; &quot;C&quot; &gt; D!</text>"))
        << svg;
    EXPECT_EQ(svg.substr(svg.size() - 12), "</g>\n</svg>\n");
}

TEST(SvgSurfaceTest, APrintedPageIsA4WithItsMarginAndScale) {
    Delivered d;
    auto page = CreateSvgPrinter(Into(d));
    EXPECT_EQ(page->PrintableArea().width, 200);
    EXPECT_EQ(page->PrintableArea().height, 287);
    page->PSet(0, 0);  // drawing at (0, 0) lands at the margin's corner
    page->SetPageScale(2, 10, 20);
    page->SetCurrentXY(1, 1);
    page->LineTo(3, 1.5f);
    page->SetFontBold(true);
    page->Print("x");
    ASSERT_TRUE(page->EndDoc());
    EXPECT_FALSE(page->EndDoc()) << "a page is delivered once";

    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.width, 210);
    EXPECT_EQ(d.height, 297);
    const std::string& svg = d.svg;
    EXPECT_TRUE(Has(svg, "width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\"")) << svg;
    EXPECT_FALSE(Has(svg, "fill=\"#ffffff\"")) << "paper needs no white ground";
    // A dot is a hairline square centred on the point: 5 - 0.085 / 2.
    EXPECT_TRUE(Has(svg,
                    "<rect x=\"4.958\" y=\"4.958\" width=\"0.085\" height=\"0.085\" "
                    "fill=\"#000000\" stroke=\"none\"/>"))
        << svg;
    // Margin + offset + scale x position: 5 + 10 + 2 x 1 = 17, 5 + 20 + 2 x 1 = 27.
    EXPECT_TRUE(Has(svg, "<polyline points=\"17,27 21,28\" stroke=\"#000000\"/>")) << svg;
    EXPECT_TRUE(Has(svg, "<text x=\"21\" y=\"30.554\"")) << svg;
    EXPECT_TRUE(Has(svg, "font-weight=\"bold\"")) << svg;
}

TEST(SvgSurfaceTest, AnAbortedOrRefusedPageFails) {
    Delivered aborted;
    auto page = CreateSvgPrinter(Into(aborted));
    page->Abort();
    EXPECT_FALSE(page->EndDoc());
    EXPECT_EQ(aborted.count, 0);

    Delivered refused;
    page = CreateSvgPrinter(Into(refused, false));
    EXPECT_FALSE(page->EndDoc());
    EXPECT_TRUE(page->Failed());
    EXPECT_EQ(refused.count, 1);

    EXPECT_FALSE(CreateSvgPicture({10, 10}, Into(refused, false))->Finish());
}

}  // namespace
}  // namespace horodisk
