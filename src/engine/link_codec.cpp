#include "engine/link_codec.h"

#include <algorithm>
#include <cstring>

#include "engine/base64url.h"
#include "engine/deflate.h"
#include "platform/number_text.h"
#include "sketch/construction_file.h"
#include "sketch/recipe.h"
#include "sketch/sketch_checks.h"
#include "tools/recompute.h"

// The bytes a link carries, before deflate (one block per part):
//   count(structure bytes) count(numbers) structure numbers log
//   structure = flags
//               slots(live points) slots(free points) slots(live objects) slots(free objects)
//               [slot 200 of the points] [slot 200 of the objects]       (when flagged)
//               count(recipes) { kind step fields [geodesic] }   in construction order
//               count(measurements) { kind fields }
//               { mode } for each live point, in list order
//               { mode [p1 p2 kind mode] } for each live object, in list order
//   slots     = count { step }, step = the slot before (0 at first) - this slot, mod 256
//   fields    = {parent byte} [which byte] [x y] {text}, as the recipe's kind has them
//   geodesic  = 0 | 1 x y r | 2 x y   (when flagged: none, a circle, a diameter's direction)
//   numbers   = every number (x, y and the values of slots sent as they are), in the order
//               the structure names them, as IEEE doubles in eight byte planes, the most
//               significant first
//   log       = [count(lines) { text }]                                  (when flagged)
//   count     = unsigned LEB128, text = count bytes
namespace horodisk {

namespace {

constexpr int kSlots = SketchTables::kSlots;

// The first byte's flags; every other bit is zero.
constexpr std::uint8_t kWithLog = 1;
constexpr std::uint8_t kPointSlot200 = 2;   // slot 200 of the points is not as reset
constexpr std::uint8_t kObjectSlot200 = 4;  // nor that of the objects
constexpr std::uint8_t kGeodesics = 8;      // every slot's recipe is followed by its geodesic
constexpr std::uint8_t kKnownFlags = kWithLog | kPointSlot200 | kObjectSlot200 | kGeodesics;

// A recipe's true geodesic, with kGeodesics: none, an orthogonal circle (x, y, r) or a
// diameter (its direction x, y).
constexpr std::uint8_t kNoGeodesic = 0;
constexpr std::uint8_t kCircleGeodesic = 1;
constexpr std::uint8_t kDiameterGeodesic = 2;

// How a live slot's numbers travel: its recipe gives them; they come as they are; or (an
// object) its recipe gives them and its points too, which are the recipe's first two.
constexpr std::uint8_t kFromRecipe = 0;
constexpr std::uint8_t kAsTheyAre = 1;
constexpr std::uint8_t kAllFromRecipe = 2;
constexpr std::uint8_t kOwnPoints = 3;  // its points and kind, then kFromRecipe or kAsTheyAre

// The bits of a double and back (std::bit_cast is not in the browser build's library).
std::uint64_t BitsOf(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
double DoubleOf(std::uint64_t u) {
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

bool SameBits(double a, double b) {
    return BitsOf(a) == BitsOf(b);
}

// ---- Writing ------------------------------------------------------------------------

// The bytes of the sketch's structure, and beside them its numbers, kept apart so that
// each compresses with codes of its own; the numbers go byte plane by byte plane (all their
// sign and exponent bytes first), where the planes of numbers of one size are alike.
class ByteWriter {
  public:
    void U8(unsigned v) { out_ += static_cast<char>(v & 0xFF); }
    void I16(Slot v) {
        const auto u = static_cast<std::uint16_t>(v);
        U8(u);
        U8(u >> 8);
    }
    void Count(std::size_t v) {
        while (v >= 0x80) {
            U8(static_cast<unsigned>(v & 0x7F) | 0x80);
            v >>= 7;
        }
        U8(static_cast<unsigned>(v));
    }
    void F64(double v) { numbers_.push_back(BitsOf(v)); }
    void Text(std::string_view s) {
        Count(s.size());
        out_ += s;
    }
    // A list of slots, each as its step down from the one before: the usual lists
    // (newest first, or a stack of consecutive slots) become runs of one byte.
    void Slots(const std::vector<Slot>& slots) {
        Count(slots.size());
        Slot before = 0;
        for (Slot s : slots) {
            U8(static_cast<unsigned>(before - s));
            before = s;
        }
    }
    const std::string& Structure() const { return out_; }
    std::string Numbers() const {
        std::string planes;
        for (int k = 7; k >= 0; --k)
            for (std::uint64_t u : numbers_) planes += static_cast<char>((u >> (8 * k)) & 0xFF);
        return planes;
    }

  private:
    std::string out_;
    std::vector<std::uint64_t> numbers_;
};

// A list or stack from its head; the tables' own checks keep it within the table.
std::vector<Slot> Walk(Slot head, const SketchTables::Column<Slot>& next) {
    std::vector<Slot> out;
    for (Slot s = head; s >= 1 && s <= kSlots && out.size() <= kSlots; s = next[s])
        out.push_back(s);
    return out;
}

void WriteRecipe(ByteWriter& w, const Recipe& r) {
    const RecipeShape& shape = ShapeOf(r.kind);
    for (int k = 0; k < shape.parentCount; ++k) w.U8(static_cast<unsigned>(r.parents[k]));
    if (shape.which) w.U8(static_cast<unsigned>(r.which));
    if (shape.at) {
        w.F64(r.x);
        w.F64(r.y);
    }
    if (shape.texts >= 1) w.Text(r.text1);
    if (shape.texts >= 2) w.Text(r.text2);
}

void WriteGeodesic(ByteWriter& w, const Recipe& r) {
    if (!r.geodesic) return w.U8(kNoGeodesic);
    w.U8(r.geodesic->diameter ? kDiameterGeodesic : kCircleGeodesic);
    w.F64(r.geodesic->x);
    w.F64(r.geodesic->y);
    if (!r.geodesic->diameter) w.F64(r.geodesic->r);
}

// Whether two numbers are the same in a saved file, where each has 15 digits.
bool SameSaved(double a, double b) {
    return SameBits(a, b) || FileFloat(a) == FileFloat(b);
}

// Where the reader's recipes give what the tables hold, as a save would write it. `built` is
// what the reader has made so far (the tables with the recipes' own numbers in the slots
// before this one): the reader builds on those, not on the tables' (a sketch opened from a
// file holds 15 digits where the recipes give every bit).
bool PointFromRecipe(const SketchTables& t, SketchTables& built, const Construction& c, Slot s) {
    const Recipe* r = c.Find({Table::Point, s});
    if (!r) return false;
    const auto at = PlacePoint(*r, built, c);
    if (!at || !SameSaved(at->x, t.PointX[s]) || !SameSaved(at->y, t.PointY[s])) return false;
    built.PointX[s] = at->x;
    built.PointY[s] = at->y;
    return true;
}

bool ObjectFromRecipe(const SketchTables& t, SketchTables& built, const Construction& c, Slot s) {
    const Recipe* r = c.Find({Table::Object, s});
    if (!r) return false;
    const auto o = BuildObject(s, *r, built, c);
    if (!(o && o->p1 == t.ObjP1[s] && o->p2 == t.ObjP2[s] && o->kind == t.ObjKind[s] &&
          SameSaved(o->rr, t.ObjRR[s]) && SameSaved(o->xo, t.ObjXo[s]) &&
          SameSaved(o->yo, t.ObjYo[s]) && SameSaved(o->alpha, t.ObjAlpha[s]) &&
          SameSaved(o->beta, t.ObjBeta[s]) && SameSaved(o->length, t.ObjLength[s])))
        return false;
    built.ObjRR[s] = o->rr;
    built.ObjXo[s] = o->xo;
    built.ObjYo[s] = o->yo;
    built.ObjAlpha[s] = o->alpha;
    built.ObjBeta[s] = o->beta;
    built.ObjLength[s] = o->length;
    return true;
}

void WritePointSlot200(ByteWriter& w, const SketchTables& t) {
    w.F64(t.PointX[kSlots]);
    w.F64(t.PointY[kSlots]);
    w.I16(t.NextPoint[kSlots]);
}
void WriteObjectSlot200(ByteWriter& w, const SketchTables& t) {
    const Slot s = kSlots;
    w.I16(t.ObjP1[s]);
    w.I16(t.ObjP2[s]);
    w.I16(t.NextObject[s]);
    w.U8(static_cast<unsigned char>(t.ObjKind[s]));
    for (double v :
         {t.ObjLength[s], t.ObjRR[s], t.ObjXo[s], t.ObjYo[s], t.ObjAlpha[s], t.ObjBeta[s]})
        w.F64(v);
}

template <class Write>
bool SameSlot200(const SketchTables& a, const SketchTables& b, Write write) {
    ByteWriter x, y;
    write(x, a);
    write(y, b);
    return x.Structure() == y.Structure() && x.Numbers() == y.Numbers();
}

SketchTables ResetTables() {
    SketchTables t;
    t.Reset();
    return t;
}

// The payload: the lengths of the structure and of the numbers, the structure, the
// numbers, the log. blockEnds: where each part ends, for a deflate block each.
struct Payload {
    std::string bytes;
    std::vector<std::size_t> blockEnds;
};

Payload MakePayload(const SketchTables& t, const Construction& c,
                    const std::vector<std::string>* log) {
    static const SketchTables kReset = ResetTables();
    const bool points200 = !SameSlot200(t, kReset, WritePointSlot200),
               objects200 = !SameSlot200(t, kReset, WriteObjectSlot200);
    bool geodesics = false;
    for (const Table table : {Table::Point, Table::Object})
        for (Slot s = 1; s <= kSlots; ++s)
            if (const Recipe* r = c.Find({table, s})) geodesics = geodesics || r->geodesic;
    ByteWriter w;
    w.U8((log ? kWithLog : 0) | (points200 ? kPointSlot200 : 0) |
         (objects200 ? kObjectSlot200 : 0) | (geodesics ? kGeodesics : 0));
    const std::vector<Slot> points = Walk(t.FirstPoint, t.NextPoint),
                            objects = Walk(t.FirstObject, t.NextObject);
    w.Slots(points);
    w.Slots(Walk(t.FreePoint, t.NextPoint));
    w.Slots(objects);
    w.Slots(Walk(t.FreeObject, t.NextObject));
    if (points200) WritePointSlot200(w, t);
    if (objects200) WriteObjectSlot200(w, t);

    // Recipes in construction order, which the reader keeps as its creation order.
    // (A cycle, which Order leaves out, goes last: the reader refuses it as a file's would.)
    std::vector<SlotRef> order = c.Order();
    for (const Table table : {Table::Point, Table::Object})
        for (Slot s = 1; s <= kSlots; ++s)
            if (c.Find({table, s}) &&
                std::find(order.begin(), order.end(), SlotRef{table, s}) == order.end())
                order.push_back({table, s});
    // Each slot as its step down from the table's slot before, as the lists go: slots taken
    // in turn from the free stack become one repeated byte.
    w.Count(order.size());
    std::array<Slot, 2> before{0, 0};
    for (const SlotRef& at : order) {
        const Recipe& r = *c.Find(at);
        Slot& last = before[at.table == Table::Point ? 0 : 1];
        w.U8(static_cast<unsigned>(r.kind));
        w.U8(static_cast<unsigned>(last - at.slot));
        last = at.slot;
        WriteRecipe(w, r);
        if (geodesics) WriteGeodesic(w, r);
    }
    w.Count(c.Measurements().size());
    for (const Recipe& m : c.Measurements()) {
        w.U8(static_cast<unsigned>(m.kind));
        WriteRecipe(w, m);
    }

    // Which live slots the recipes give, decided in the reader's order over what it builds.
    SketchTables built = t;
    std::array<bool, kSlots + 1> pointFrom{}, objectFrom{};
    for (const SlotRef& at : c.Order()) {
        if (at.table == Table::Point && t.IsLivePoint(at.slot))
            pointFrom[at.slot] = PointFromRecipe(t, built, c, at.slot);
        if (at.table == Table::Object && t.Objects().IsLive(at.slot))
            objectFrom[at.slot] = ObjectFromRecipe(t, built, c, at.slot);
    }
    for (Slot s : points) {
        if (pointFrom[s]) {
            w.U8(kFromRecipe);
            continue;
        }
        w.U8(kAsTheyAre);
        w.F64(t.PointX[s]);
        w.F64(t.PointY[s]);
    }
    for (Slot s : objects) {
        // A perpendicular's own points say which way it was built, so they always travel.
        const Recipe* r = c.Find({Table::Object, s});
        if (r && r->kind != RecipeKind::Perpendicular && r->parents[0] == t.ObjP1[s] &&
            r->parents[1] == t.ObjP2[s] && objectFrom[s]) {
            w.U8(kAllFromRecipe);
            continue;
        }
        w.U8(kOwnPoints);
        w.U8(static_cast<unsigned>(t.ObjP1[s]));
        w.U8(static_cast<unsigned>(t.ObjP2[s]));
        w.U8(static_cast<unsigned char>(t.ObjKind[s]));
        if (objectFrom[s]) {
            w.U8(kFromRecipe);
            continue;
        }
        w.U8(kAsTheyAre);
        for (double v :
             {t.ObjLength[s], t.ObjRR[s], t.ObjXo[s], t.ObjYo[s], t.ObjAlpha[s], t.ObjBeta[s]})
            w.F64(v);
    }

    ByteWriter logw;
    if (log) {
        logw.Count(log->size());
        for (const std::string& line : *log) logw.Text(line);
    }
    const std::string numbers = w.Numbers();
    ByteWriter head;
    head.Count(w.Structure().size());
    head.Count(numbers.size() / 8);
    Payload p;
    p.bytes = head.Structure() + w.Structure();
    p.blockEnds.push_back(p.bytes.size());
    p.bytes += numbers;
    p.blockEnds.push_back(p.bytes.size());
    p.bytes += logw.Structure();
    p.blockEnds.push_back(p.bytes.size());
    return p;
}

std::string LinkText(const SketchTables& t, const Construction& c,
                     const std::vector<std::string>* log) {
    const Payload p = MakePayload(t, c, log);
    return std::string(kLinkPrefix) + Base64UrlEncode(Deflate(p.bytes, p.blockEnds));
}

// ---- Reading ------------------------------------------------------------------------

class ByteReader {
  public:
    // The structure's bytes, and the numbers' byte planes (count numbers of 8 bytes).
    explicit ByteReader(std::string_view bytes, std::string_view planes = {}, std::size_t count = 0)
        : bytes_(bytes), planes_(planes), count_(count) {}

    bool U8(unsigned& v) {
        if (pos_ >= bytes_.size()) return Cut();
        v = static_cast<unsigned char>(bytes_[pos_++]);
        return true;
    }
    bool I16(Slot& v) {
        unsigned lo, hi;
        if (!U8(lo) || !U8(hi)) return false;
        v = static_cast<Slot>(static_cast<std::uint16_t>(lo | (hi << 8)));
        return true;
    }
    // A count of at most `most`, in the fewest bytes (as the writer writes it).
    bool Count(std::size_t& v, std::size_t most) {
        v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            unsigned b;
            if (!U8(b)) return false;
            v |= static_cast<std::size_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                if (b == 0 && shift > 0) return Bad();
                return v <= most || Bad();
            }
        }
        return Bad();
    }
    bool F64(double& v) {
        if (next_ >= count_) return Cut();
        std::uint64_t u = 0;
        for (std::size_t k = 0; k < 8; ++k)
            u = (u << 8) | static_cast<unsigned char>(planes_[k * count_ + next_]);
        ++next_;
        v = DoubleOf(u);
        return true;
    }
    bool Text(std::string& s, std::size_t most) {
        std::size_t n;
        if (!Count(n, most)) return false;
        if (n > bytes_.size() - pos_) return Cut();
        s.assign(bytes_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    // A slot number 1..200 in one byte.
    bool SlotByte(Slot& s) {
        unsigned b;
        if (!U8(b)) return false;
        if (b < 1 || b > static_cast<unsigned>(kSlots)) return Bad();
        s = static_cast<Slot>(b);
        return true;
    }
    bool Slots(std::vector<Slot>& slots) {
        std::size_t n;
        if (!Count(n, SketchTables::kUsable)) return false;
        Slot before = 0;
        for (std::size_t i = 0; i < n; ++i) {
            unsigned step;
            if (!U8(step)) return false;
            const int s = (before - static_cast<int>(step)) & 0xFF;
            if (s < 1 || s > SketchTables::kUsable) return Bad();
            slots.push_back(static_cast<Slot>(s));
            before = static_cast<Slot>(s);
        }
        return true;
    }

    bool Bad() {
        if (fault_ == LinkFault::None) fault_ = LinkFault::Syntax;
        return false;
    }
    bool Cut() {
        if (fault_ == LinkFault::None) fault_ = LinkFault::Truncated;
        return false;
    }
    bool AtEnd() const { return pos_ == bytes_.size() && next_ == count_; }
    std::size_t Pos() const { return pos_; }
    LinkFault fault() const { return fault_; }

  private:
    std::string_view bytes_, planes_;
    std::size_t count_ = 0, next_ = 0;
    std::size_t pos_ = 0;
    LinkFault fault_ = LinkFault::None;
};

bool ReadRecipe(ByteReader& in, RecipeKind kind, Recipe& r) {
    const RecipeShape& shape = ShapeOf(kind);
    r.kind = kind;
    for (int k = 0; k < shape.parentCount; ++k)
        if (!in.SlotByte(r.parents[k])) return false;
    if (shape.which) {
        unsigned w;
        if (!in.U8(w)) return false;
        r.which = static_cast<std::int16_t>(w);
    }
    if (shape.at && !(in.F64(r.x) && in.F64(r.y))) return false;
    if (shape.texts >= 1 && !in.Text(r.text1, Construction::kMaxTextBytes)) return false;
    if (shape.texts >= 2 && !in.Text(r.text2, Construction::kMaxTextBytes)) return false;
    return true;
}

bool ReadGeodesic(ByteReader& in, Recipe& r) {
    unsigned form;
    if (!in.U8(form)) return false;
    if (form == kNoGeodesic) return true;
    if (form != kCircleGeodesic && form != kDiameterGeodesic) return in.Bad();
    TrueGeodesic g;
    g.diameter = form == kDiameterGeodesic;
    if (!in.F64(g.x) || !in.F64(g.y) || (!g.diameter && !in.F64(g.r))) return false;
    r.geodesic = g;
    return true;
}

bool ReadKind(ByteReader& in, SlotKind slotKind, RecipeKind& kind) {
    unsigned k;
    if (!in.U8(k)) return false;
    if (k >= static_cast<unsigned>(kRecipeKinds)) return in.Bad();
    kind = static_cast<RecipeKind>(k);
    return ShapeOf(kind).slotKind == slotKind || in.Bad();
}

// Links a list of slots through `next`, head first.
template <class Next>
void Chain(const std::vector<Slot>& slots, Slot& head, Next& next) {
    head = slots.empty() ? kNone : slots.front();
    for (std::size_t i = 0; i < slots.size(); ++i)
        next[slots[i]] = i + 1 < slots.size() ? slots[i + 1] : kNone;
}

struct Parsed {
    LinkedSketch sketch;
    std::vector<Slot> points, objects;
    std::array<bool, kSlots + 1> pointFromRecipe{}, objectFromRecipe{}, objectKindFromRecipe{};
};

bool ReadSlot200(ByteReader& in, unsigned flags, SketchTables& t) {
    const Slot s = kSlots;
    if ((flags & kPointSlot200) &&
        !(in.F64(t.PointX[s]) && in.F64(t.PointY[s]) && in.I16(t.NextPoint[s])))
        return false;
    if (flags & kObjectSlot200) {
        unsigned kind;
        if (!(in.I16(t.ObjP1[s]) && in.I16(t.ObjP2[s]) && in.I16(t.NextObject[s]) && in.U8(kind)))
            return false;
        t.ObjKind[s] = static_cast<ObjectKind>(static_cast<char>(kind));
        for (double* v : {&t.ObjLength[s], &t.ObjRR[s], &t.ObjXo[s], &t.ObjYo[s], &t.ObjAlpha[s],
                          &t.ObjBeta[s]})
            if (!in.F64(*v)) return false;
    }
    return true;
}

bool ReadConstruction(ByteReader& in, unsigned flags, Construction& c) {
    std::size_t n;
    if (!in.Count(n, kMaxRecipes)) return false;
    std::array<Slot, 2> before{0, 0};
    bool geodesics = false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned kindByte;
        if (!in.U8(kindByte)) return false;
        if (kindByte >= static_cast<unsigned>(kRecipeKinds)) return in.Bad();
        const auto kind = static_cast<RecipeKind>(kindByte);
        const SlotKind slotKind = ShapeOf(kind).slotKind;
        if (slotKind == SlotKind::Measurement) return in.Bad();
        SlotRef at{slotKind == SlotKind::Point ? Table::Point : Table::Object, kNone};
        Recipe r;
        Slot& last = before[at.table == Table::Point ? 0 : 1];
        unsigned step;
        if (!in.U8(step)) return false;
        const int slot = (last - static_cast<int>(step)) & 0xFF;
        if (slot < 1 || slot > kSlots) return in.Bad();
        at.slot = last = static_cast<Slot>(slot);
        if (!ReadRecipe(in, kind, r)) return false;
        if ((flags & kGeodesics) && !ReadGeodesic(in, r)) return false;
        geodesics = geodesics || r.geodesic;
        if (c.Find(at)) return in.Bad();  // two recipes for one slot
        c.Set(at, std::move(r));
    }
    // The writer flags geodesics only when some recipe has one.
    if ((flags & kGeodesics) && !geodesics) return in.Bad();
    if (!in.Count(n, Construction::kMaxMeasurements)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        RecipeKind kind;
        Recipe m;
        if (!ReadKind(in, SlotKind::Measurement, kind) || !ReadRecipe(in, kind, m)) return false;
        c.AddMeasurement(std::move(m));
    }
    return true;
}

bool ReadValues(ByteReader& in, Parsed& p) {
    SketchTables& t = p.sketch.tables;
    const Construction& c = p.sketch.construction;
    for (Slot s : p.points) {
        unsigned mode;
        if (!in.U8(mode)) return false;
        if (mode == kFromRecipe) {
            if (!c.Find({Table::Point, s})) return in.Bad();
            p.pointFromRecipe[s] = true;
            continue;
        }
        if (mode != kAsTheyAre) return in.Bad();
        if (!in.F64(t.PointX[s]) || !in.F64(t.PointY[s])) return false;
    }
    for (Slot s : p.objects) {
        unsigned kind, mode;
        if (!in.U8(mode)) return false;
        if (mode == kAllFromRecipe) {
            const Recipe* r = c.Find({Table::Object, s});
            if (!r || r->kind == RecipeKind::Perpendicular) return in.Bad();
            t.ObjP1[s] = r->parents[0];
            t.ObjP2[s] = r->parents[1];
            p.objectFromRecipe[s] = p.objectKindFromRecipe[s] = true;
            continue;
        }
        if (mode != kOwnPoints) return in.Bad();
        if (!in.SlotByte(t.ObjP1[s]) || !in.SlotByte(t.ObjP2[s]) || !in.U8(kind) || !in.U8(mode))
            return false;
        t.ObjKind[s] = static_cast<ObjectKind>(static_cast<char>(kind));
        if (mode == kFromRecipe) {
            if (!c.Find({Table::Object, s})) return in.Bad();
            p.objectFromRecipe[s] = true;
            continue;
        }
        if (mode != kAsTheyAre) return in.Bad();
        for (double* v : {&t.ObjLength[s], &t.ObjRR[s], &t.ObjXo[s], &t.ObjYo[s], &t.ObjAlpha[s],
                          &t.ObjBeta[s]})
            if (!in.F64(*v)) return false;
    }
    return true;
}

LinkFault Parse(std::string_view bytes, Parsed& p) {
    ByteReader head(bytes);
    std::size_t structure, numbers;
    if (!head.Count(structure, bytes.size()) || !head.Count(numbers, bytes.size() / 8))
        return head.fault();
    if (structure + 8 * numbers > bytes.size() - head.Pos()) return LinkFault::Truncated;
    ByteReader in(bytes.substr(head.Pos(), structure),
                  bytes.substr(head.Pos() + structure, 8 * numbers), numbers);
    ByteReader logIn(bytes.substr(head.Pos() + structure + 8 * numbers));
    LinkedSketch& out = p.sketch;
    out.tables.Reset();
    unsigned flags;
    std::vector<Slot> freePoints, freeObjects;
    const bool read = in.U8(flags) && ((flags & ~kKnownFlags) == 0 || in.Bad()) &&
                      in.Slots(p.points) && in.Slots(freePoints) && in.Slots(p.objects) &&
                      in.Slots(freeObjects) && ReadSlot200(in, flags, out.tables) &&
                      ReadConstruction(in, flags, out.construction) && ReadValues(in, p);
    if (!read) return in.fault();
    if (!in.AtEnd()) return LinkFault::Syntax;
    SketchTables& t = out.tables;
    Chain(p.points, t.FirstPoint, t.NextPoint);
    Chain(freePoints, t.FreePoint, t.NextPoint);
    Chain(p.objects, t.FirstObject, t.NextObject);
    Chain(freeObjects, t.FreeObject, t.NextObject);
    if (flags & kWithLog) {
        out.withLog = true;
        std::size_t n;
        if (!logIn.Count(n, kMaxLogLines)) return logIn.fault();
        for (std::size_t i = 0; i < n; ++i) {
            std::string line;
            if (!logIn.Text(line, kMaxLogLineBytes)) return logIn.fault();
            out.log.push_back(std::move(line));
        }
    }
    if (!logIn.AtEnd()) return LinkFault::Syntax;
    return LinkFault::None;
}

// The numbers the recipes give, parents before children.
LinkFault RunRecipes(Parsed& p) {
    SketchTables& t = p.sketch.tables;
    const Construction& c = p.sketch.construction;
    const std::vector<SlotRef> order = c.Order();
    if (static_cast<int>(order.size()) != c.Count()) return LinkFault::Construction;
    for (const SlotRef& at : order) {
        const Recipe& r = *c.Find(at);
        if (at.table == Table::Point) {
            if (!p.pointFromRecipe[at.slot]) continue;
            const auto place = PlacePoint(r, t, c);
            if (!place) return LinkFault::Recipe;
            t.PointX[at.slot] = place->x;
            t.PointY[at.slot] = place->y;
        } else {
            if (!p.objectFromRecipe[at.slot]) continue;
            const auto o = BuildObject(at.slot, r, t, c);
            if (o && p.objectKindFromRecipe[at.slot]) t.ObjKind[at.slot] = o->kind;
            if (!o || o->p1 != t.ObjP1[at.slot] || o->p2 != t.ObjP2[at.slot] ||
                o->kind != t.ObjKind[at.slot])
                return LinkFault::Recipe;
            t.ObjRR[at.slot] = o->rr;
            t.ObjXo[at.slot] = o->xo;
            t.ObjYo[at.slot] = o->yo;
            t.ObjAlpha[at.slot] = o->alpha;
            t.ObjBeta[at.slot] = o->beta;
            t.ObjLength[at.slot] = o->length;
        }
    }
    return LinkFault::None;
}

// The checks of a file: the records' (SketchFault), and the section's reader over the
// section a save would write, which must give back exactly this construction and log.
LinkFault FileChecks(const LinkedSketch& s) {
    if (!SketchFault(s.tables).empty()) return LinkFault::Tables;
    if (s.construction.Validate(s.tables) != ConstructionFault::None)
        return LinkFault::Construction;
    const SectionRead back =
        ReadConstructionSection(WriteConstructionSection(s.construction, s.log), s.tables);
    if (!back.section || !back.section->construction.SameAs(s.construction) ||
        back.section->log != s.log)
        return LinkFault::Construction;
    return LinkFault::None;
}

}  // namespace

std::string_view FaultName(LinkFault fault) {
    switch (fault) {
        case LinkFault::None:
            return "none";
        case LinkFault::NotALink:
            return "not a link";
        case LinkFault::OtherVersion:
            return "other version";
        case LinkFault::TooLong:
            return "too long";
        case LinkFault::Encoding:
            return "encoding";
        case LinkFault::Compression:
            return "compression";
        case LinkFault::Truncated:
            return "truncated";
        case LinkFault::Syntax:
            return "syntax";
        case LinkFault::Recipe:
            return "recipe";
        case LinkFault::Tables:
            return "tables";
        case LinkFault::Construction:
            return "construction";
    }
    return "?";
}

std::string EncodeLink(const SketchTables& tables, const Construction& construction,
                       const std::vector<std::string>* log) {
    if (!log) return LinkText(tables, construction, nullptr);
    // The lines a save keeps, read back as a load would read them.
    const SectionRead saved =
        ReadConstructionSection(WriteConstructionSection(construction, *log), tables);
    std::vector<std::string> lines = saved.section ? saved.section->log : *log;
    std::string text = LinkText(tables, construction, &lines);
    while (text.size() > kMaxLinkChars && !lines.empty()) {
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<std::ptrdiff_t>((lines.size() + 1) / 2));
        text = LinkText(tables, construction, &lines);
    }
    return text;
}

LinkRead DecodeLink(std::string_view text) {
    if (text.size() > kMaxLinkChars) return {LinkFault::TooLong, std::nullopt};
    if (!text.starts_with(kLinkPrefix)) {
        // "v" and digits then a full stop: a version of links, only not this one.
        std::size_t i = 1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        const bool versioned = text.starts_with('v') && i > 1 && i < text.size() && text[i] == '.';
        return {versioned ? LinkFault::OtherVersion : LinkFault::NotALink, std::nullopt};
    }
    const std::optional<std::string> packed = Base64UrlDecode(text.substr(kLinkPrefix.size()));
    if (!packed) return {LinkFault::Encoding, std::nullopt};
    const std::optional<std::string> bytes = Inflate(*packed, kMaxLinkPayload);
    if (!bytes) return {LinkFault::Compression, std::nullopt};
    Parsed p;
    LinkFault fault = Parse(*bytes, p);
    if (fault == LinkFault::None) fault = RunRecipes(p);
    if (fault == LinkFault::None) fault = FileChecks(p.sketch);
    if (fault != LinkFault::None) return {fault, std::nullopt};
    return {LinkFault::None, std::move(p.sketch)};
}

}  // namespace horodisk
