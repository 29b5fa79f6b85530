// The picture both windows share, on its own: the same drawing in either pixel format,
// repairs that change nothing outside their box, kept pixels put back to the byte, and
// aliased labels that printing again or erasing leaves without a trace.
#include "raster/picture_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace horodisk::raster {
namespace {

// A label font that needs no font engine: a mask whose coverage runs through every level,
// its size set by the text's length; it notes the phase it was asked for.
class BlockGlyphs final : public GlyphSource {
  public:
    bool Render(std::string_view text, bool, double sizePx, int phase64, GlyphMask& out) override {
        lastPhase = phase64;
        ++renders;
        out.w = static_cast<int>(text.size()) * 5 + 2;
        out.h = static_cast<int>(std::ceil(sizePx)) + 3;
        out.originX = 1;
        out.baseline = out.h - 3;
        out.ascent = sizePx * 0.8;
        out.coverage.resize(static_cast<std::size_t>(out.w) * out.h);
        for (int j = 0; j < out.h; ++j)
            for (int i = 0; i < out.w; ++i)
                out.coverage[static_cast<std::size_t>(j) * out.w + i] =
                    static_cast<std::uint8_t>((i * 37 + j * 53 + phase64) % 256);
        return true;
    }
    int lastPhase = -1;
    int renders = 0;
};

PictureSurface::Geometry Size(int w, int h, double ratio) {
    PictureSurface::Geometry g;
    g.width = w;
    g.height = h;
    g.ratio = ratio;
    g.pxPerMmX = g.pxPerMmY = 96 / 25.4 * ratio;
    g.labelPx = 11 * ratio;
    return g;
}

// Strokes of every kind, thin and wide, in several colours, some running off the picture.
void DrawStrokes(Surface& s) {
    const PointF arc[] = {{3, 30}, {9, 24}, {14, 22.5f}, {21, 23}, {29, 28}, {33, 37}, {80, 60}};
    for (int width : {1, 3}) {
        s.SetDrawWidth(width);
        s.SetForeColor(width == 1 ? RGB(255, 100, 0) : RGB(0, 180, 255));
        s.Polyline(arc, std::size(arc));
        s.SetForeColor(RGB(200, 255, 0));
        s.Circle(20, 20, width == 1 ? 12.f : 6.5f);
        s.Circle(25, 12, 0.5f);
        s.PSet(5.2f + width, 15.7f);
        s.LineTo(38, -4);
        s.LineTo(-2, 33);
        s.SetCurrentXY(10, 10);
        s.LineTo(10.1f, 10);
    }
    s.SetDrawWidth(1);
}

Color ColorOf(PixelFormat f, std::uint32_t word) {
    return f == PixelFormat::Argb32 ? RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF)
                                    : (word & 0x00FFFFFFu);
}

std::vector<std::uint32_t> Pixels(const PictureSurface& s) {
    return {s.pixels(),
            s.pixels() + static_cast<std::size_t>(s.pictureWidth()) * s.pictureHeight()};
}

struct SizeCase {
    const char* name;
    int w, h;
    double ratio;
};
const SizeCase kSizes[] = {
    {"ratio1", 160, 140, 1}, {"ratio1_5", 240, 210, 1.5}, {"ratio2", 320, 280, 2}};

class PictureSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizes, BothPixelFormatsDrawTheSameColours) {
    const SizeCase& c = GetParam();
    BlockGlyphs glyphs;
    PictureSurface argb(PixelFormat::Argb32, TextOrigin::WholePixels, &glyphs);
    PictureSurface rgba(PixelFormat::RgbaBytes, TextOrigin::WholePixels, &glyphs);
    int painted = 0;
    for (PictureSurface* s : {&argb, &rgba}) {
        s->SetBackColor(RGB(10, 20, 30));
        s->Resize(Size(c.w, c.h, c.ratio));
        DrawStrokes(*s);
        s->SetCurrentXY(30, 30);
        s->Print("A1");
    }
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const std::uint32_t a = argb.PixelAt(x, y), b = rgba.PixelAt(x, y);
            ASSERT_EQ(a >> 24, 0xFFu) << x << "," << y;
            ASSERT_EQ(b >> 24, 0xFFu) << x << "," << y;
            ASSERT_EQ(ColorOf(PixelFormat::Argb32, a), ColorOf(PixelFormat::RgbaBytes, b))
                << x << "," << y;
            painted += ColorOf(PixelFormat::Argb32, a) != RGB(10, 20, 30);
        }
    }
    // The legend, the strokes and the label are there, not a blank picture.
    EXPECT_GT(painted, c.w * c.h / 20);
    EXPECT_EQ(ColorOf(PixelFormat::RgbaBytes, rgba.PixelAt(static_cast<int>(1 * c.ratio), 1)),
              RGB(0, 0, 0));
}

TEST_P(PictureSizes, ARepairChangesNothingOutsideItsBox) {
    const SizeCase& c = GetParam();
    BlockGlyphs glyphs;
    PictureSurface s(PixelFormat::Argb32, TextOrigin::Fixed64, &glyphs);
    s.SetBackColor(RGB(0, 0, 0));
    s.Resize(Size(c.w, c.h, c.ratio));
    DrawStrokes(s);
    struct Box {
        float x0, y0, x1, y1;
    };
    // Inside, over the legend, partly off the picture, none at all.
    for (const Box& b : {Box{8.3f, 9.1f, 20.6f, 17.2f}, Box{0, 0, 12, 3}, Box{30, 25, 90, 90},
                         Box{-9, -9, -1, -1}}) {
        const std::vector<std::uint32_t> before = Pixels(s);
        s.ClearDirty();
        s.SetBackColor(RGB(40, 0, 0));
        s.BeginRepair(b.x0, b.y0, b.x1, b.y1);
        DrawStrokes(s);
        s.SetCurrentXY(b.x0, b.y0);
        s.Print("W5");
        s.EndRepair();
        s.SetBackColor(RGB(0, 0, 0));
        const double k = s.pictureGeometry().pxPerMmX;
        const int x0 = static_cast<int>(std::floor(b.x0 * k)),
                  x1 = static_cast<int>(std::ceil(b.x1 * k));
        const int y0 = static_cast<int>(std::floor(b.y0 * k)),
                  y1 = static_cast<int>(std::ceil(b.y1 * k));
        const std::vector<std::uint32_t> after = Pixels(s);
        int changedInside = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * c.w + x;
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (!inside) {
                    ASSERT_EQ(after[i], before[i]) << x << "," << y;
                }
                changedInside += inside && after[i] != before[i];
            }
        }
        if (std::min(x1, c.w) > std::max(x0, 0) && std::min(y1, c.h) > std::max(y0, 0)) {
            // The box started as the repair's background (or the legend there).
            EXPECT_GT(changedInside, 0);
            const DirtyBox& d = s.dirty();
            EXPECT_FALSE(d.empty);
            EXPECT_GE(d.x0, x0);
            EXPECT_GE(d.y0, y0);
            EXPECT_LE(d.x1, std::min(x1, c.w));
            EXPECT_LE(d.y1, std::min(y1, c.h));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureSizes, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// A window dragged through sizes reuses one buffer, and every picture on the way is the one
// a surface made at that size draws: no word left from a larger or wider picture.
TEST(PictureSurface, ResizesReuseTheBufferAndDrawAsAFreshSurface) {
    BlockGlyphs glyphs;
    PictureSurface s(PixelFormat::Argb32, TextOrigin::Fixed64, &glyphs);
    s.Resize(Size(320, 280, 1));
    DrawStrokes(s);
    const std::uint32_t* buffer = s.pixels();
    const std::size_t capacity = s.pixelCapacity();
    struct Step {
        const char* name;
        int w, h;
    };
    // Narrower and taller, a sliver, wider and shorter, back to the first size.
    for (const Step& step : {Step{"narrow", 150, 300}, Step{"sliver", 1, 7}, Step{"wide", 330, 120},
                             Step{"first", 320, 280}}) {
        SCOPED_TRACE(step.name);
        s.SetBackColor(RGB(0, 0, 40));
        s.Resize(Size(step.w, step.h, 1));
        DrawStrokes(s);
        s.SetCurrentXY(4, 9);
        s.Print("W5");
        PictureSurface fresh(PixelFormat::Argb32, TextOrigin::Fixed64, &glyphs);
        fresh.SetBackColor(RGB(0, 0, 40));
        fresh.Resize(Size(step.w, step.h, 1));
        DrawStrokes(fresh);
        fresh.SetCurrentXY(4, 9);
        fresh.Print("W5");
        EXPECT_EQ(Pixels(s), Pixels(fresh));
        EXPECT_EQ(s.pixels(), buffer);
        EXPECT_EQ(s.pixelCapacity(), capacity);
    }
    // Outgrowing the buffer moves it, with room to grow further in place.
    s.Resize(Size(600, 400, 1));
    EXPECT_GT(s.pixelCapacity(), capacity);
    EXPECT_GE(s.pixelCapacity(), std::size_t{600} * 400 * 3 / 2);
    const std::uint32_t* grown = s.pixels();
    s.Resize(Size(640, 500, 1));
    EXPECT_EQ(s.pixels(), grown);
}

// A resize that keeps the picture: what both sizes show stays to the word, the rest is what
// a fresh surface's clear gives there (back colour, and the legend where the old picture was
// smaller than it), and only that rest is pending; rows of another width move, in the
// buffer or over to a grown one.
TEST(PictureSurface, AResizeKeepingTheDrawingMovesOnlyWhatBothSizesShow) {
    struct Case {
        const char* name;
        int w0, h0, w1, h1;
    };
    const Case cases[] = {
        {"wider", 200, 120, 260, 120},
        {"taller", 200, 120, 200, 190},
        {"narrower", 200, 120, 140, 120},
        {"shorter", 200, 120, 200, 60},
        {"wider, shorter", 200, 120, 250, 90},
        {"past the buffer", 200, 120, 420, 300},
        {"from below the legend", 90, 10, 200, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockGlyphs glyphs;
        PictureSurface s(PixelFormat::Argb32, TextOrigin::Fixed64, &glyphs);
        s.SetBackColor(RGB(0, 0, 40));
        s.Resize(Size(c.w0, c.h0, 1));
        DrawStrokes(s);
        const std::vector<std::uint32_t> before = Pixels(s);
        ASSERT_TRUE(s.ResizeKeeping(Size(c.w1, c.h1, 1)));
        PictureSurface fresh(PixelFormat::Argb32, TextOrigin::Fixed64, &glyphs);
        fresh.SetBackColor(RGB(0, 0, 40));
        fresh.Resize(Size(c.w1, c.h1, 1));
        const int kw = std::min(c.w0, c.w1), kh = std::min(c.h0, c.h1);
        EXPECT_EQ(s.keptWidth(), kw);
        EXPECT_EQ(s.keptHeight(), kh);
        int wrong = 0;
        for (int y = 0; y < c.h1; ++y)
            for (int x = 0; x < c.w1; ++x) {
                const std::uint32_t want = x < kw && y < kh
                                               ? before[static_cast<std::size_t>(y) * c.w0 + x]
                                               : fresh.PixelAt(x, y);
                wrong += s.PixelAt(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
        // Nothing of the kept part is pending unless a strip's box reaches round it.
        const DirtyBox& d = s.dirty();
        if (c.w1 <= c.w0 || c.h1 <= c.h0) {
            const bool keptPending = !d.empty && d.x0 < kw && d.y0 < kh;
            EXPECT_FALSE(keptPending);
        }
        EXPECT_EQ(d.empty, c.w1 <= c.w0 && c.h1 <= c.h0);
    }
}

// Another scale is no resize that can keep pixels: the picture is left as it was.
TEST(PictureSurface, AResizeKeepingRefusesAnotherScale) {
    BlockGlyphs glyphs;
    PictureSurface s(PixelFormat::Argb32, TextOrigin::Fixed64, &glyphs);
    s.Resize(Size(120, 80, 1));
    DrawStrokes(s);
    const std::vector<std::uint32_t> before = Pixels(s);
    EXPECT_FALSE(s.ResizeKeeping(Size(240, 160, 2)));
    EXPECT_EQ(s.pictureWidth(), 120);
    EXPECT_EQ(Pixels(s), before);
}

// The label masks outlive a resize at one font size, and go with the font's size.
TEST(PictureSurface, LabelMasksOutliveAResizeAtTheSameFontSize) {
    BlockGlyphs glyphs;
    PictureSurface s(PixelFormat::Argb32, TextOrigin::WholePixels, &glyphs);
    s.Resize(Size(200, 100, 1));
    s.SetCurrentXY(3, 3);
    s.Print("A1");
    EXPECT_EQ(glyphs.renders, 1);
    s.Resize(Size(260, 90, 1));
    s.SetCurrentXY(3, 3);
    s.Print("A1");
    EXPECT_EQ(glyphs.renders, 1);
    s.Resize(Size(260, 90, 2));
    s.SetCurrentXY(3, 3);
    s.Print("A1");
    EXPECT_EQ(glyphs.renders, 2);
}

TEST(PictureSurface, KeepUnderAndPutBackRestoreTheBytes) {
    BlockGlyphs glyphs;
    for (PixelFormat f : {PixelFormat::Argb32, PixelFormat::RgbaBytes}) {
        PictureSurface s(f, TextOrigin::Fixed64, &glyphs);
        s.Resize(Size(200, 160, 1.25));
        DrawStrokes(s);
        const std::vector<std::uint32_t> before = Pixels(s);
        // A mark drawn over a kept box (one running off the picture's right edge).
        ASSERT_TRUE(s.KeepUnder(30, 18, 60, 26));
        s.SetForeColor(RGB(255, 0, 150));
        s.SetDrawWidth(3);
        s.Circle(35, 20, 0.5f);
        s.SetCurrentXY(35.7f, 20.5f);
        s.Print("AB");
        s.SetDrawWidth(1);
        ASSERT_NE(Pixels(s), before);
        s.ClearDirty();
        EXPECT_TRUE(s.PutBackUnder());
        EXPECT_EQ(Pixels(s), before);
        EXPECT_FALSE(s.dirty().empty);
        // Once only; a rebuilt picture has no copy; a box off the picture keeps none.
        EXPECT_FALSE(s.PutBackUnder());
        ASSERT_TRUE(s.KeepUnder(1, 1, 4, 4));
        s.Resize(Size(200, 160, 1.25));
        EXPECT_FALSE(s.PutBackUnder());
        EXPECT_FALSE(s.KeepUnder(-9, -9, -1, -1));
        EXPECT_FALSE(s.PutBackUnder());
    }
}

struct LabelCase {
    const char* name;
    TextOrigin origin;
    float x, y;  // mm
};
const LabelCase kLabels[] = {
    {"whole_pixels", TextOrigin::WholePixels, 20.13f, 14.4f},
    {"fixed64", TextOrigin::Fixed64, 20.13f, 14.4f},
    {"fixed64_off_the_left_edge", TextOrigin::Fixed64, -0.61f, 20.3f},
    {"whole_pixels_off_the_bottom", TextOrigin::WholePixels, 40.2f, 41.9f},
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, AnAliasedLabelPrintedTwiceOrErasedLeavesNoTrace) {
    const LabelCase& c = GetParam();
    BlockGlyphs glyphs;
    PictureSurface s(PixelFormat::RgbaBytes, c.origin, &glyphs);
    s.SetBackColor(RGB(0, 0, 0));
    s.Resize(Size(170, 160, 1));
    DrawStrokes(s);
    const std::vector<std::uint32_t> bare = Pixels(s);
    s.SetForeColor(RGB(255, 255, 255));
    s.SetCurrentXY(c.x, c.y);
    s.Print("A12");
    const std::vector<std::uint32_t> once = Pixels(s);
    const int renders = glyphs.renders;
    s.SetCurrentXY(c.x, c.y);
    s.Print("A12");
    EXPECT_EQ(Pixels(s), once);
    EXPECT_EQ(glyphs.renders, renders) << "the mask is kept";

    // Where the mask went: the origin rounded, or to 1/64 pixel with the phase asked for.
    const double x = c.x * s.pictureGeometry().pxPerMmX, y = c.y * s.pictureGeometry().pxPerMmY;
    int originX = static_cast<int>(std::lround(x));
    if (c.origin == TextOrigin::Fixed64) {
        const auto fixed = static_cast<std::int64_t>(x * 64);
        originX = static_cast<int>(std::floor(fixed / 64.0));
        EXPECT_EQ(glyphs.lastPhase, fixed - originX * 64);
    } else {
        EXPECT_EQ(glyphs.lastPhase, 0);
    }
    GlyphMask mask;
    glyphs.Render("A12", false, 11, glyphs.lastPhase, mask);
    const int left = originX - mask.originX;
    const int top = static_cast<int>(std::lround(y + mask.ascent)) - mask.baseline;
    int inked = 0;
    for (int j = 0; j < s.pictureHeight(); ++j) {
        for (int i = 0; i < s.pictureWidth(); ++i) {
            const std::size_t k = static_cast<std::size_t>(j) * s.pictureWidth() + i;
            const bool inMask = i >= left && i < left + mask.w && j >= top && j < top + mask.h;
            const bool ink =
                inMask &&
                mask.coverage[static_cast<std::size_t>(j - top) * mask.w + i - left] >= 128;
            ASSERT_EQ(once[k], ink ? PixelOf(PixelFormat::RgbaBytes, RGB(255, 255, 255)) : bare[k])
                << i << "," << j;
            inked += ink;
        }
    }
    EXPECT_GT(inked, 0);

    // Erased in the background colour over a background, it leaves no fringe.
    PictureSurface blank(PixelFormat::RgbaBytes, c.origin, &glyphs);
    blank.Resize(Size(170, 160, 1));
    const std::vector<std::uint32_t> empty = Pixels(blank);
    blank.SetCurrentXY(c.x, c.y);
    blank.Print("A12");
    blank.SetForeColor(RGB(0, 0, 0));
    blank.SetCurrentXY(c.x, c.y);
    blank.Print("A12");
    EXPECT_EQ(Pixels(blank), empty);
}

INSTANTIATE_TEST_SUITE_P(Origins, Labels, ::testing::ValuesIn(kLabels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureSurface, WithoutAFontLabelsAreLeftOut) {
    PictureSurface s(PixelFormat::Argb32, TextOrigin::WholePixels, nullptr);
    s.Resize(Size(100, 80, 1));
    const std::vector<std::uint32_t> before = Pixels(s);
    s.ClearDirty();
    s.SetCurrentXY(10, 10);
    s.Print("A");
    EXPECT_EQ(Pixels(s), before);
    EXPECT_TRUE(s.dirty().empty);
}

}  // namespace
}  // namespace horodisk::raster
