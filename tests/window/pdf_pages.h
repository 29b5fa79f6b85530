#pragma once
// Reading back PDF pages and pictures the program wrote, with poppler's tools.
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

namespace horodisk::test {

// Runs a tool to its end; its standard output, or nothing when it failed.
inline std::optional<QString> RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of a PDF file (0 when it cannot be read).
inline int PdfPageCount(const QString& pdf) {
    for (const QString& line : RunTool(QStringLiteral("pdfinfo"), {pdf}).value_or("").split('\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// The first page rendered in grey at dpi, without smoothing, so that lines stay black.
inline QImage RenderPdfPage(const QString& pdf, int dpi) {
    const QString base = pdf + QStringLiteral(".page");
    if (!RunTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                  QStringLiteral("-gray"), QStringLiteral("-aa"), QStringLiteral("no"),
                  QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"),
                  pdf, base}))
        return QImage();
    return QImage(base + QStringLiteral(".png"));
}

inline QString PdfText(const QString& pdf) {
    return RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
        .value_or("")
        .simplified();
}

// A word of a PDF page where pdftotext finds it: its page (from 1) and box in millimetres
// from the page's top-left corner.
struct PdfWord {
    int page = 0;
    QRectF mm;
    QString text;
};
inline QList<PdfWord> PdfWords(const QString& pdf) {
    QList<PdfWord> words;
    const QString xhtml =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
            .value_or("");
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    constexpr double kMmPerPoint = 25.4 / 72;
    for (auto it = tag.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const auto at = [&](int k) { return m.captured(k).toDouble() * kMmPerPoint; };
        words.append({page, QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4))), m.captured(5)});
    }
    return words;
}

// The text lines of a PDF as they lie on its pages, each simplified, blank lines left out.
inline QStringList PdfLines(const QString& pdf) {
    QStringList lines;
    for (const QString& line : RunTool(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                   .value_or("")
                                   .split('\n'))
        if (!line.simplified().isEmpty()) lines << line.simplified();
    return lines;
}

// The smallest rectangle holding every dark pixel of an image (null when there is none).
inline QRect DarkBox(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] >= 128) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether every pixel is black or white.
inline bool OnlyBlackAndWhite(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (row[x] != qRgb(0, 0, 0) && row[x] != qRgb(255, 255, 255)) return false;
    }
    return true;
}

}  // namespace horodisk::test
