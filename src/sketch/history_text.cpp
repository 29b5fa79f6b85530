/*
 * Writes a history as lines of comma-separated records and reads such text back strictly. The
 * writer puts the number of steps first, then for each step a header whose counts say how many
 * records of each sort follow. The reader is steered by those counts, so the order of fields and
 * records in WriteHistoryText and ReadStep must change together. A Reader holds one record at a
 * time: Next loads it and the getters take its fields in turn. A failure travels up as nullopt,
 * and no partly read history is returned.
 */
#include "sketch/history_text.h"

#include <tuple>
#include <vector>

#include "sketch/record_writer.h"
#include "sketch/section_text.h"

namespace horodisk {

namespace {

constexpr std::size_t kMaxText = 100000;
// Bounds the line and run counts in a step header. Nothing is reserved from a count, so one too
// large for the text fails at the first missing record.
constexpr std::size_t kMaxCount = 1000000;
constexpr std::string_view kDiameterMark = "DIAMETER";
constexpr std::string_view kGeodesicMark = "GEODESIC";

// Adds quoted text, exact numbers and whole recipes to the record writer. Recipe and Entry put
// their fields into the record being built, and the caller ends it.
class Writer : public RecordWriter {
  public:
    using RecordWriter::RecordWriter;
    void Text(std::string_view s) { Field(QuoteText(s)); }
    void Float(double v) { Field(ExactFloatText(v)); }
    // Nine fields: the kind, three parents, which, x, y and two texts. A geodesic adds three more
    // for a diameter or four otherwise, so the field count varies and the reader asks for a
    // minimum.
    void Recipe(const horodisk::Recipe& r) {
        Text(ShapeOf(r.kind).name);
        for (const Slot p : r.parents) Int(p);
        Int(r.which);
        Float(r.x);
        Float(r.y);
        Text(r.text1);
        Text(r.text2);
        // Only a line a motion left on its true geodesic has more.
        if (const auto& g = r.geodesic) {
            // The mark is quoted, while what may follow a recipe inside an "E" record, a dash or a
            // number, is not. That is how the reader knows whether a geodesic is there.
            Text(g->diameter ? kDiameterMark : kGeodesicMark);
            Float(g->x);
            Float(g->y);
            if (!g->diameter) Float(g->r);
        }
    }
    void Entry(const std::optional<Construction::Entry>& e) {
        // A bare dash stands for a slot without a recipe; it cannot be taken for seq, which has
        // digits.
        if (!e) return Field("-");
        Int(e->seq);
        Recipe(e->recipe);
    }
};

// One record's fields; a quoted field runs to the next quote and keeps its quotes.
std::optional<std::vector<std::string_view>> Split(std::string_view record) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    for (;;) {
        std::size_t end;
        // A comma between quotes does not split: "a,b",3 gives the fields "a,b", with its quotes,
        // and 3. An unclosed quote, or a closing one followed by something other than a comma,
        // spoils the record.
        if (i < record.size() && record[i] == '"') {
            const std::size_t close = record.find('"', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            end = close + 1;
            if (end < record.size() && record[end] != ',') return std::nullopt;
        } else {
            end = record.find(',', i);
            if (end == std::string_view::npos) end = record.size();
        }
        fields.push_back(record.substr(i, end - i));
        if (end == record.size()) return fields;
        i = end + 1;
    }
}

// Reads records in order from a text it does not copy, so the text must outlive it. The value
// getters move at_ on even when the field then proves bad, so a caller has to stop at the first
// nullopt.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The next record's fields, its first being mark with count more after it (or at
    // least count when atLeast).
    bool Next(std::string_view mark, std::size_t count, bool atLeast = false) {
        const std::size_t end = text_.find("\r\n", pos_);
        if (end == std::string_view::npos) return false;
        const std::string_view record = text_.substr(pos_, end - pos_);
        pos_ = end + 2;
        if (record.find_first_of("\r\n") != std::string_view::npos) return false;
        auto split = Split(record);
        if (!split || split->empty()) return false;
        fields_ = std::move(*split);
        at_ = 0;
        // The mark is not counted. String then takes it, which leaves at_ on the first field after
        // it.
        const std::size_t n = fields_.size() - 1;
        const auto first = String(mark.size());
        return (atLeast ? n >= count : n == count) && first && *first == mark;
    }
    bool AtEnd() const { return pos_ == text_.size(); }
    bool Done() const { return at_ == fields_.size(); }

    std::optional<std::string> String(std::size_t maxBytes = kMaxText) {
        if (at_ >= fields_.size()) return std::nullopt;
        const std::string_view f = fields_[at_++];
        if (f.size() < 2 || f.front() != '"' || f.back() != '"') return std::nullopt;
        return UnquoteText(f.substr(1, f.size() - 2), maxBytes);
    }
    std::optional<long long> Int(long long lo, long long hi) {
        if (at_ >= fields_.size()) return std::nullopt;
        const std::string_view f = fields_[at_++];
        const bool negative = !f.empty() && f[0] == '-';
        const std::string_view digits = f.substr(negative ? 1 : 0);
        // One spelling per number: "007", "-0" and an empty field are refused. Twelve digits keep
        // v below 10^12, far inside long long, so the sum cannot overflow.
        if (digits.empty() || digits.size() > 12 || (digits[0] == '0' && digits.size() > 1) ||
            (negative && digits == "0"))
            return std::nullopt;
        long long v = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        if (negative) v = -v;
        if (v < lo || v > hi) return std::nullopt;
        return v;
    }
    std::optional<double> Float() {
        if (at_ >= fields_.size()) return std::nullopt;
        return ParseExactFloat(fields_[at_++]);
    }
    // Whether the next field is the quoted mark, taking it if so.
    bool Mark(std::string_view mark) {
        // Unlike String, this leaves at_ alone on a miss, so another mark or the next value can be
        // tried. The closing quote needs no test, because Split ends a field that begins with a
        // quote at the next one.
        if (at_ >= fields_.size()) return false;
        const std::string_view f = fields_[at_];
        if (f.size() != mark.size() + 2 || f.front() != '"' || f.substr(1, mark.size()) != mark)
            return false;
        ++at_;
        return true;
    }
    bool Dash() {
        if (at_ < fields_.size() && fields_[at_] == "-") return ++at_, true;
        return false;
    }
    std::optional<horodisk::Recipe> Recipe() {
        horodisk::Recipe r;
        const auto name = String(64);
        if (!name || !RecipeKindNamed(*name, r.kind)) return std::nullopt;
        for (Slot& p : r.parents) {
            const auto v = Int(kNone, Construction::kSlots);
            // Slots count from 1, so zero is refused even where the range lets it through.
            if (!v || *v == 0) return std::nullopt;
            p = static_cast<Slot>(*v);
        }
        const auto which = Int(-32768, 32767);
        const auto x = Float(), y = Float();
        auto t1 = String(Construction::kMaxTextBytes), t2 = String(Construction::kMaxTextBytes);
        if (!which || !x || !y || !t1 || !t2) return std::nullopt;
        r.which = static_cast<std::int16_t>(*which);
        r.x = *x;
        r.y = *y;
        r.text1 = std::move(*t1);
        r.text2 = std::move(*t2);
        const bool diameter = Mark(kDiameterMark);
        // The second mark is tried when the first was not there. With neither, the recipe ends
        // here and at_ stays on what follows.
        if (diameter || Mark(kGeodesicMark)) {
            TrueGeodesic g;
            g.diameter = diameter;
            const auto gx = Float(), gy = Float();
            const auto gr = diameter ? std::optional<double>(0) : Float();
            if (!gx || !gy || !gr) return std::nullopt;
            g.x = *gx;
            g.y = *gy;
            g.r = *gr;
            r.geodesic = g;
        }
        return r;
    }
    // Two layers: an empty outer optional means the text was bad, an empty inner one that the slot
    // held no recipe.
    std::optional<std::optional<Construction::Entry>> Entry() {
        if (Dash()) return std::optional<Construction::Entry>{};
        const auto seq = Int(1, 0xFFFFFFFFll);
        if (!seq) return std::nullopt;
        auto r = Recipe();
        if (!r) return std::nullopt;
        return std::optional<Construction::Entry>{
            Construction::Entry{std::move(*r), static_cast<std::uint32_t>(*seq)}};
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<std::string_view> fields_;
    std::size_t at_ = 0;
};

std::optional<History::Step> ReadStep(Reader& in) {
    if (!in.Next("S", 9)) return std::nullopt;
    History::Step step;
    auto caption = in.String(1000);
    // Declarators are evaluated from left to right, so their order is that of the fields: the
    // caption and these eight numbers make the nine asked for above. Slots may reach twice kSlots,
    // since points and objects have that many each.
    const auto lines = in.Int(0, kMaxCount), runs = in.Int(0, kMaxCount),
               slots = in.Int(0, 2 * Construction::kSlots),
               kept = in.Int(0, Construction::kMaxMeasurements),
               before = in.Int(0, Construction::kMaxMeasurements),
               after = in.Int(0, Construction::kMaxMeasurements),
               nextBefore = in.Int(0, 0xFFFFFFFFll), nextAfter = in.Int(0, 0xFFFFFFFFll);
    if (!caption || !lines || !runs || !slots || !kept || !before || !after || !nextBefore ||
        !nextAfter)
        return std::nullopt;
    step.caption = std::move(*caption);
    for (long long k = 0; k < *lines; ++k) {
        if (!in.Next("L", 1)) return std::nullopt;
        auto line = in.String();
        if (!line) return std::nullopt;
        step.lines.push_back(std::move(*line));
    }
    for (long long k = 0; k < *runs; ++k) {
        if (!in.Next("T", 4)) return std::nullopt;
        const auto field = in.Int(0, TablesChange::kFields - 1), offset = in.Int(0, 1 << 20);
        auto a = in.String(), b = in.String();
        if (!field || !offset || !a || !b) return std::nullopt;
        step.tables.runs.push_back({static_cast<std::uint8_t>(*field),
                                    static_cast<std::uint32_t>(*offset), std::move(*a),
                                    std::move(*b)});
    }
    // The bound on offset above is coarse; this holds each run to the real size of its field and
    // its two sides to equal length.
    if (!step.tables.Valid()) return std::nullopt;
    ConstructionChange& c = step.construction;
    for (long long k = 0; k < *slots; ++k) {
        // Two dashes give the least, four fields: table, slot and two entries. Done then makes
        // sure that nothing is left over.
        if (!in.Next("E", 4, true)) return std::nullopt;
        const auto table = in.String(1);
        const auto slot = in.Int(1, Construction::kSlots);
        if (!table || (*table != "P" && *table != "O") || !slot) return std::nullopt;
        const SlotRef at{*table == "P" ? Table::Point : Table::Object, static_cast<Slot>(*slot)};
        auto a = in.Entry();
        if (!a) return std::nullopt;
        auto b = in.Entry();
        if (!b || !in.Done()) return std::nullopt;
        c.before.emplace_back(at, std::move(*a));
        c.after.emplace_back(at, std::move(*b));
    }
    // The shared measurements themselves are not in the text, just their number.
    c.kept = static_cast<std::size_t>(*kept);
    for (const auto& [mark, count, side] : {std::tuple{"B", *before, &c.measurementsBefore},
                                            std::tuple{"A", *after, &c.measurementsAfter}}) {
        for (long long k = 0; k < count; ++k) {
            if (!in.Next(mark, 9, true)) return std::nullopt;
            auto r = in.Recipe();
            if (!r || !in.Done()) return std::nullopt;
            side->push_back(std::move(*r));
        }
    }
    c.nextBefore = static_cast<std::uint32_t>(*nextBefore);
    c.nextAfter = static_cast<std::uint32_t>(*nextAfter);
    return step;
}

}  // namespace

std::string WriteHistoryText(const History& history) {
    std::string out;
    Writer w(out);
    w.Text(kHistoryName);
    w.Int(kHistoryVersion);
    w.Int(static_cast<long long>(history.Steps().size()));
    w.Int(static_cast<long long>(history.Position()));
    w.End();
    for (const History::Step& step : history.Steps()) {
        const ConstructionChange& c = step.construction;
        w.Field("\"S\"");
        w.Text(step.caption);
        for (const std::size_t n :
             {step.lines.size(), step.tables.runs.size(), c.before.size(), c.kept,
              c.measurementsBefore.size(), c.measurementsAfter.size()})
            w.Int(static_cast<long long>(n));
        w.Int(c.nextBefore);
        w.Int(c.nextAfter);
        w.End();
        for (const std::string& line : step.lines) {
            w.Field("\"L\"");
            w.Text(line);
            w.End();
        }
        for (const TablesChange::Run& r : step.tables.runs) {
            w.Field("\"T\"");
            w.Int(r.field);
            w.Int(r.offset);
            w.Text(r.before);
            w.Text(r.after);
            w.End();
        }
        // Index k is the same slot in both lists, so the slot is written once, with both entries
        // after it.
        for (std::size_t k = 0; k < c.before.size(); ++k) {
            w.Field("\"E\"");
            w.Text(c.before[k].first.table == Table::Point ? "P" : "O");
            w.Int(c.before[k].first.slot);
            w.Entry(c.before[k].second);
            w.Entry(c.after[k].second);
            w.End();
        }
        for (const Recipe& r : c.measurementsBefore) {
            w.Field("\"B\"");
            w.Recipe(r);
            w.End();
        }
        for (const Recipe& r : c.measurementsAfter) {
            w.Field("\"A\"");
            w.Recipe(r);
            w.End();
        }
    }
    return out;
}

std::optional<History> ReadHistoryText(std::string_view text) {
    Reader in(text);
    if (!in.Next(kHistoryName, 3)) return std::nullopt;
    const auto version = in.Int(kHistoryVersion, kHistoryVersion);
    const auto count = in.Int(0, static_cast<long long>(History::kMaxSteps));
    const auto position = in.Int(0, static_cast<long long>(History::kMaxSteps));
    // A position equal to the count means nothing to redo; 4 of 3 is refused.
    if (!version || !count || !position || *position > *count) return std::nullopt;
    std::vector<History::Step> steps;
    for (long long k = 0; k < *count; ++k) {
        auto step = ReadStep(in);
        if (!step) return std::nullopt;
        steps.push_back(std::move(*step));
    }
    if (!in.AtEnd()) return std::nullopt;
    History history;
    // Assign counts the heap bytes afresh, as the text does not carry them.
    history.Assign(std::move(steps), static_cast<std::size_t>(*position));
    return history;
}

}  // namespace horodisk
