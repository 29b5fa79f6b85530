#include "sketch/construction_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/number_text.h"
#include "platform/types.h"
#include "sketch/record_writer.h"
#include "sketch/section_text.h"
#include "sketch/tables.h"

namespace horodisk {

namespace {

constexpr std::string_view kRecordEnd = "\r\n";
constexpr int kSlots = Construction::kSlots;
// A line's true geodesic, in version 2.
constexpr std::string_view kDiameterMark = "DIAMETER";
constexpr std::string_view kGeodesicMark = "GEODESIC";

// ---- Writing -----------------------------------------------------------------------

// The section's fields: floats exact to the bit, texts quoted with their escapes.
class SectionWriter : public RecordWriter {
  public:
    using RecordWriter::RecordWriter;
    void Float(double v) { Field(ExactFloatText(v)); }
    void Text(std::string_view s) { Field(QuoteText(s)); }
};

// Parents, which, x and y, texts: the fields the recipe's kind uses, in this order.
void WriteRecipeFields(SectionWriter& w, const Recipe& r) {
    const RecipeShape& shape = ShapeOf(r.kind);
    w.Text(shape.name);
    for (int k = 0; k < shape.parentCount; ++k) w.Int(r.parents[k]);
    if (shape.which) w.Int(r.which);
    if (shape.at) {
        w.Float(r.x);
        w.Float(r.y);
    }
    if (shape.texts >= 1) w.Text(r.text1);
    if (shape.texts >= 2) w.Text(r.text2);
    if (const auto& g = r.geodesic) {
        w.Text(g->diameter ? kDiameterMark : kGeodesicMark);
        w.Float(g->x);
        w.Float(g->y);
        if (!g->diameter) w.Float(g->r);
    }
    w.End();
}

// ---- Reading -----------------------------------------------------------------------

struct Field {
    std::string_view text;  // inside the quotes for a quoted field
    bool quoted = false;
};

// The records of the section, each up to its CR LF.
class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    SectionFault Next(std::string_view& record) {
        // The first LF ends the record when a CR is just before it; an LF alone is no record
        // end, and whatever CR LF came later, this record would hold it.
        const std::string_view rest = text_.substr(pos_);
        const void* lf = std::memchr(rest.data(), '\n', rest.size());
        if (lf) {
            const std::size_t at =
                static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data());
            if (at == 0 || rest[at - 1] != '\r') return SectionFault::Syntax;
            record = rest.substr(0, at - 1);
            pos_ += at + 1;
            if (std::memchr(record.data(), '\r', record.size())) return SectionFault::Syntax;
            return SectionFault::None;
        }
        // No LF: cut short, perhaps between CR and LF; but a CR elsewhere is no record end.
        const std::size_t cr = rest.find('\r');
        return cr == std::string_view::npos || cr + 1 == rest.size() ? SectionFault::Truncated
                                                                     : SectionFault::Syntax;
    }
    bool AtEnd() const { return pos_ == text_.size(); }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A record's fields; a quoted field runs to the next quote, as in the 402 records.
bool SplitFields(std::string_view record, std::vector<Field>& fields) {
    fields.clear();
    std::size_t pos = 0;
    for (;;) {
        Field f;
        if (pos < record.size() && record[pos] == '"') {
            const std::size_t close = record.find('"', pos + 1);
            if (close == std::string_view::npos) return false;
            f = {record.substr(pos + 1, close - pos - 1), true};
            pos = close + 1;
        } else {
            const std::size_t end = std::min(record.find(',', pos), record.size());
            f = {record.substr(pos, end - pos), false};
            if (f.text.find('"') != std::string_view::npos) return false;
            pos = end;
        }
        fields.push_back(f);
        if (pos == record.size()) return true;
        if (record[pos] != ',') return false;
        ++pos;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal integer as the writer writes one: no sign but minus, no leading zeros.
bool IsIntegerText(std::string_view t) {
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    if (t.empty() || !std::all_of(t.begin(), t.end(), IsDigit)) return false;
    return t == "0" || t.front() != '0';
}

// A count 0..max, written as the writer writes it.
std::optional<std::size_t> ParseCount(const Field& f, std::size_t max) {
    if (f.quoted || !IsIntegerText(f.text) || f.text.front() == '-') return std::nullopt;
    if (f.text.size() > 9) return std::nullopt;  // beyond every bound
    std::size_t v = 0;
    for (char c : f.text) v = v * 10 + static_cast<std::size_t>(c - '0');
    if (v > max) return std::nullopt;
    return v;
}

SectionFault ParseSlot(const Field& f, Slot& out) {
    // One to three digits, the first not 0, as every slot is written: read in the one look.
    const std::string_view t = f.text;
    if (!f.quoted && !t.empty() && t.size() <= 3 && t.front() >= '1' && t.front() <= '9') {
        int v = t.front() - '0';
        std::size_t i = 1;
        for (; i < t.size() && IsDigit(t[i]); ++i) v = v * 10 + (t[i] - '0');
        if (i == t.size()) {
            if (v > kSlots) return SectionFault::SlotRange;
            out = static_cast<Slot>(v);
            return SectionFault::None;
        }
    }
    if (f.quoted || !IsIntegerText(f.text)) return SectionFault::Syntax;
    const auto v = ParseFileInt(f.text);  // 16 bits, as every slot field of the file
    if (!v || *v < 1 || *v > kSlots) return SectionFault::SlotRange;
    out = *v;
    return SectionFault::None;
}

SectionFault ParseSmallInt(const Field& f, std::int16_t& out) {
    if (f.quoted || !IsIntegerText(f.text)) return SectionFault::Syntax;
    const auto v = ParseFileInt(f.text);
    if (!v) return SectionFault::Syntax;
    out = *v;
    return SectionFault::None;
}

SectionFault ParseFloat(const Field& f, double& out) {
    const auto v = f.quoted ? std::nullopt : ParseExactFloat(f.text);
    if (!v) return SectionFault::Syntax;
    out = *v;
    return SectionFault::None;
}

// Decoded straight into `out`, which on a fault holds no meaning.
SectionFault ParseText(const Field& f, std::size_t maxBytes, std::string& out) {
    if (!f.quoted) return SectionFault::Syntax;
    return UnquoteTextInto(f.text, maxBytes, out) ? SectionFault::None : SectionFault::Text;
}

bool IsMark(const Field& f, std::string_view mark) {
    return f.quoted && f.text == mark;
}

// Version 2's true geodesic after the kind's fields, from fields[i] on: nothing or a whole
// geodesic. Whether the kind may have one is the construction's check.
SectionFault ParseGeodesic(const std::vector<Field>& fields, std::size_t i, Recipe& r) {
    if (i == fields.size()) return SectionFault::None;
    TrueGeodesic g;
    g.diameter = IsMark(fields[i], kDiameterMark);
    if (!g.diameter && !IsMark(fields[i], kGeodesicMark)) return SectionFault::Syntax;
    if (fields.size() != i + (g.diameter ? 3 : 4)) return SectionFault::Syntax;
    SectionFault f = ParseFloat(fields[i + 1], g.x);
    if (f == SectionFault::None) f = ParseFloat(fields[i + 2], g.y);
    if (f == SectionFault::None && !g.diameter) f = ParseFloat(fields[i + 3], g.r);
    if (f == SectionFault::None) r.geodesic = g;
    return f;
}

// The fields after the slot: the kind's name, then what the kind uses, then in version 2
// the line's true geodesic where it keeps one.
SectionFault ParseRecipe(const std::vector<Field>& fields, SlotKind slotKind, Recipe& r,
                         int version = kConstructionVersion) {
    if (fields.size() < 3 || !fields[2].quoted) return SectionFault::Syntax;
    if (!RecipeKindNamed(fields[2].text, r.kind)) return SectionFault::Syntax;
    const RecipeShape& shape = ShapeOf(r.kind);
    if (shape.slotKind != slotKind) return SectionFault::WrongSlot;
    const std::size_t want = 3 + static_cast<std::size_t>(shape.parentCount) + shape.which +
                             2 * shape.at + static_cast<std::size_t>(shape.texts);
    if (version >= kConstructionGeodesicVersion && fields.size() > want) {
        if (const auto f = ParseGeodesic(fields, want, r); f != SectionFault::None) return f;
    } else if (fields.size() != want) {
        return SectionFault::Syntax;
    }
    std::size_t i = 3;
    SectionFault f = SectionFault::None;
    for (int k = 0; k < shape.parentCount && f == SectionFault::None; ++k)
        f = ParseSlot(fields[i++], r.parents[k]);
    if (shape.which && f == SectionFault::None) f = ParseSmallInt(fields[i++], r.which);
    if (shape.at && f == SectionFault::None) f = ParseFloat(fields[i++], r.x);
    if (shape.at && f == SectionFault::None) f = ParseFloat(fields[i++], r.y);
    if (shape.texts >= 1 && f == SectionFault::None)
        f = ParseText(fields[i++], Construction::kMaxTextBytes, r.text1);
    if (shape.texts >= 2 && f == SectionFault::None)
        f = ParseText(fields[i++], Construction::kMaxTextBytes, r.text2);
    return f;
}

SectionFault FromConstruction(ConstructionFault f) {
    switch (f) {
        case ConstructionFault::None:
            return SectionFault::None;
        case ConstructionFault::EmptySlot:
            return SectionFault::EmptySlot;
        case ConstructionFault::WrongSlot:
            return SectionFault::WrongSlot;
        case ConstructionFault::Reference:
            return SectionFault::Reference;
        case ConstructionFault::Kind:
            return SectionFault::Kind;
        case ConstructionFault::Mismatch:
            return SectionFault::Mismatch;
        case ConstructionFault::Value:
            return SectionFault::Value;
        case ConstructionFault::Cycle:
            return SectionFault::Cycle;
    }
    return SectionFault::Value;
}

// The header's version: 1 or 2, or which fault another one is.
SectionFault CheckVersion(const Field& f, int& version) {
    if (f.quoted || !IsIntegerText(f.text)) return SectionFault::Syntax;
    version = f.text == "1" ? 1 : f.text == "2" ? 2 : 0;
    if (version != 0) return SectionFault::None;
    return f.text.front() == '-' || f.text == "0" ? SectionFault::UnknownVersion
                                                  : SectionFault::LaterVersion;
}

struct Counts {
    int version = kConstructionVersion;
    std::size_t recipes = 0, measurements = 0, lines = 0;
};

SectionFault ParseHeader(const std::vector<Field>& fields, Counts& n) {
    if (fields.size() < 2 || !IsMark(fields[0], kConstructionSectionName))
        return SectionFault::NotASection;
    // A later version may have a header of another shape: its number decides first.
    int version = 0;
    if (const SectionFault f = CheckVersion(fields[1], version); f != SectionFault::None) return f;
    if (fields.size() != 5) return SectionFault::Syntax;
    const auto recipes = ParseCount(fields[2], kMaxRecipes);
    const auto measurements = ParseCount(fields[3], Construction::kMaxMeasurements);
    const auto lines = ParseCount(fields[4], kMaxLogLines);
    if (!recipes || !measurements || !lines) return SectionFault::Count;
    n = {version, *recipes, *measurements, *lines};
    return SectionFault::None;
}

// Whether each recipe's parents with recipes are older than it.
bool ParentsComeFirst(const Construction& c, const std::vector<SlotRef>& written) {
    for (const SlotRef at : written) {
        const std::uint32_t seq = c.SequenceOf(at);
        for (const SlotRef p : c.ParentsOf(at))
            if (c.Find(p) && c.SequenceOf(p) >= seq) return false;
    }
    return true;
}

SectionFault ReadSection(std::string_view text, const SketchTables& tables,
                         ConstructionSection& out) {
    if (text.size() > kMaxSectionBytes) return SectionFault::TooLarge;
    const std::string opening = "\"" + std::string(kConstructionSectionName) + "\",";
    if (!text.starts_with(opening))
        return std::string_view(opening).starts_with(text) ? SectionFault::Truncated
                                                           : SectionFault::NotASection;

    RecordReader records(text);
    std::string_view record;
    std::vector<Field> fields;
    const auto next = [&]() {
        const SectionFault f = records.Next(record);
        if (f != SectionFault::None) return f;
        return SplitFields(record, fields) ? SectionFault::None : SectionFault::Syntax;
    };

    Counts n;
    if (const auto f = next(); f != SectionFault::None) return f;
    if (const auto f = ParseHeader(fields, n); f != SectionFault::None) return f;

    Construction& c = out.construction;
    std::vector<SlotRef> written;
    written.reserve(n.recipes);
    std::size_t geodesics = 0;
    for (std::size_t i = 0; i < n.recipes; ++i) {
        if (const auto f = next(); f != SectionFault::None) return f;
        if (fields.size() < 2) return SectionFault::Syntax;
        SlotRef at;
        SlotKind slotKind;
        if (IsMark(fields[0], "P")) {
            at.table = Table::Point;
            slotKind = SlotKind::Point;
        } else if (IsMark(fields[0], "O")) {
            at.table = Table::Object;
            slotKind = SlotKind::Object;
        } else {
            return SectionFault::Syntax;
        }
        if (const auto f = ParseSlot(fields[1], at.slot); f != SectionFault::None) return f;
        Recipe r;
        if (const auto f = ParseRecipe(fields, slotKind, r, n.version); f != SectionFault::None)
            return f;
        geodesics += r.geodesic.has_value();
        if (c.Find(at)) return SectionFault::Duplicate;
        c.Set(at, std::move(r));  // in record order: the sequence numbers follow it
        written.push_back(at);
    }
    for (std::size_t i = 0; i < n.measurements; ++i) {
        if (const auto f = next(); f != SectionFault::None) return f;
        if (fields.size() < 2 || !IsMark(fields[0], "M")) return SectionFault::Syntax;
        const auto number = ParseCount(fields[1], Construction::kMaxMeasurements);
        if (number != i + 1) return SectionFault::Syntax;
        Recipe r;
        if (const auto f = ParseRecipe(fields, SlotKind::Measurement, r, n.version);
            f != SectionFault::None)
            return f;
        c.AddMeasurement(std::move(r));
    }
    // Each line's record takes at least its two quotes and CR LF, so a count the text
    // cannot hold reserves no more than the text could.
    constexpr std::size_t kShortestLine = 4;
    out.log.reserve(std::min(n.lines, text.size() / kShortestLine));
    for (std::size_t i = 0; i < n.lines; ++i) {
        if (const auto f = next(); f != SectionFault::None) return f;
        if (fields.size() != 1) return SectionFault::Syntax;
        std::string& line = out.log.emplace_back();
        if (const auto f = ParseText(fields[0], kMaxLogLineBytes, line); f != SectionFault::None)
            return f;
    }
    if (!records.AtEnd()) return SectionFault::Trailing;
    // The writer writes version 2 only for a true geodesic.
    if (n.version == kConstructionGeodesicVersion && geodesics == 0) return SectionFault::Syntax;

    if (const auto f = FromConstruction(c.ValidateRecipes(tables)); f != SectionFault::None)
        return f;
    // The writer writes in construction order; read back, the order is the records' own.
    // The records number the recipes in their order, so it is when every recipe comes after
    // its parents' (then there is no cycle either); only else is the order worked out.
    if (ParentsComeFirst(c, written)) return SectionFault::None;
    if (static_cast<int>(c.Order().size()) != c.Count()) return SectionFault::Cycle;
    return SectionFault::Order;
}

}  // namespace

std::string_view FaultName(SectionFault fault) {
    switch (fault) {
        case SectionFault::None:
            return "none";
        case SectionFault::NotASection:
            return "not a construction section";
        case SectionFault::Truncated:
            return "truncated";
        case SectionFault::TooLarge:
            return "too large";
        case SectionFault::UnknownVersion:
            return "unknown version";
        case SectionFault::LaterVersion:
            return "later version";
        case SectionFault::Count:
            return "bad count";
        case SectionFault::Syntax:
            return "bad record";
        case SectionFault::SlotRange:
            return "slot out of range";
        case SectionFault::Text:
            return "bad string";
        case SectionFault::Duplicate:
            return "two recipes for one slot";
        case SectionFault::Order:
            return "recipe before its parent";
        case SectionFault::Trailing:
            return "records after the section";
        case SectionFault::EmptySlot:
            return FaultName(ConstructionFault::EmptySlot);
        case SectionFault::WrongSlot:
            return FaultName(ConstructionFault::WrongSlot);
        case SectionFault::Reference:
            return FaultName(ConstructionFault::Reference);
        case SectionFault::Kind:
            return FaultName(ConstructionFault::Kind);
        case SectionFault::Mismatch:
            return FaultName(ConstructionFault::Mismatch);
        case SectionFault::Value:
            return FaultName(ConstructionFault::Value);
        case SectionFault::Cycle:
            return FaultName(ConstructionFault::Cycle);
    }
    return "unknown";
}

std::string WriteConstructionSection(const Construction& c, const std::vector<std::string>& log) {
    std::string body;
    SectionWriter w(body);
    const std::vector<SlotRef> order = c.Order();
    bool geodesic = false;
    for (SlotRef at : order) {
        geodesic = geodesic || c.Find(at)->geodesic.has_value();
        w.Text(at.table == Table::Point ? "P" : "O");
        w.Int(at.slot);
        WriteRecipeFields(w, *c.Find(at));
    }
    const auto& measurements = c.Measurements();
    for (std::size_t i = 0; i < measurements.size(); ++i) {
        w.Text("M");
        w.Int(static_cast<long long>(i + 1));
        WriteRecipeFields(w, measurements[i]);
    }

    // The newest lines that fit; the header's few bytes are kept free.
    constexpr std::size_t kHeaderRoom = 64;
    std::size_t room = kMaxSectionBytes - std::min(kMaxSectionBytes, body.size() + kHeaderRoom);
    std::vector<std::string> kept;
    for (auto it = log.rbegin(); it != log.rend() && kept.size() < kMaxLogLines; ++it) {
        std::string record = QuoteText(std::string_view(*it).substr(0, kMaxLogLineBytes));
        record += kRecordEnd;
        if (record.size() > room) break;
        room -= record.size();
        kept.push_back(std::move(record));
    }

    std::string out;
    SectionWriter h(out);
    h.Text(kConstructionSectionName);
    h.Int(geodesic ? kConstructionGeodesicVersion : kConstructionVersion);
    h.Int(static_cast<long long>(order.size()));
    h.Int(static_cast<long long>(measurements.size()));
    h.Int(static_cast<long long>(kept.size()));
    h.End();
    out += body;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) out += *it;
    return out;
}

SectionRead ReadConstructionSection(std::string_view text, const SketchTables& tables) {
    SectionRead result;
    if (text.empty()) return result;  // an older file: no section, no fault
    // Read in place: moving a whole construction afterwards would cost a copy of every entry.
    result.fault = ReadSection(text, tables, result.section.emplace());
    if (result.fault != SectionFault::None) result.section.reset();
    return result;
}

std::vector<std::string> LogLines(std::string_view logText) {
    std::vector<std::string> lines;
    while (!logText.empty()) {
        const std::size_t end = logText.find(kRecordEnd);
        lines.emplace_back(logText.substr(0, end));
        if (end == std::string_view::npos) break;
        logText.remove_prefix(end + kRecordEnd.size());
    }
    return lines;
}

std::string LogText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kRecordEnd;
    }
    return text;
}

}  // namespace horodisk
