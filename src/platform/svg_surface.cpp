#include "platform/svg_surface.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace horodisk {

namespace {

constexpr double kHairlineMm = 25.4 / 300;  // one pixel of a 300-dpi picture
// Exported pictures are written as the desktop writes them: in units of 1/1200 inch, its
// vector resolution, with lines one device pixel wide at any size they are shown at.
constexpr double kPictureUnitsPerMm = 1200 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kAscentEm = 0.905;  // Arial's ascent: the text's top-left is given

// A number of millimetres to a micrometre, without trailing zeros.
void AppendNumber(std::string& out, double v) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%.3f", v);
    while (n > 0 && buf[n - 1] == '0') --n;
    if (n > 0 && buf[n - 1] == '.') --n;
    if (n == 2 && buf[0] == '-' && buf[1] == '0') n = 1, buf[0] = '0';
    out.append(buf, static_cast<std::size_t>(n));
}

std::string ColorText(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return buf;
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        const char* entity = c == '&'   ? "&amp;"
                             : c == '<' ? "&lt;"
                             : c == '>' ? "&gt;"
                             : c == '"' ? "&quot;"
                                        : nullptr;
        if (entity)
            out += entity;
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            out += c;  // XML 1.0 allows no other control characters
    }
}

// The drawing operations of both kinds of paper: SVG elements in page millimetres,
// position = offset + scale x drawing position.
template <class Base>
class SvgSurface : public Base {
  public:
    SvgSurface(SizeMm page, SvgDelivery deliver) : page_(page), deliver_(std::move(deliver)) {}

    void Clear() override { body_.clear(); }
    void SetBackColor(Color) override {}
    void SetForeColor(Color c) override { stroke_ = ColorText(c); }
    // Paper's lines are hairlines whatever width the sketch asks for.
    void SetDrawWidth(int) override {}
    void SetFontBold(bool bold) override { bold_ = bold; }

    void PSet(float x, float y) override {
        body_ += "<rect x=\"";
        const double dot = units_ == 1 ? kHairlineMm : 1;
        AppendNumber(body_, X(x) - dot / 2);
        body_ += "\" y=\"";
        AppendNumber(body_, Y(y) - dot / 2);
        body_ += "\" width=\"";
        AppendNumber(body_, dot);
        body_ += "\" height=\"";
        AppendNumber(body_, dot);
        body_ += "\" fill=\"" + stroke_ + "\" stroke=\"none\"/>\n";
        curX_ = x, curY_ = y;
    }
    void LineTo(float x, float y) override {
        const PointF line[2] = {{curX_, curY_}, {x, y}};
        Polyline(line, 2);
    }
    void Polyline(const PointF* points, std::size_t count) override {
        if (count == 0) return;
        body_ += "<polyline points=\"";
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) body_ += ' ';
            AppendNumber(body_, X(points[i].x));
            body_ += ',';
            AppendNumber(body_, Y(points[i].y));
        }
        body_ += "\" stroke=\"" + stroke_ + "\"" + lineEffect_ + "/>\n";
        curX_ = points[count - 1].x, curY_ = points[count - 1].y;
    }
    void Circle(float cx, float cy, float radius) override {
        body_ += "<circle cx=\"";
        AppendNumber(body_, X(cx));
        body_ += "\" cy=\"";
        AppendNumber(body_, Y(cy));
        body_ += "\" r=\"";
        AppendNumber(body_, std::abs(radius * scale_) * units_);
        body_ += "\" stroke=\"" + stroke_ + "\"" + lineEffect_ + "/>\n";
    }
    void SetCurrentXY(float x, float y) override { curX_ = x, curY_ = y; }
    void Print(std::string_view text) override {
        // The text keeps its point size at any page scale.
        const double size = pointSize_ * kMmPerPoint * units_;
        body_ += "<text x=\"";
        AppendNumber(body_, X(curX_));
        body_ += "\" y=\"";
        AppendNumber(body_, Y(curY_) + kAscentEm * size);
        body_ += "\" font-family=\"";
        AppendEscaped(body_, family_);
        body_ += ", sans-serif\" font-size=\"";
        AppendNumber(body_, size);
        body_ += bold_ ? "\" font-weight=\"bold" : "";
        body_ += "\" fill=\"" + stroke_ + "\" stroke=\"none\" xml:space=\"preserve\">";
        AppendEscaped(body_, text);
        body_ += "</text>\n";
    }

    void SetFont(std::string_view family, double pointSize) override {
        family_ = family;
        pointSize_ = pointSize;
    }

  protected:
    std::string Document(bool whiteGround) const {
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
        AppendNumber(svg, page_.width);
        svg += "mm\" height=\"";
        AppendNumber(svg, page_.height);
        svg += "mm\" viewBox=\"0 0 ";
        AppendNumber(svg, page_.width * units_);
        svg += ' ';
        AppendNumber(svg, page_.height * units_);
        svg += "\">\n<title>Horodisk sketch</title>\n";
        if (whiteGround) svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        svg += "<g fill=\"none\" stroke-width=\"";
        AppendNumber(svg, units_ == 1 ? kHairlineMm : 1);
        svg += "\">\n" + body_ + "</g>\n</svg>\n";
        return svg;
    }
    bool Deliver(bool whiteGround) const {
        return deliver_ && deliver_(Document(whiteGround), page_.width, page_.height);
    }

    SizeMm page_;
    SvgDelivery deliver_;
    double scale_ = 1, dx_ = 0, dy_ = 0;
    double units_ = 1;        // document units per millimetre
    std::string lineEffect_;  // what each line element adds to its stroke

  private:
    double X(double x) const { return (dx_ + scale_ * x) * units_; }
    double Y(double y) const { return (dy_ + scale_ * y) * units_; }

    std::string body_;
    std::string stroke_ = "#000000";
    bool bold_ = false;
    std::string family_ = "Arial";
    double pointSize_ = 8;
    float curX_ = 0, curY_ = 0;
};

class SvgPrinter final : public SvgSurface<Printer> {
  public:
    explicit SvgPrinter(SvgDelivery deliver)
        : SvgSurface({kPageWidthMm, kPageHeightMm}, std::move(deliver)) {
        dx_ = dy_ = kPageMarginMm;
    }
    SizeMm PrintableArea() const override {
        return {kPageWidthMm - 2 * kPageMarginMm, kPageHeightMm - 2 * kPageMarginMm};
    }
    void SetPageScale(double scale, double dx, double dy) override {
        scale_ = scale;
        dx_ = kPageMarginMm + dx;
        dy_ = kPageMarginMm + dy;
    }
    // The print command draws one page; a document of several would need one SVG each.
    void NewPage() override {}
    bool EndDoc() override {
        if (aborted_ || ended_) return false;
        ended_ = true;
        if (!Deliver(false)) failed_ = true;
        return !failed_;
    }
    void Abort() override { aborted_ = true; }
    bool Failed() const override { return failed_; }

  private:
    bool aborted_ = false, ended_ = false, failed_ = false;
};

class SvgPicture final : public SvgSurface<PictureFile> {
  public:
    // The page is a whole number of units, as the desktop's picture is a whole number of
    // its device pixels.
    SvgPicture(SizeMm size, SvgDelivery deliver)
        : SvgSurface({std::ceil(size.width * kPictureUnitsPerMm) / kPictureUnitsPerMm,
                      std::ceil(size.height * kPictureUnitsPerMm) / kPictureUnitsPerMm},
                     std::move(deliver)) {
        units_ = kPictureUnitsPerMm;
        lineEffect_ = " vector-effect=\"non-scaling-stroke\"";
        drawn_ = size;
    }
    // Pictures have a white ground, as the desktop's. The size handed on is the drawing's,
    // from which a PNG takes its pixels as the desktop's does.
    bool Finish() override {
        return deliver_ && deliver_(Document(true), drawn_.width, drawn_.height);
    }

  private:
    SizeMm drawn_;
};

}  // namespace

std::unique_ptr<Printer> CreateSvgPrinter(SvgDelivery deliver) {
    return std::make_unique<SvgPrinter>(std::move(deliver));
}

std::unique_ptr<PictureFile> CreateSvgPicture(SizeMm size, SvgDelivery deliver) {
    return std::make_unique<SvgPicture>(size, std::move(deliver));
}

}  // namespace horodisk
