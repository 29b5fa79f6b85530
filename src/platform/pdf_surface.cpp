#include "platform/pdf_surface.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace horodisk {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kDotMm = 25.4 / 1200;  // a point drawn: one pixel of the desktop's 1200 dpi
constexpr double kAscentEm = 0.905;     // as the SVG picture: the text's top-left is given
// Four cubic Béziers make a circle within 0.03 % of its radius.
constexpr double kCircleKappa = 0.5522847498307936;

// The page in whole points, as the desktop's PDF writer rounds a page size given in mm.
double PagePoints(double mm) {
    return static_cast<double>(std::lround(mm * kPointsPerMm));
}

// Millimetres (or points) to a tenth of a micrometre, without trailing zeros.
void AppendNumber(std::string& out, double v) {
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%.4f", v);
    while (n > 0 && buf[n - 1] == '0') --n;
    if (n > 0 && buf[n - 1] == '.') --n;
    if (n == 2 && buf[0] == '-' && buf[1] == '0') n = 1, buf[0] = '0';
    out.append(buf, static_cast<std::size_t>(n));
}

void AppendPoint(std::string& out, double x, double y, const char* op) {
    AppendNumber(out, x);
    out += ' ';
    AppendNumber(out, y);
    out += ' ';
    out += op;
    out += '\n';
}

// The text as a PDF string in WinAnsi (Latin-1 for what labels hold): UTF-8 decoded,
// what Latin-1 lacks as '?', the string's own delimiters and every byte outside ASCII's
// printable range escaped, so that the file stays ASCII.
void AppendPdfString(std::string& out, std::string_view text) {
    out += '(';
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::uint32_t c = b;
        std::size_t len = 1;
        if (b >= 0xC0 && b < 0xE0 && i + 1 < text.size())
            c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu), len = 2;
        else if (b >= 0xE0 && b < 0xF0)
            c = '?', len = 3;
        else if (b >= 0xF0)
            c = '?', len = 4;
        else if (b >= 0x80)
            c = '?';
        i += len;
        if (c > 0xFF) c = '?';
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += ')';
}

void AppendColor(std::string& out, Color c, const char* op) {
    AppendNumber(out, RedOf(c) / 255.0);
    out += ' ';
    AppendNumber(out, GreenOf(c) / 255.0);
    out += ' ';
    AppendNumber(out, BlueOf(c) / 255.0);
    out += ' ';
    out += op;
    out += '\n';
}

class PdfPicture final : public PictureFile {
  public:
    PdfPicture(SizeMm size, PdfDelivery deliver) : size_(size), deliver_(std::move(deliver)) {
        // Millimetres from the top-left corner, as the engine draws; then the white ground.
        content_ = "q\n";
        AppendNumber(content_, kPointsPerMm);
        content_ += " 0 0 ";
        AppendNumber(content_, -kPointsPerMm);
        content_ += " 0 ";
        AppendNumber(content_, PagePoints(size.height));
        content_ += " cm\n0 w 2 J 2 j\n1 1 1 rg\n0 0 ";
        AppendNumber(content_, size.width);
        content_ += ' ';
        AppendNumber(content_, size.height);
        content_ += " re f\n";
    }

    void Clear() override {}
    void SetBackColor(Color) override {}
    void SetForeColor(Color c) override { color_ = c; }
    // Paper's lines: the device's thinnest, whatever width the sketch asks for.
    void SetDrawWidth(int) override {}
    void SetFontBold(bool bold) override { bold_ = bold; }

    void PSet(float x, float y) override {
        Fill();
        AppendNumber(content_, x - kDotMm / 2);
        content_ += ' ';
        AppendNumber(content_, y - kDotMm / 2);
        content_ += ' ';
        AppendNumber(content_, kDotMm);
        content_ += ' ';
        AppendNumber(content_, kDotMm);
        content_ += " re f\n";
        curX_ = x, curY_ = y;
    }
    void LineTo(float x, float y) override {
        const PointF line[2] = {{curX_, curY_}, {x, y}};
        Polyline(line, 2);
    }
    void Polyline(const PointF* points, std::size_t count) override {
        if (count == 0) return;
        Stroke();
        AppendPoint(content_, points[0].x, points[0].y, "m");
        // A single point is a line of no length, which the square cap shows as a dot.
        if (count == 1) AppendPoint(content_, points[0].x, points[0].y, "l");
        for (std::size_t i = 1; i < count; ++i)
            AppendPoint(content_, points[i].x, points[i].y, "l");
        content_ += "S\n";
        curX_ = points[count - 1].x, curY_ = points[count - 1].y;
    }
    void Circle(float cx, float cy, float radius) override {
        Stroke();
        const double r = std::abs(static_cast<double>(radius)), k = r * kCircleKappa;
        const double x = cx, y = cy;
        AppendPoint(content_, x + r, y, "m");
        const double arcs[4][6] = {{x + r, y + k, x + k, y + r, x, y + r},
                                   {x - k, y + r, x - r, y + k, x - r, y},
                                   {x - r, y - k, x - k, y - r, x, y - r},
                                   {x + k, y - r, x + r, y - k, x + r, y}};
        for (const auto& a : arcs) {
            for (int i = 0; i < 6; ++i) {
                AppendNumber(content_, a[i]);
                content_ += ' ';
            }
            content_ += "c\n";
        }
        content_ += "S\n";
    }
    void SetCurrentXY(float x, float y) override { curX_ = x, curY_ = y; }
    void Print(std::string_view text) override {
        Fill();
        // The text matrix undoes the page's flip and scale: upright, in points.
        const double sizeMm = pointSize_ * kMmPerPoint;
        content_ += "BT\n/";
        content_ += bold_ ? "F2 " : "F1 ";
        AppendNumber(content_, pointSize_);
        content_ += " Tf\n";
        AppendNumber(content_, kMmPerPoint);
        content_ += " 0 0 ";
        AppendNumber(content_, -kMmPerPoint);
        content_ += ' ';
        AppendNumber(content_, curX_);
        content_ += ' ';
        AppendNumber(content_, curY_ + kAscentEm * sizeMm);
        content_ += " Tm\n";
        AppendPdfString(content_, text);
        content_ += " Tj\nET\n";
    }
    void SetFont(std::string_view, double pointSize) override { pointSize_ = pointSize; }

    bool Finish() override {
        if (finished_) return false;
        finished_ = true;
        content_ += "Q\n";
        return deliver_ && deliver_(PdfDocument(size_, content_), size_.width, size_.height);
    }
    bool Failed() const override { return false; }

  private:
    // The colour operators only where the colour changed since the last use.
    void Stroke() {
        if (stroke_ == color_ && strokeSet_) return;
        AppendColor(content_, color_, "RG");
        stroke_ = color_, strokeSet_ = true;
    }
    void Fill() {
        if (fill_ == color_ && fillSet_) return;
        AppendColor(content_, color_, "rg");
        fill_ = color_, fillSet_ = true;
    }

    SizeMm size_;
    PdfDelivery deliver_;
    std::string content_;
    Color color_ = 0, stroke_ = 0, fill_ = 0;
    bool strokeSet_ = false, fillSet_ = false;  // the ground's fill is white, not set here
    bool bold_ = false, finished_ = false;
    double pointSize_ = 8;
    float curX_ = 0, curY_ = 0;
};

}  // namespace

std::string PdfDocument(SizeMm size, const std::string& content) {
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    AppendNumber(page, PagePoints(size.width));
    page += ' ';
    AppendNumber(page, PagePoints(size.height));
    page += "] /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>";
    objects.push_back(page);
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Title (Horodisk sketch) /Producer (Horodisk) >>");

    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R /Info 7 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::unique_ptr<PictureFile> CreatePdfPicture(SizeMm size, PdfDelivery deliver) {
    return std::make_unique<PdfPicture>(size, std::move(deliver));
}

}  // namespace horodisk
