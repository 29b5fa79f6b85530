/*
 * Breaks the log into lines that fit a column, places them on pages or beside a picture, and
 * prints the placed ones. Both layouts wrap through WrapLine with a measure supplied by the caller
 * and yield positions in millimetres. PrintLog then takes the texts in page order and turns page
 * positions back into drawing coordinates.
 */
#include "engine/print_log.h"

#include <algorithm>

namespace horodisk {

// Allows 0.6 em a character: at 8 points an em is 8 x 25.4 / 72 = 2.82 mm, so ten characters count
// as about 16.9 mm.
TextMeasure EstimatedMeasure(double pointSize) {
    const double em = pointSize * 25.4 / 72;
    return [em](std::string_view text) {
        std::size_t chars = 0;  // UTF-8 characters: bytes that begin one
        for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
        return 0.6 * em * static_cast<double>(chars);
    };
}

TextMeasure MeasureOf(const Surface& surface, double pointSize) {
    // A negative width from the surface selects the estimate. The surface is held by reference and
    // must outlive the returned function.
    return [&surface, estimate = EstimatedMeasure(pointSize)](std::string_view text) {
        const double w = surface.TextWidthMm(text);
        return w >= 0 ? w : estimate(text);
    };
}

// Spaces travel with the word after them, so indentation survives at the start of a line but is
// dropped at a break. With room for ten equal characters, "aaaa bbbb cccc" gives "aaaa bbbb" and
// "cccc".
std::vector<std::string> WrapLine(std::string_view line, double width, const TextMeasure& measure) {
    std::vector<std::string> pieces;
    std::string current;
    const auto fits = [&](std::string_view s) { return measure(s) <= width; };
    std::size_t at = 0;
    while (at < line.size()) {
        // The next word with the spaces before it.
        std::size_t end = line.find_first_not_of(' ', at);
        end = end == std::string_view::npos ? line.size() : line.find(' ', end);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view word = line.substr(at, end - at);
        at = end;
        if (fits(current + std::string(word))) {
            current += word;
            continue;
        }
        if (!current.empty()) pieces.push_back(current);
        std::string_view rest = word.substr(std::min(word.find_first_not_of(' '), word.size()));
        // A word wider than the column alone is cut between characters.
        current.clear();
        while (!rest.empty() && !fits(rest)) {
            // At least one character is taken even if it is too wide, or the loop would never end.
            std::size_t n = 1;
            while (n < rest.size()) {
                std::size_t next = n + 1;
                while (next < rest.size() &&
                       (static_cast<unsigned char>(rest[next]) & 0xC0) == 0x80)
                    ++next;
                if (!fits(rest.substr(0, next))) break;
                n = next;
            }
            while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
            pieces.emplace_back(rest.substr(0, n));
            rest.remove_prefix(n);
        }
        current = std::string(rest);
    }
    // An empty line still yields one empty piece, so it keeps its height in the layout.
    if (!current.empty() || pieces.empty()) pieces.push_back(current);
    return pieces;
}

namespace {

struct Column {
    double x, y, width, bottom;
};

}  // namespace

std::vector<PlacedText> LayOutLogOnPages(const std::vector<std::string>& lines,
                                         const BoxMm& drawing, SizeMm printable,
                                         const TextMeasure& measure) {
    const Column wholePage{0, 0, printable.width, printable.height};
    Column first = wholePage;
    // On a page lower than one line, each piece would start a new page and still overrun it.
    if (!(printable.width > 0 && printable.height >= kLogLineMm)) return {};
    const double besideX = std::max(0.0, drawing.x1 + kLogGapMm);
    const double belowY = std::max(0.0, drawing.y1 + kLogGapMm);
    bool onFirst = true;
    if (printable.width - besideX >= kLogMinColumnMm) {
        first = {besideX, 0, printable.width - besideX, printable.height};
    } else if (printable.height - belowY >= 3 * kLogLineMm) {
        first = {0, belowY, printable.width, printable.height};
    } else {
        onFirst = false;
    }
    std::vector<PlacedText> placed;
    // Page 0 is the drawing's own; when neither the space beside it nor three lines below it will
    // do, the log starts on page 1.
    int page = onFirst ? 0 : 1;
    Column column = onFirst ? first : wholePage;
    double y = column.y;
    for (const std::string& line : lines) {
        for (std::string& piece : WrapLine(line, column.width, measure)) {
            // Pieces already wrapped keep the first column's width after a page break; only the
            // next line uses the full page.
            if (y + kLogLineMm > column.bottom) {
                ++page;
                column = wholePage;  // further pages hold the log alone
                y = 0;
            }
            placed.push_back({page, column.x, y, std::move(piece)});
            y += kLogLineMm;
        }
    }
    return placed;
}

// The picture grows to hold the log instead of paging; the column is as wide as the longest line,
// up to kLogPictureColumnMm.
PictureLog LayOutLogInPicture(const std::vector<std::string>& lines, SizeMm drawing,
                              const TextMeasure& measure) {
    PictureLog log;
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure(line));
    const double width = std::min(widest, kLogPictureColumnMm);
    const double x = drawing.width + kLogGapMm;
    double y = kLogGapMm;
    for (const std::string& line : lines) {
        for (std::string& piece : WrapLine(line, width, measure)) {
            log.texts.push_back({0, x, y, std::move(piece)});
            y += kLogLineMm;
        }
    }
    log.size = {x + width + kLogGapMm, std::max(drawing.height, y + kLogGapMm)};
    return log;
}

bool PrintLog(Surface& surface, const std::vector<PlacedText>& texts, double scale, double dx,
              double dy, const std::function<void()>& newPage) {
    int page = 0;
    surface.SetFontBold(false);
    for (const PlacedText& t : texts) {
        for (; page < t.page; ++page) newPage();
        if (t.text.empty()) continue;
        // Undoes the page scale: with scale 0.5 and dx 10, page position 60 becomes 100, which the
        // surface maps back to 60.
        surface.SetCurrentXY(static_cast<float>((t.x - dx) / scale),
                             static_cast<float>((t.y - dy) / scale));
        surface.Print(t.text);
        if (surface.Failed()) return false;
    }
    return !surface.Failed();
}

}  // namespace horodisk
