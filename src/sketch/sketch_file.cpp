#include "sketch/sketch_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/number_text.h"
#include "sketch/record_number.h"
#include "sketch/record_writer.h"
#include "sketch/safe_save.h"
#include "sketch/sketch_checks.h"

namespace horodisk {

namespace {

constexpr int kSlots = SketchTables::kSlots;
constexpr int kRecords = 402;
// Fields of the 402 records: two heads, 200 x 3 point fields, two heads, 200 x 10.
constexpr int kFields = 2 + kSlots * 3 + 2 + kSlots * 10;
// Far more than 402 records written by the program take (about 80 KB), yet a bound:
// a huge file is never read whole.
constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

bool IsSlot(Slot s) {
    return s >= 1 && s <= kSlots;
}

// The slots of a free stack; the walk stops at a revisit or a link out of range.
template <class Links>
std::array<bool, kSlots + 1> StackSlots(Slot head, const Links& next) {
    std::array<bool, kSlots + 1> on{};
    for (Slot i = head; IsSlot(i) && !on[i]; i = next[i]) on[i] = true;
    return on;
}

// ---- Writing -----------------------------------------------------------------------

// The records' fields: numbers in the file's own text, a kind as its quoted character.
class SketchRecordWriter : public RecordWriter {
  public:
    using RecordWriter::RecordWriter;
    void Float(double v) { Field(FileFloat(v)); }
    void Kind(char c) { Field(std::string{'"', c, '"'}); }
    void Kind(ObjectKind k) { Kind(static_cast<char>(k)); }
};

// ---- Reading -----------------------------------------------------------------------

enum class Status { Ok, Invalid, Truncated };

struct Field {
    std::string_view text;
    bool quoted = false;
};

// Fields separated by commas or line ends (CRLF, LF or CR), blanks before a field
// skipped; a quoted field is everything up to the closing quote. When the text is only
// the first part of a file (complete = false), a field that touches its end may go on
// in the part not read yet and is reported as Truncated.
class FieldReader {
  public:
    FieldReader(std::string_view text, bool complete) : text_(text), complete_(complete) {}

    Status Next(Field& field) {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return Status::Truncated;
        if (text_[pos_] == '"') {
            const std::size_t close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos) return Status::Truncated;
            field = {text_.substr(pos_ + 1, close - pos_ - 1), true};
            pos_ = close + 1;
            while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
            std::size_t end = pos_;
            while (end > start && IsBlank(text_[end - 1])) --end;
            field = {text_.substr(start, end - start), false};
        }
        return Separator();
    }
    // A number field read where it stands when it has a form a save writes and ends there
    // (ReadQuickRecordNumber); else, and for a quoted field, as Next reads it and then
    // ReadRecordNumber. Both ways give the same status and number.
    Status NextNumber(std::optional<RecordNumber>& number) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        std::size_t used = 0;
        if (const auto quick = ReadQuickRecordNumber(text_.substr(pos_), used)) {
            std::size_t end = pos_ + used;
            while (end < text_.size() && IsBlank(text_[end])) ++end;
            if (end == text_.size() || IsSeparator(text_[end])) {
                pos_ = end;
                number = quick;
                return Separator();
            }
        }
        pos_ = start;
        Field f;
        const Status s = Next(f);
        if (s == Status::Ok) number = f.quoted ? std::nullopt : ReadRecordNumber(f.text);
        return s;
    }
    // An integer field: a run of up to four digits, perhaps after a minus, read where it
    // stands when the field ends there (every value a save writes); else as Next reads it and
    // then ParseFileInt. Both ways give the same status and value.
    Status NextInt(std::optional<std::int16_t>& value) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        std::size_t end = pos_;
        const bool negative = end < text_.size() && text_[end] == '-';
        end += negative;
        const std::size_t digits = end;
        int v = 0;
        for (; end < text_.size() && end - digits < 4 && text_[end] >= '0' && text_[end] <= '9';
             ++end)
            v = v * 10 + (text_[end] - '0');
        if (end > digits) {
            std::size_t after = end;
            while (after < text_.size() && IsBlank(text_[after])) ++after;
            if (after == text_.size() || IsSeparator(text_[after])) {
                pos_ = after;
                value = static_cast<std::int16_t>(negative ? -v : v);
                return Separator();
            }
        }
        pos_ = start;
        Field f;
        const Status s = Next(f);
        if (s == Status::Ok) value = f.quoted ? std::nullopt : ParseFileInt(f.text);
        return s;
    }
    // Where the next field would begin: after a record's last field, the next record.
    std::size_t Pos() const { return pos_; }

  private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

    Status Separator() {
        if (pos_ >= text_.size()) return complete_ ? Status::Ok : Status::Truncated;
        const char c = text_[pos_];
        if (!IsSeparator(c)) return Status::Invalid;
        ++pos_;
        if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        return Status::Ok;
    }

    std::string_view text_;
    bool complete_;
    std::size_t pos_ = 0;
};

class SketchParser {
  public:
    SketchParser(std::string_view text, bool complete) : reader_(text, complete) {}

    Status Parse(SketchTables& t) {
        t.Reset();  // labels belong to the slots
        Int(t.FirstPoint);
        Int(t.FreePoint);
        for (int i = 1; i <= kSlots; ++i) {
            Float(t.PointX[i]);
            Float(t.PointY[i]);
            Int(t.NextPoint[i]);
        }
        Int(t.FirstObject);
        Int(t.FreeObject);
        for (int i = 1; i <= kSlots; ++i) {
            Int(t.ObjP1[i]);
            Int(t.ObjP2[i]);
            Int(t.NextObject[i]);
            Float(t.ObjLength[i]);
            Kind(t.ObjKind[i]);
            Float(t.ObjRR[i]);
            Float(t.ObjXo[i]);
            Float(t.ObjYo[i]);
            Float(t.ObjAlpha[i]);
            Float(t.ObjBeta[i]);
        }
        return status_;
    }
    std::size_t End() const { return reader_.Pos(); }

  private:
    // After the first failure the remaining fields are skipped.
    bool Read(Field& f) {
        if (status_ != Status::Ok) return false;
        status_ = reader_.Next(f);
        return status_ == Status::Ok;
    }
    void Fail() { status_ = Status::Invalid; }

    void Int(Slot& target) {
        if (status_ != Status::Ok) return;
        std::optional<std::int16_t> v;
        status_ = reader_.NextInt(v);
        if (status_ != Status::Ok) return;
        if (!v) return Fail();
        target = *v;
    }
    void Float(double& target) {
        if (status_ != Status::Ok) return;
        std::optional<RecordNumber> v;
        status_ = reader_.NextNumber(v);
        if (status_ != Status::Ok) return;
        if (!v) return Fail();
        target = v->value;
        readBack_ = readBack_ && v->readsBack;
    }
    // The first character of the string; an empty one gives a blank.
    // Any character is kept as read: free slots carry a blank, and only live objects
    // are checked for a known kind.
    void Kind(ObjectKind& target) {
        Field f;
        if (!Read(f)) return;
        target = static_cast<ObjectKind>(f.text.empty() ? ' ' : f.text.front());
    }

    FieldReader reader_;
    Status status_ = Status::Ok;
    bool readBack_ = true;

  public:
    // Every value read so far is one that a save writes and reads back unchanged.
    bool ReadBackAsTheyAre() const { return readBack_; }
};

Status ParseSketch(std::string_view text, bool complete, SketchTables& out,
                   std::size_t* end = nullptr) {
    SketchParser parser(text, complete);
    const Status s = parser.Parse(out);
    if (s != Status::Ok) return s;
    if (end) *end = parser.End();
    return SketchFault(out, parser.ReadBackAsTheyAre()).empty() ? Status::Ok : Status::Invalid;
}

// Counts line-end characters (CR and LF alike), enough to tell when 402 records may be in.
std::size_t CountLineEnds(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += (c == '\n' || c == '\r');
    return n;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string WriteSketchText(const SketchTables& t) {
    const auto freePoints = StackSlots(t.FreePoint, t.NextPoint);
    const auto freeObjects = StackSlots(t.FreeObject, t.NextObject);
    std::string out;
    out.reserve(24 * 1024);
    SketchRecordWriter w(out);

    w.Int(t.FirstPoint);
    w.Int(t.FreePoint);
    w.End();
    for (int i = 1; i <= kSlots; ++i) {
        const bool free = freePoints[i];
        w.Float(free ? 0 : t.PointX[i]);
        w.Float(free ? 0 : t.PointY[i]);
        w.Int(t.NextPoint[i]);
        w.End();
    }
    w.Int(t.FirstObject);
    w.Int(t.FreeObject);
    w.End();
    for (int i = 1; i <= kSlots; ++i) {
        if (freeObjects[i]) {
            w.Int(0);
            w.Int(0);
            w.Int(t.NextObject[i]);
            w.Float(0);
            w.Kind(' ');
            for (int k = 0; k < 5; ++k) w.Float(0);
        } else {
            w.Int(t.ObjP1[i]);
            w.Int(t.ObjP2[i]);
            w.Int(t.NextObject[i]);
            w.Float(t.ObjLength[i]);
            w.Kind(t.ObjKind[i]);
            w.Float(t.ObjRR[i]);
            w.Float(t.ObjXo[i]);
            w.Float(t.ObjYo[i]);
            w.Float(t.ObjAlpha[i]);
            w.Float(t.ObjBeta[i]);
        }
        w.End();
    }
    static_assert(kRecords == 1 + kSlots + 1 + kSlots);
    return out;
}

std::optional<SketchTables> ReadSketchText(std::string_view text) {
    SketchTables t;
    if (ParseSketch(text, true, t) != Status::Ok) return std::nullopt;
    return t;
}

std::optional<SketchTables> ReadSketchText(std::string_view text, std::size_t& end) {
    SketchTables t;
    if (ParseSketch(text, true, t, &end) != Status::Ok) return std::nullopt;
    return t;
}

bool WriteSketchFile(const SketchTables& tables, const std::string& path) {
    return ReplaceFileDurably(path, WriteSketchText(tables));
}

bool WriteSketchFile(const SketchTables& tables, std::string_view after, const std::string& path) {
    std::string text = WriteSketchText(tables);
    text += after;
    return ReplaceFileDurably(path, text);
}

std::optional<SketchFileText> ReadSketchFileAndRest(const std::string& path, std::size_t maxRest) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    // Never more than the records and the longest text after them that is read at all.
    const std::size_t limit = kMaxFileBytes + maxRest + 1;
    std::string buffer;
    for (;;) {
        const std::size_t old = buffer.size();
        const std::size_t want = std::min(kReadChunk, limit - old);
        buffer.resize(old + want);
        const std::size_t got = std::fread(buffer.data() + old, 1, want, f.get());
        buffer.resize(old + got);
        if (std::ferror(f.get())) return std::nullopt;
        if (got < want || buffer.size() >= limit) break;
    }
    const bool whole = std::feof(f.get()) && buffer.size() < limit;
    // The records as ReadSketchFile reads them: from at most its bound, complete only
    // when the file ends there.
    const std::string_view records =
        std::string_view(buffer).substr(0, std::min(buffer.size(), kMaxFileBytes));
    const bool complete = whole && buffer.size() <= kMaxFileBytes;
    SketchFileText out;
    std::size_t end = 0;
    if (ParseSketch(records, complete, out.tables, &end) != Status::Ok) return std::nullopt;
    out.rest = buffer.substr(end);
    return out;
}

std::optional<SketchTables> ReadSketchFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;

    std::string buffer;
    std::size_t lineEnds = 0;
    SketchTables t;
    for (;;) {
        const std::size_t old = buffer.size();
        const std::size_t want = std::min(kReadChunk, kMaxFileBytes - old);
        buffer.resize(old + want);
        const std::size_t got = std::fread(buffer.data() + old, 1, want, f.get());
        buffer.resize(old + got);
        if (std::ferror(f.get())) return std::nullopt;
        bool complete = std::feof(f.get());
        if (!complete && got == want) {
            // A file that ends exactly here is complete: its last field needs no line end.
            const int c = std::fgetc(f.get());
            if (c == EOF) {
                if (std::ferror(f.get())) return std::nullopt;
                complete = true;
            } else {
                std::ungetc(c, f.get());
            }
        }
        const bool full = buffer.size() >= kMaxFileBytes;
        lineEnds += CountLineEnds(std::string_view(buffer).substr(old));
        // Parse once 402 records can be in, and stop reading as soon as they are.
        if (complete || full || lineEnds >= kRecords) {
            const Status s = ParseSketch(buffer, complete, t);
            if (s == Status::Ok) return t;
            if (s == Status::Invalid || complete || full) return std::nullopt;
        }
    }
}

}  // namespace horodisk
